// What the page asks of the kept run's tables: where a row came from, a
// join's rows without a partner and why, whether a learner's answer is the
// result. Each answer is a record written into `kerdes`, whose field
// `tables` is 0 when the run's tables are gone (another text was loaded
// since: the page runs the input again and asks anew) or the question names
// no row the run has.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "oldal_futas.h"

// Where data row r of join k's result came from: `sources`, the loaded
// relations' rows it was made of; `results`, the rows of the results it went
// through (join, row: the row asked first, then those of the joins before);
// `matches`, per join up to k, its common attributes each once (as
// `written` and `stored`) with the row's `value`.
void eredetet_ir(std::string& kerdes, oldal_futas& f, int k, int r);

// Join k as its explanations tell it: `twice`, the common attributes that a
// side holds twice (as written); `sides`, for its left and its right side,
// `all` (the rows without a partner), `size` (the side's rows) and
// `ofResult` (whether the side is the result so far).
void joint_ir(std::string& kerdes, oldal_futas& f, int k);

// The rows `tol` to `tol` + `db` - 1 (counted from 0) of side `oldal` (0
// left, 1 right) of join k that found no partner, in `rows`: each its `row`,
// the loaded relations' rows it came from (`sources`), and why it found none:
// its `values` of the common attributes (`attribute` as written, `value`),
// the other side's rows (`otherRows`), the nearest rows of the other side
// (`nearest`, the first three: each its `row`, `sources` and `parts`, where
// it parts: `attribute`, `mine`, `theirs`, `kind` of protocol.json's
// nearKind), how many are as near (`nearestCount`) and on how few and how
// many common attributes they agree (`agreeMin`, `agreeMax`), and the names
// with two types (`clashes`: `name`, the `left` and `right` types).
void par_nelkulieket_ir(std::string& kerdes, oldal_futas& f, int k, int oldal, int tol, int db);

// Judges `valasz_szovege`, a learner's answer to the run (of status 0), at hint
// level `szint` (protocol.json's hints): why it cannot be read (`error` of
// protocol.json's answerError, its `line`, a row's `count` of values against
// the `want`ed, and `refusal`, natjoin's refusal of it as a message: `file`,
// `line`, `text`, `kind`, `values`); or whether it is `right`, the `level`
// it is told at, the `differences` and, per kind, the `missing`, `extra` and
// `counted` rows and the `columns` findings, the `misconceptions` by key,
// and the `findings`, each a kind of leletek.json by its number and the
// cases its words ask for.
void valaszt_ir(std::string& kerdes, oldal_futas& f, std::string_view valasz_szovege, int szint);
