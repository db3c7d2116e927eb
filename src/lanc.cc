/*
 * Finds a run's tables by 1-based number in one vector, where the join results follow the
 * relations.
 */
#include "lanc.h"

#include "ellenorzes.h"
#include "utf8.h"

const tabla& relacio(const lanc& l, int j) {
  NJ_ELLENORIZ(j >= 1 && j <= l.n);
  return l.tablak[static_cast<std::size_t>(j - 1)];
}

const tabla& eredmeny(const lanc& l, int k) {
  NJ_ELLENORIZ(k >= 1 && k < l.n);
  // With n = 3, join 1 is at index 3 and join 2 at index 4.
  return l.tablak[static_cast<std::size_t>(l.n + k - 1)];
}

const tabla& vegso(const lanc& l) { return l.n == 1 ? relacio(l, 1) : eredmeny(l, l.n - 1); }

int relacio_szama(const lanc& l, const tabla* t) {
  // Matched by address: an equal copy is not found.
  for (int j = 1; j <= l.n; ++j)
    if (&relacio(l, j) == t) return j;
  NJ_ELLENORIZ(false);
  return 0;
}

bool szoveg_utf8(const lanc& l) {
  if (l.utf8 < 0) l.utf8 = utf8_e(l.szoveg) ? 1 : 0;
  return l.utf8 == 1;
}
