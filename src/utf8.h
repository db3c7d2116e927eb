// UTF-8 text: whether bytes are whole UTF-8 characters, as PostgreSQL and
// Windows take them (none overlong, a surrogate or past U+10FFFF). The
// console's code page and the SQL script ask it.
#pragma once

#include <string_view>

// Whether `s` is valid UTF-8. A NUL byte is a character like any other.
bool utf8_e(std::string_view s);
