// The join engine: the common attributes of two tables and their natural join.
//
// Two columns are the same attribute when their stored names (name and type
// run together) are equal byte for byte. `join` pairs every left row with the
// right rows that agree with it under all common attributes, found through a
// hash of the right table's common cells, in left row order and then right row
// order; it merges the two column lists by name into the target, keeping each
// common attribute once where the two lists meet.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "figyelmeztetes.h"
#include "kapacitas.h"
#include "tabla.h"

// The common pairs of the latest `kozosatr`: left column kozos1[p] and right
// column kozos2[p] have equal names.
extern std::array<int, kMaxKozos> kozos1;
extern std::array<int, kMaxKozos> kozos2;

// Finds the common pairs of two tables, ordered by left column and then right
// column, and returns how many there are. Only the first 50 are stored.
int kozosatr(const tabla& bal, const tabla& jobb);

// The common pairs p < n of the latest `kozosatr` whose left attribute
// stands in no pair before it: each common attribute once, by its first pair.
std::vector<int> kozos_attributumok(const tabla& bal, int n);

// Whether the common attribute `nev` stands in `cel`, the join's result, more
// times than on either side: kept twice, because a header is not in
// ascending order of name and the columns are merged by name.
bool ketszer_marad(const tabla& bal, const tabla& jobb, const tabla& cel, std::string_view nev);

// An attribute name that the two sides write with two types (both typed):
// left column `bal` and right column `jobb`. The join keeps the two apart.
struct ket_tipus {
  int bal;
  int jobb;
};

// Each such pair of two tables, once per pair of stored names, in left column
// and then right column order.
std::vector<ket_tipus> ket_tipusu_nevek(const tabla& bal, const tabla& jobb);

// Joins `bal` and `jobb` into `cel`, warning of the join's traps to `f`.
// Both tables point into the same text. Refuses with `kHibasInput` when the
// join would need more common pairs, columns or result rows than a table
// holds (kapacitas.h).
void join(const tabla& bal, const tabla& jobb, tabla& cel, figyelmeztetesek& f);
