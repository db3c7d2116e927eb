// Values that meet only in letter case: a value of a join's row without a
// partner that no value of the other side's column equals byte for byte but
// one equals but for letter case (db1 and DB1, kozel.h's rule). The join
// compares bytes, so the rows part without a word; the join warns of them.
//
// Two values that differ only in letter case have one loose form: each ASCII
// byte with its 0x20 bit set, every other byte 0xFF (a letter and its other
// case take as many bytes, ASCII or not). The loose forms of the values of
// the rows without a partner go into a filter; the other side's column is
// read once, a few instructions a value, and only the values that the filter
// lets through are folded and compared. A side whose rows without a partner
// hold no letter reads nothing.
#pragma once

#include <string_view>
#include <vector>

#include "tabla.h"

// One side of a join as the finder reads it: the table, the column of the
// common attribute, and its data rows without a partner, ascending (a row
// whose value holds no letter may be left out).
struct betu_oldal {
  const tabla& t;
  int oszlop;
  const std::vector<int>& par_nelkul;
};

// A value of a row without a partner, `sor` of the left side or the right
// (`jobbrol`), and the first value of the other side's column that equals
// it but for letter case.
struct betuvel_egyenlo {
  bool jobbrol;
  int sor;
  std::string_view ertek;
  std::string_view parja;
};

// The values of the rows without a partner, the left side's first and each
// side's in row order, that no value of the other side's column equals byte
// for byte but one equals but for letter case; each spelling once. Letters
// are read as the whole input text is written (kozel.h).
std::vector<betuvel_egyenlo> csak_betuben_elteroek(const betu_oldal& bal, const betu_oldal& jobb);
