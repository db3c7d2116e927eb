// Whole numbers in the values of an integer attribute. The join compares
// values byte for byte, so 010, +10 and 10 part rows that a reader of the data
// takes for equal; the join warns of such values in its rows without a
// partner, and this unit finds them.
//
// Most values are whole numbers in canonical form (no plus sign, no leading
// zero, no -0), and two values of one canonical form are the same bytes: a
// value can be a near miss of a byte-different value only when one of the two
// is not canonical. So the finder looks for the values that may not be
// canonical, which their first byte tells, and at whole numbers only in the
// rows without a partner; for a join on one attribute what the join read
// tells it where they are (`egy_kulcs`).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "tabla.h"

// Whether an attribute's type, as written, is an integer type: int, integer,
// smallint or bigint, in any letter case.
bool egesz_tipus(std::string_view tipus);

// A whole number as written in a data row: an optional sign, then 1 to 64
// digits. `negativ` and `jegyek` are its canonical form (no plus sign, no
// leading zero, 0 without a sign), the digits a part of the value;
// `kanonikus` tells whether the value is written so.
struct egesz_szam {
  bool negativ = false;
  std::string_view jegyek;
  bool kanonikus = false;  // the value is written in canonical form
};

// Reads `v` as a whole number; false when it is not one.
bool egeszkent(std::string_view v, egesz_szam& sz);

// Whether `v`, a value of the input text, may be a whole number written
// otherwise than canonically: it starts with a sign or a 0, which its full
// reading tells apart from a canonical -5 or 0. Reads the first byte even of
// an empty value, another value's, and may then say yes.
inline bool nem_kanonikus_lehet(std::string_view v) {
  // '+', '-' and '0' are bytes 0, 2 and 5 from '+'.
  const unsigned d = static_cast<unsigned char>(*v.data()) - unsigned{'+'};
  return d <= 5 && (0x25u >> d & 1) != 0;
}

// One side of a join as the finder reads it: the table, the column of the
// integer attribute, and the data rows that found no partner, ascending.
struct egesz_oldal {
  const tabla& t;
  int oszlop;
  const std::vector<int>& par_nelkul;
};

// A value of a row without a partner that is equal to a value of the other
// side only as a whole number: the row's side, its value, and the first value
// of the other side's column that is the same whole number.
struct egeszkent_egyenlo {
  bool jobbrol;
  std::string_view ertek;
  std::string_view parja;
};

// A row without a partner as the finder reads it: its row; whether its value
// is to be read, as one that may be written otherwise than canonically; and
// if not, the `ertek_hash` (ertekhash.h) of its value, which finds it as a
// canonical number without a look at the value.
struct par_nelkuli_sor {
  int sor;
  bool olvasando;
  std::uint64_t hash;
};

// What a join on one common attribute, the column, tells the finder, from
// what its matching read anyway: its result; the right rows that hold a
// value, ascending (the join has its right rows by value); the left rows
// without a partner, ascending, in place of the left side's `par_nelkul`;
// and the right rows whose value may be a whole number written otherwise
// than canonically (`nem_kanonikus_lehet`), ascending.
struct egy_kulcs {
  const tabla& cel;
  std::function<std::vector<int>(std::string_view)> jobb_sorai;
  const std::vector<par_nelkuli_sor>& bal_sorai;
  const std::vector<int>& jobb_nem_kanonikus;
};

// The values of the rows without a partner, the left side's first and each
// side's in row order, that no value of the other side's column equals byte
// for byte but one equals as a whole number; each whole number once.
//
// With `egyetlen`, a join on the column alone, no column is read whole: a
// row without a partner then has no byte-equal value on the other side, a row
// with one holds its partner's value, and the join has the right rows by
// value, so what the join found tells all, at a cost that follows the rows
// without a partner and the values written otherwise. Without it, each
// side's column is read whole.
std::vector<egeszkent_egyenlo> egeszkent_egyenlok(const egesz_oldal& bal,
                                                  const egesz_oldal& jobb,
                                                  const egy_kulcs* egyetlen);
