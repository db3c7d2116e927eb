// A learner's answer to a run: the final table written as natjoin writes its
// result block, the header `result(attr type, ...)` first (it may be left
// out, and the columns are then the result's), then a row a line. natjoin's
// own result block reads back as the result it was written from, empty
// values and attributes without a name included, and a learner's slips are
// read kindly where their meaning is plain:
// - a UTF-8 byte-order mark is skipped, and a text saved as UTF-16 with its
//   mark ("Unicode" in Notepad) is read as UTF-8;
// - a line ends at LF, CR LF or a lone CR; a blank line is no row, but in a
//   one-column answer, where it is an empty value as natjoin writes one;
// - the header may have blanks before its parenthesis, attributes without a
//   type, or be a plain line of the result's names (`code,grade`);
// - a row's values are parted at its commas, blanks around each dropped; a
//   value that starts with a comma (natjoin's reader keeps the byte after a
//   comma in the next value) is read as natjoin wrote it.
// Without a header, rows of another number of values than the result's
// columns are no fault of reading: the judge tells the columns (biralat.h).
// An answer that still cannot be read is named at its first line that breaks
// a rule, with what breaks it.
#pragma once

#include <string>
#include <string_view>

#include "hiba.h"
#include "tabla.h"

// Why an answer cannot be read.
enum class valasz_hiba {
  nincs,
  elutasitva,   // beyond a capacity of the format (`elutasitas`)
  masik_fejlec, // a second header
  terkoz,       // a value holds white space (`hibas` is the value)
  ertekszam     // a row's values are not as many as the header's attributes,
                // or without a header as the rows' before it (`hibas` is the row)
};

struct valasz {
  // Its rows under its header: the stored names as written (an attribute
  // without a type is its name alone), or the result's without a header.
  tabla t;
  bool fejleces = false;  // it has a header of its own
  // Without a header: its rows' number of values, where it is not the
  // result's number of columns (the rows are then not read into `t`); 0
  // where it is.
  int oszlopszam = 0;
  valasz_hiba hiba = valasz_hiba::nincs;
  int sorszam = 0;            // the line it cannot be read at
  std::size_t ertekszam = 0;  // for `ertekszam`: the row's values
  std::size_t vart = 0;       // and how many were wanted
  std::string hibas;          // what breaks the line: a value, or the row
  ::hiba elutasitas;          // for `elutasitva`: natjoin's refusal
};

// Reads the answer `szoveg`, the file `nev`, to a run whose final table is
// `eredmeny`, whose columns an answer without a header has. The text is one
// loaded beside the run's (bemenet.h); what the answer's table holds is
// loaded beside it too, and stays as long as the run's tables do.
void valaszt_olvas(valasz& v, const std::string& nev, std::string_view szoveg, const tabla& eredmeny);
