// The final table as CSV, for a spreadsheet (RFC 4180): a header line of the
// attribute names as the result block writes them, then a line per data row,
// every line ended with CR LF; a field is quoted, its quotes doubled, only
// when it holds a quote, a comma or a line end.
//
// As a run's step watcher (futas.h), `csv_lepes` writes the final table once
// it is shown, where its `csv_tabla` says: after a UTF-8 byte-order mark
// where the input is UTF-8 text, by which a spreadsheet knows its letters
// (a CSV reader that reads UTF-8 with a signature, utf-8-sig, takes it off).
#pragma once

#include <functional>

#include "futas.h"
#include "kimenet.h"
#include "tabla.h"

void csv_ir(kimenet& ki, const tabla& t);

// The byte-order mark that starts a CSV of UTF-8 text.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Writes one field of a CSV line, quoted where it must be; `egyedul` when it
// is its line's only one: an empty line would read as no field at all, so
// an empty field alone is quoted.
void mezot_ir(kimenet& ki, std::string_view v, bool egyedul);

struct csv_tabla {
  // Where the CSV goes, asked once the final table is shown: an output file
  // opened only then, standard output, or memory.
  std::function<kimenet&()> cel;
};

// The run's step watcher: `adat` is the `csv_tabla`.
void csv_lepes(void* adat, const lepes& l);
