// The run, shared by the console program, the web page and the exports: it
// loads the relations that the join line counts, joins them from left to
// right with two result tables taking turns, and tells its watchers each
// table as the console report shows it (the report and the output file are
// one watcher, jelentes.h). It is the only code that sets the order of
// loading and joining.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "figyelmeztetes.h"
#include "kimenet.h"
#include "lanc.h"
#include "tabla.h"

// A table the console report shows, as a front end may show it too: a loaded
// relation, the join of `bal` and `jobb`, or the final table (`vegso`: the
// last join's result, or the only relation, shown again).
struct lepes {
  std::string_view cim;  // the line above it in the report
  const tabla* t;
  const tabla* bal;  // null for a loaded relation and the final table
  const tabla* jobb;
  bool vegso = false;
};

// What a front end sees of a run: the run tells each of its watchers what
// it does, in order, and each does its own job with it (the console report
// with the output file, the SQL script, the CSV, the page's record, the
// kept run, the fuzz target's model). Every call has a default that does
// nothing.
struct futas_figyelo {
  virtual ~futas_figyelo() = default;
  // Whether every join's result is wanted in a table of its own (a kept
  // run), where the report's two result tables take turns.
  virtual bool minden_eredmenyt_ker() const { return false; }
  // The join line is read: the names of relations 1 to n in `nevek`.
  virtual void nevek_beolvasva(const std::array<std::string, kMaxNev + 1>& nevek) { (void)nevek; }
  // A table the report shows, once it is filled.
  virtual void lepest_lat(const lepes& l) { (void)l; }
  // The result table `t` is about to be emptied for the next join: what
  // still reads it is to be done first.
  virtual void ujrairas_elott(const tabla& t) { (void)t; }
  // The run is through, or refused (`elutasitva`, the tables up to the
  // refusal whole): the pool of tables, relations 1 to n and then the
  // results, which a watcher may take (its elements stay where they are).
  // Called on each watcher, in order, before the warnings of a refused run
  // are written.
  virtual void vege(std::vector<tabla>& tablak, int n, std::string_view szoveg, bool elutasitva) {
    (void)tablak, (void)n, (void)szoveg, (void)elutasitva;
  }
};

struct futas_beallitas {
  std::string be_nev;  // the input file, as it was named
  // Where the warnings go (figyelmeztetes.h); standard error when empty.
  figyelmeztetes_kiiro figyelmeztetesek_ide = {};
  // The language of the warnings.
  nyelv ny = nyelv::magyar;
};

// The watcher that keeps the run's tables in `l` once it is through, or
// once a join is refused (the results before it are whole).
struct lanc_megtarto : futas_figyelo {
  lanc& l;
  explicit lanc_megtarto(lanc& hova) : l(hova) {}
  bool minden_eredmenyt_ker() const override { return true; }
  void vege(std::vector<tabla>& tablak, int n, std::string_view szoveg, bool elutasitva) override;
};

// Tells the steps of a kept run to `figyelok` as its run told them (each
// relation, each join's result, the final table), without running it again:
// for a watcher that comes after the run (the page's export of the run it
// shows). The join line's names and the run's end are not told.
void lancot_bemutat(const lanc& l, std::initializer_list<futas_figyelo*> figyelok);

// Runs the join over `szoveg`, the input text (bemenet.h) of the file
// `b.be_nev`, telling `figyelok` each step. A refusal is thrown as a `hiba`
// once every watcher has seen the run's end and the warnings are written; a
// join's refusal names the join (`hiba::join`).
void futtat(const futas_beallitas& b, std::string_view szoveg, std::initializer_list<futas_figyelo*> figyelok);

// The loading half of the run: reads `szoveg` as the input file `nev`, the
// join line's names into slots 1 to n of `nevek`, and makes `tablak` the
// run's pool: relations 1 to n, loaded in file order, then the two result
// tables, or with `minden_eredmeny` one for each join. The reader's warnings
// go to `f`. Calls `betoltve(0)` once the names are read, then `betoltve(j)`
// after relation j. Returns n.
int relaciokat_betolt(const std::string& nev, std::string_view szoveg, figyelmeztetesek& f,
                      std::array<std::string, kMaxNev + 1>& nevek, std::vector<tabla>& tablak,
                      const std::function<void(int)>& betoltve, bool minden_eredmeny = false);
