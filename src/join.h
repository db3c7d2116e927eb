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
#include "kozos.h"
#include "kapacitas.h"
#include "tabla.h"

// The common pairs of the latest `kozosatr`: left column kozos1[p] and right
// column kozos2[p] have equal names.
extern std::array<int, kMaxKozos> kozos1;
extern std::array<int, kMaxKozos> kozos2;

// Finds the common pairs of two tables, ordered by left column and then right
// column, and returns how many there are. Only the first 50 are stored.
int kozosatr(const tabla& bal, const tabla& jobb);

// Joins `bal` and `jobb` into `cel`, warning of the join's traps to `f`.
// Both tables point into the same text. Refuses with `kHibasInput` when the
// join would need more common pairs, columns or result rows than a table
// holds (kapacitas.h).
void join(const tabla& bal, const tabla& jobb, tabla& cel, figyelmeztetesek& f);
