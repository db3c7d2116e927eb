// The web page's entry points: natjoin's core as the page calls it. The page
// runs an input (oldal_futas.h), exports it as the SQL script or the CSV
// (oldal_kivonat.h), and asks the run's kept tables what it explains
// (oldal_kerdesek.h); after each call it reads the call's part (natjoin_resz)
// until the next.
//
// What is more than text is one record (rekord.h): the page reads it
// field by field, by the names that those units write, so they are the only
// place that lays it out.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "kimenet.h"
#include "konzol.h"
#include "oldal_futas.h"
#include "oldal_kerdesek.h"
#include "oldal_kivonat.h"
#include "protokoll.h"

namespace {

// What the page's calls leave between them: the latest run with its kept
// tables, the latest export's record, and the latest question's answer.
// The entry points hand each unit its part.
struct oldal {
  oldal_futas futas;
  std::string kivonat;
  std::string kerdes;
};
oldal o;

std::string_view resz(int melyik) {
  switch (static_cast<protokoll::part::fajta>(melyik)) {
    case protokoll::part::console:
      return tartalom(konzol);
    case protokoll::part::output:
      return outputfajlja(o.futas);
    case protokoll::part::record:
      return rekordja(o.futas);
    case protokoll::part::exported:
      return o.kivonat;
    case protokoll::part::query:
      return o.kerdes;
  }
  return {};
}

}  // namespace

extern "C" {

// Runs natjoin over the `n` bytes at `bajtok` as the input file `be_nev`,
// writing the output file `ki_nev` in memory. Returns the exit status that
// the console program would return, or -1 when memory ran out.
EMSCRIPTEN_KEEPALIVE int natjoin_futtat(const char* bajtok, std::size_t n, const char* be_nev,
                                        const char* ki_nev) {
  return oldalon_futtat(o.futas, std::string_view(bajtok, n), be_nev, ki_nev);
}

// The SQL script of `--sql` (`sql`) or the CSV of `--csv` over the `n`
// bytes at `bajtok`, the input file `be_nev` (with `angol`, as under --lang
// en), in a record (part `exported`; oldal_kivonat.h lays it out). The
// latest natjoin_futtat's parts stay as they were, but for its tables. With
// `tartott`, the bytes are those of the latest natjoin_futtat.
EMSCRIPTEN_KEEPALIVE int natjoin_kivonat(const char* bajtok, std::size_t n, const char* be_nev,
                                         int sql, int angol, int tartott) {
  return kivonatot_ir(o.kivonat, o.futas, std::string_view(bajtok, n), be_nev, sql != 0, angol != 0,
                      tartott != 0);
}

// What the page asks of the latest run's tables, each answered in a record
// (part query; oldal_kerdesek.h lays them out): where data row r of join
// k's result came from; join k as its explanations tell it; the rows `tol`
// to `tol` + `db` - 1 of side `oldal` of join k that found no partner, and
// why; and the `n` bytes at `bajtok`, a learner's answer, judged at hint
// level `szint`.
EMSCRIPTEN_KEEPALIVE void natjoin_eredet(int k, int r) { eredetet_ir(o.kerdes, o.futas, k, r); }

EMSCRIPTEN_KEEPALIVE void natjoin_join(int k) { joint_ir(o.kerdes, o.futas, k); }

EMSCRIPTEN_KEEPALIVE void natjoin_par_nelkul(int k, int oldal, int tol, int db) {
  par_nelkulieket_ir(o.kerdes, o.futas, k, oldal, tol, db);
}

EMSCRIPTEN_KEEPALIVE void natjoin_ellenoriz(const char* bajtok, std::size_t n, int szint) {
  valaszt_ir(o.kerdes, o.futas, std::string_view(bajtok, n), szint);
}

// A part of the latest run (protocol.json's part): the console report, the
// output file, the run's record, the latest natjoin_kivonat's record or the
// answer to the latest question of the run's tables. Its bytes, and their
// number in `natjoin_resz_hossz`.
EMSCRIPTEN_KEEPALIVE const char* natjoin_resz(int melyik) { return resz(melyik).data(); }

EMSCRIPTEN_KEEPALIVE std::size_t natjoin_resz_hossz(int melyik) { return resz(melyik).size(); }

}  // extern "C"
