// A learner's misconception: which mistaken idea of the natural join
// explains a wrong answer. For each idea that the input gives room to (a name
// with two types for `names_only`, a row with two partners for
// `first_partner_only`, ...), the answer a learner holding it would write is
// made from the kept run's relations, by a join of its own that follows the
// mistaken rule, and set against the answer: columns by attribute (a column
// written without a type by its name), rows as a bag. Every idea whose
// answer it is gets named. Where none is, the findings' shape may still
// point at one (a near miss as whole numbers among the rows that a join
// drops: `numeric_compare`), which is named as probable.
//
// A misconception's answer is made only where the input gives it room and
// its size can be the answer's, so that a check still costs what a run
// does.
#pragma once

#include <string_view>
#include <vector>

#include "biralat.h"
#include "tevhitek.h"


// Its key, the same in every language: "names_only", ...
std::string_view tevhit_kulcsa(tevhit t);

// The misconceptions that explain the answer `v` judged as `b` against the
// run that `m` explains: those whose answer it is, else those its findings
// point at (`valoszinu`). None for a right or an unreadable answer.
struct tevhitek {
  std::vector<tevhit> biztos;
  std::vector<tevhit> valoszinu;
};
tevhitek tevhiteket_keres(magyarazo& m, const valasz& v, const biralat& b);
