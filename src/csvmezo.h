// One field of a CSV line (RFC 4180), for the result's CSV and the check's
// gradebook alike: quoted where it must be, and, for a spreadsheet, after an
// apostrophe where it would be taken for a formula.
#pragma once

#include <string_view>

#include "kimenet.h"

// The byte-order mark that starts a CSV of UTF-8 text.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Writes one field of a CSV line, quoted where it must be; `egyedul` when it
// is its line's only one: an empty line would read as no field at all, so
// an empty field alone is quoted. With `kepletvedelem`, a field that a
// spreadsheet would take for a formula goes after an apostrophe.
void mezot_ir(kimenet& ki, std::string_view v, bool egyedul, bool kepletvedelem = true);

// Whether a spreadsheet would take `v` for a formula: it starts with =, +,
// -, @ or a tab, and is not a plain number.
bool kepletnek_latszik(std::string_view v);
