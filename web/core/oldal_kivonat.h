// The page's exports: the SQL script of `--sql` and the CSV of `--csv`, as
// the console program writes them, from the kept run when they are of its
// bytes, else from a run of their own.
#pragma once

#include <string>
#include <string_view>

#include "oldal_futas.h"

// The export of `bajtok`, the input file `be_nev` (the script when `sql`,
// else the CSV; in English when `angol`), as a record into `kivonat`:
// `status`, the exit status; `text`, the script or the CSV; `refusal` and
// `line`, a refusal's line and the input line it names; and for the script
// `differences`, where NATURAL JOIN parts from natjoin's join, each with its
// `kind` (its number in elteresek.json), and `a`, `relationA`, `b`,
// `relationB`. The run's own warnings are the page's run's; they are not
// gathered again. With `tartott`, the bytes are those of the run `f`, whose
// kept tables give the export without running it again, and stay; a run of
// its own gives `f`'s tables back. Returns the exit status, -1 when memory
// ran out.
int kivonatot_ir(std::string& kivonat, oldal_futas& f, std::string_view bajtok, const char* be_nev,
                 bool sql, bool angol, bool tartott);
