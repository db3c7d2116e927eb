// The warnings of a join: no common attribute (a cross product), one name
// with two types, a common attribute kept twice because the headers are not
// in ascending order of name, names that differ only in letter case, and
// values of rows without a partner that are equal only as whole numbers or
// only but for letter case. They read the join's sides and result and what
// its matching saw (illesztes.h), never the matching itself.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "figyelmeztetes.h"
#include "illesztes.h"
#include "kapacitas.h"
#include "tabla.h"

// A join as its warnings read it: its two sides, their n common pairs
// (left column bal_oszlopok[p] and right column jobb_oszlopok[p], the
// join's `kozos1` and `kozos2`), its result, what the matching found, and
// the first right row whose only common value is a value (0 for none).
struct joinolt {
  const tabla& bal;
  const tabla& jobb;
  const std::array<int, kMaxKozos>& bal_oszlopok;
  const std::array<int, kMaxKozos>& jobb_oszlopok;
  int n;
  const tabla& cel;
  const illesztes& ill;
  std::function<int(std::string_view)> elso_ertekkel;
};

// Warns of the join's traps to `f`, all at the right relation's header line
// but the near misses, which are at their rows' lines.
void join_figyelmeztetesei(const joinolt& j, figyelmeztetesek& f);
