// A learner's answer to a run: the final table written as natjoin writes its
// result block, the header `result(attr type, ...)` first (it may be left
// out, and the columns are then the result's), then a row a line. It is read
// by the rules of an input's relation block, so what natjoin would refuse in
// an input is unreadable in an answer, named at its line; and a row a line.
#pragma once

#include <string>
#include <string_view>

#include "hiba.h"
#include "tabla.h"

// Why an answer cannot be read.
enum class valasz_hiba {
  nincs,
  elutasitva,       // natjoin would refuse it in an input (`elutasitas`)
  ures_attributum,  // an attribute of the header has no name
  masik_fejlec,     // a second header
  terkoz,           // a line holds more than one row: white space in a value
  ertekszam         // a row's values are not as many as the header's attributes
};

struct valasz {
  tabla t;                // its rows under its header, or under the result's
  bool fejleces = false;  // it has a header of its own
  valasz_hiba hiba = valasz_hiba::nincs;
  int sorszam = 0;            // the line it cannot be read at
  std::size_t ertekszam = 0;  // for `ertekszam`: the row's values
  std::size_t vart = 0;       // and the header's attributes
  ::hiba elutasitas;          // for `elutasitva`: natjoin's refusal
};

// Reads the answer `szoveg`, the file `nev`, to a run whose final table has
// the header `eredmeny` (tabla_fejlece), which an answer without a header of
// its own has. The text is one loaded beside the run's (bemenet.h), and
// stays as long as the run's tables do.
void valaszt_olvas(valasz& v, const std::string& nev, std::string_view szoveg,
                   const fejlec& eredmeny);
