// What is known of two tables' common attributes beside their pairs (which
// the join's `kozosatr` finds): each attribute once, one that the result
// keeps twice, and names written with two types. The join's warnings and
// the explanations read them here.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "kapacitas.h"
#include "tabla.h"

// The common pairs p < n whose left attribute (column `bal_oszlopok[p]` of
// `bal`) stands in no pair before it: each common attribute once, by its
// first pair (the join's `kozos1`).
std::vector<int> kozos_attributumok(const tabla& bal, const std::array<int, kMaxKozos>& bal_oszlopok, int n);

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
