// Whole numbers in the values of an integer attribute. The join compares
// values byte for byte, so 010, +10 and 10 part rows that a reader of the data
// takes for equal; the join warns of such values in its rows without a
// partner, and this unit finds them.
//
// Most values are whole numbers in canonical form (no plus sign, no leading
// zero, no -0), and two values of one canonical form are the same bytes: a
// value can be a near miss of a byte-different value only when one of the two
// is not canonical. So the finder looks for the values that may not be
// canonical, which their first two bytes tell, and at whole numbers only in
// the rows without a partner; for a join on one attribute what the join read
// tells it where they are (`egy_kulcs`).
#pragma once

#include <array>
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

// Whether a value that starts with `c` may be a whole number written
// otherwise than canonically: a sign or a 0. A table, so that a scan over a
// column's first bytes costs a load and a test a row.
inline constexpr auto kGyanusElsoBajtok = [] {
  std::array<bool, 256> t{};
  t['+'] = t['-'] = t['0'] = true;
  return t;
}();
inline bool elso_bajtja_gyanus(char c) { return kGyanusElsoBajtok[static_cast<unsigned char>(c)]; }

// Whether `v`, a value of the input text, may be a whole number written
// otherwise than canonically: it starts with a plus sign, with a 0 and a
// digit, or with -0; a canonical 0 or -5 does not. Reads two bytes even of a
// shorter value (the text goes on readable after it).
inline bool nem_kanonikus_lehet(std::string_view v) {
  // Most values start with none of '+', '-' and '0', which one test tells.
  const char elso = v.data()[0];
  if (!elso_bajtja_gyanus(elso)) [[likely]]
    return false;
  if (elso == '+') return true;
  const unsigned masodik = static_cast<unsigned char>(v.data()[1]) - unsigned{'0'};
  return v.size() > 1 && (elso == '0' ? masodik <= 9 : masodik == 0);
}

// A set of whole numbers as a filter of their hashes (`ertek_hash` of the
// canonical form), about 32 bits a number: it tells most numbers that are
// not in the set by one bit, without a look at the value.
struct szamszuro {
  std::vector<std::uint64_t> bitek;  // a power of two of words; none: an empty set
  unsigned eltolas = 0;              // a hash's bit is its top bits, h >> eltolas
};

// A filter with room for about `varhato` numbers (at least 512 bits).
szamszuro szuro_kezd(std::size_t varhato);

// Puts the hash `h` in; whether a number of hash `h` may be in.
void szurobe(szamszuro& sz, std::uint64_t h);
inline bool szurheto(const szamszuro& sz, std::uint64_t h) {
  if (sz.bitek.empty()) return false;
  // Fewer bits than a size_t holds: the filter is smaller than memory.
  const auto bit = static_cast<std::size_t>(h >> sz.eltolas);
  return (sz.bitek[bit / 64] >> (bit % 64) & 1) != 0;
}

// The numbers of the values of rows `sorok` of column k of `t` that are
// whole numbers written otherwise than canonically.
szamszuro mas_alaku_szamok(const tabla& t, int k, const std::vector<int>& sorok);

// One side of a join on several common attributes as the finder reads it:
// the table, the column of the integer attribute, and the data rows that
// found no partner, ascending.
struct egesz_oldal {
  const tabla& t;
  int oszlop;
  const std::vector<int>& par_nelkul;
};

// A value of a row without a partner that is equal to a value of the other
// side only as a whole number: the row's side and its data row, its value,
// and the first value of the other side's column that is the same whole
// number.
struct egeszkent_egyenlo {
  bool jobbrol;
  int sor;
  std::string_view ertek;
  std::string_view parja;
};

// The values of the rows without a partner, the left side's first and each
// side's in row order, that no value of the other side's column equals byte
// for byte but one equals as a whole number; each whole number once. Another
// common attribute may part rows whose values of this one are the same
// bytes, so where a side has rows without a partner the other side's column
// is read for its values written otherwise (most by their first byte), and
// again for the canonical forms of the numbers here that may be near misses,
// until each is found.
std::vector<egeszkent_egyenlo> egeszkent_egyenlok(const egesz_oldal& bal,
                                                  const egesz_oldal& jobb);

// What a join on this one common attribute found while it matched, so that
// the finder reads no column whole: a row without a partner then has no
// byte-equal value on the other side, a row with one holds its partner's
// value, and the join has the right rows by value.
struct egy_kulcs {
  const tabla& bal;
  int bal_oszlop;
  const tabla& jobb;
  int jobb_oszlop;
  // The first right row whose value is `v`; 0 for none. Every right row of
  // one value has the same left partners.
  std::function<int(std::string_view v)> jobb_elso_sora;

  // Per right row, the first left row joined with it; 0 for a row without
  // a partner (and for row 0).
  const std::vector<std::uint16_t>& elso_parja;
  // The right rows whose value may be written otherwise (`nem_kanonikus_lehet`).
  const std::vector<int>& jobb_mas_alaku;
  // The left rows without a partner whose value may be written otherwise;
  // and those whose value's hash the filter of the right's numbers written
  // otherwise (`mas_alaku_szamok`) lets through.
  const std::vector<int>& bal_mas_alaku;
  const std::vector<int>& bal_szurt;
};

// `egeszkent_egyenlok` for a join on one common attribute, at a cost that
// follows the values written otherwise and the rows their numbers reach. All
// row lists are ascending.
std::vector<egeszkent_egyenlo> egy_kulcs_egeszkent_egyenloi(const egy_kulcs& e);
