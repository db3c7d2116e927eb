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

enum class tevhit {
  names_only,          // joined on names alone, the types ignored (SQL's NATURAL JOIN)
  name_case_blind,     // took names that differ only in letter case for one
  value_case_blind,    // joined values that differ only in letter case
  numeric_compare,     // joined values equal as whole numbers (07 with 7)
  set_semantics,       // removed duplicate rows
  kept_twice,          // kept both copies of a common attribute
  kept_once,           // kept once an attribute that the header order keeps twice
  cross_product,       // paired every row with every row
  outer_left,          // kept the left rows without a partner
  outer_full,          // kept the rows without a partner of both sides
  first_two_only,      // stopped after the first join(s)
  pairwise_chain,      // joined each relation only on what it shares with the one before
  one_common_only,     // joined on one common attribute where there are several
  first_partner_only,  // paired each row with its first partner only
  empty_as_null,       // let no empty value join (SQL's NULL)
  no_common_empty      // took "no common attribute" for an empty result
};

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
