// UTF-8 text: whether bytes are whole UTF-8 characters, as PostgreSQL and
// Windows take them (none overlong, a surrogate or past U+10FFFF). The
// console's code page and the SQL script ask it.
#pragma once

#include <string>
#include <string_view>

// Whether `s` is valid UTF-8. A NUL byte is a character like any other.
bool utf8_e(std::string_view s);

// The UTF-16 text `s` (little-endian, or big-endian with `nagy_vegu`, its
// byte-order mark left off) as UTF-8; a lone surrogate becomes U+FFFD, and
// an odd last byte is left off.
std::string utf16bol(std::string_view s, bool nagy_vegu);
