// A run's tables kept after it, for what is asked of the run afterwards
// (where a row came from, why a row found no partner, whether a learner's
// answer is its result): its loaded relations and each join's result in a
// table of its own, where the console run's two result tables take turns.
#pragma once

#include <string_view>
#include <vector>

#include "tabla.h"

struct lanc {
  std::vector<tabla> tablak;  // relations 1 to n, then the results of joins 1 to n-1
  int n = 0;                  // the relations
  std::string_view szoveg;    // the input text, which the tables point into
  mutable int utf8 = -1;      // whether it is UTF-8 (-1 until first asked)
};

// Whether the input text is UTF-8, which its letters are: read once, when a
// near miss is first told, not by every run that keeps its tables.
bool szoveg_utf8(const lanc& l);

// Relation j (1 to n), the result of join k (1 to n-1), the final table.
const tabla& relacio(const lanc& l, int j);
const tabla& eredmeny(const lanc& l, int k);
const tabla& vegso(const lanc& l);

// The number (1 to n) of a loaded relation of the run.
int relacio_szama(const lanc& l, const tabla* t);
