// What the join's matching saw, for its warnings (joinfigyelmeztetes.h):
// the join engine fills it while it matches, and the warnings read it, so
// that neither knows the other's workings.
#pragma once

#include <cstdint>
#include <vector>

#include "egesz.h"

// What the integer warning needs of the matching, found while it matches
// (egesz.h): per right row its first left partner, and the rows of each side
// without a partner; for a join on one attribute, in their place, the rows
// whose values may be whole numbers written otherwise than canonically, and
// the left rows without a partner whose number the right may write
// otherwise, which the matching's hash of each left value tells.
struct illesztes {
  bool gyujt = false;
  bool egyetlen = false;  // gathers for a join on one attribute
  std::vector<std::uint16_t> elso_parja;  // per right row; 0 without a partner
  // A join on one attribute: the rows whose value may be written otherwise
  // (of the left only those without a partner), the left rows without a
  // partner that the filter of the right's numbers written otherwise lets
  // through, and that filter.
  std::vector<int> jobb_mas_alaku;
  std::vector<int> bal_mas_alaku;
  std::vector<int> bal_szurt;
  szamszuro jobb_szamai;
  // The common pairs of an integer type.
  std::vector<int> egesz_parok;
  // A join on several attributes: the rows without a partner.
  std::vector<int> bal_par_nelkul;
  std::vector<int> jobb_par_nelkul;
  // For the letter-case warning (betukozel.h), on a join with a common
  // attribute of another type: the left rows without a partner (on one
  // attribute only those whose value may hold a letter), and per right row
  // a bit set when it has a partner.
  bool betu = false;
  std::vector<int> bal_betus;
  std::vector<std::uint64_t> jobb_parja;
};
