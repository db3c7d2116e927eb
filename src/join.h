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
#include <vector>

#include "tabla.h"

constexpr int kMaxKozos = 50;  // common attribute pairs of one join

// The common pairs of the latest `kozosatr`: left column kozos1[p] and right
// column kozos2[p] have equal names.
extern std::array<int, kMaxKozos> kozos1;
extern std::array<int, kMaxKozos> kozos2;

// Finds the common pairs of two tables, ordered by left column and then right
// column, and returns how many there are. Only the first 50 are stored.
int kozosatr(const tabla& bal, const tabla& jobb);

// The data rows of each side of a join that found no partner.
struct par_nelkuliek {
  std::vector<int> bal;
  std::vector<int> jobb;
};

// The data rows of `bal` and of `jobb` that no row of their join `cel` was
// made of, each in ascending order. The right rows are marked a bit each, in
// a loop of their own.
par_nelkuliek par_nelkul(const tabla& bal, const tabla& jobb, const tabla& cel);

// Joins `bal` and `jobb` into `cel`. Both tables
// point into the same text. Refuses with `kHibasInput` when the join would
// need more than 50 common pairs, 50 columns or 9999 result rows.
void join(const tabla& bal, const tabla& jobb, tabla& cel);
