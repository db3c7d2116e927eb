// Near misses: two different values of one attribute that a reader takes for
// equal, but the join, which compares bytes, keeps apart: one whole number
// written two ways (in an attribute of an integer type: 010 and 10), or the
// same letters in another case (db1 and DB1). The join's warnings, the
// explanations and an answer's check tell them by this one rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ertekhash.h"

enum class kozel_fajta {
  mas,     // they part plainly
  egesz,   // one whole number written two ways
  kisbetu  // the same but for letter case
};

// How the different values `a` and `b` part: as whole numbers only where the
// attribute is of an integer type (`egesz_attributum`). The letters are UTF-8
// where `utf8` (the input is UTF-8 text), else single bytes as ISO 8859-2
// writes them; ASCII's, Latin-1's, Latin Extended-A's, Greek and Cyrillic
// letters have a case.

kozel_fajta kozelseg(std::string_view a, std::string_view b, bool egesz_attributum, bool utf8);

// `a` with its capitals made small, as `kozelseg` compares letters: values
// that differ only in letter case have one such form.
std::string kisbetusen(std::string_view a, bool utf8);

// Whether `a` and `b` have one such form, and a hash of `a`'s (`a` followed
// by eight readable bytes, as a value of the input text is): without making
// it.
bool kisbetusen_egyenlo(std::string_view a, std::string_view b, bool utf8);
std::uint64_t kisbetus_hash(std::string_view a, bool utf8);

// Whether `v`, a value of the input text, holds a byte that may be a letter:
// an ASCII letter, or a byte of a character beyond ASCII. Only such a value
// can meet another only in letter case. Eight bytes at a time: every value
// of the rows without a partner is asked.
inline bool betut_tarthat(std::string_view v) {
  constexpr std::uint64_t kEgyesek = 0x0101010101010101ull;
  constexpr std::uint64_t kFelsok = 0x8080808080808080ull;
  for (std::size_t i = 0; i < v.size(); i += 8) {
    const std::uint64_t w = nyolc_bajt(v.data() + i, v.size() - i);
    if ((w & kFelsok) != 0) return true;
    // Each byte below 0x80, its small letter's bit set: a top bit from
    // 'a' (0x61) on, and another from past 'z' (0x7a) on.
    const std::uint64_t x = w | 0x2020202020202020ull;
    const std::uint64_t a_tol = (x + (0x80 - 'a') * kEgyesek) & kFelsok;
    const std::uint64_t z_utan = (x + (0x80 - 'z' - 1) * kEgyesek) & kFelsok;
    if ((a_tol & ~z_utan) != 0) return true;
  }
  return false;
}
