// Near misses: two different values of one attribute that a reader takes for
// equal, but the join, which compares bytes, keeps apart: one whole number
// written two ways (in an attribute of an integer type: 010 and 10), or the
// same letters in another case (db1 and DB1). The join's warnings, the
// explanations and an answer's check tell them by this one rule.
#pragma once

#include <string>
#include <string_view>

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
