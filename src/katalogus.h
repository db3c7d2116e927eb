// A catalogue of one kind of fact: the findings of a check, the
// misconceptions, the places where NATURAL JOIN parts from the join. Each
// lists its kinds once in a JSON file of its own, from which the build
// writes the kinds' enum, their names on the page and their words
// (cmake/uzenetek.cmake), and the page words them. A kind's words are forms,
// each with the cases it asks for: the first whose cases all hold is said.
#pragma once

#include <span>

#include "uzenetek.h"

struct katalogus_forma {
  unsigned esetek;  // the cases the form asks for, a bit each
  uzenet_fajta mi;
};

// Of kind `n`'s forms (`formak` from `formai[n]` to `formai[n + 1]`), the
// message of the first whose cases all hold in `esetek`; the last form asks
// for none.
constexpr uzenet_fajta formaja(std::span<const katalogus_forma> formak, std::span<const int> formai,
                               int n, unsigned esetek) {
  int i = formai[n];
  while (i + 1 < formai[n + 1] && (formak[i].esetek & ~esetek) != 0) ++i;
  return formak[i].mi;
}
