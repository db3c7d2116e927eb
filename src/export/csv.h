// The final table as CSV, for a spreadsheet (RFC 4180): a header line of the
// attribute names as the result block writes them, then a line per data row,
// every line ended with CR LF; a field is quoted, its quotes doubled, only
// when it holds a quote, a comma or a line end.
//
// A spreadsheet takes a field that starts with =, +, - or @ (or a tab) for a
// formula, which runs when the file is opened: learners' inputs reach
// teachers' spreadsheets, so such a field, unless it is a plain number (-1,
// +2.5), is written after an apostrophe, which a spreadsheet shows as text
// ('=HYPERLINK(...)). `--csv-raw` writes every field as it is, for a
// program that reads the CSV.
//
// As a watcher of the run (futas.h), `csv_tabla` writes the final table once
// it is shown, where it says: after a UTF-8 byte-order mark
// where the CSV's own bytes are UTF-8 text, by which a spreadsheet knows its
// letters (a CSV reader that reads UTF-8 with a signature, utf-8-sig, takes
// it off). Where some of its rows are UTF-8 text beyond ASCII and another
// row is not, it warns at that row's first input row's line: without the
// mark a spreadsheet misreads the UTF-8 letters.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "csvmezo.h"
#include "figyelmeztetes.h"
#include "futas.h"
#include "kimenet.h"
#include "tabla.h"

void csv_ir(kimenet& ki, const tabla& t, bool kepletvedelem = true);

struct csv_tabla : futas_figyelo {
  // Where the CSV goes, asked once the final table is shown: an output file
  // opened only then, standard output, or memory.
  std::function<kimenet&()> cel;
  bool kepletvedelem = true;  // false for --csv-raw
  // The input file and the language of the warning, and where it goes
  // (standard error when empty).
  std::string be_nev;
  nyelv ny = nyelv::magyar;
  figyelmeztetes_kiiro figyelmeztetesek_ide = {};

  void lepest_lat(const lepes& l) override;
};
