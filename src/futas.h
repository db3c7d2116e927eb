// The run, from an input text to the console report and the output file,
// shared by the console program and the web page: it loads the relations that
// the join line counts and prints each, joins them from left to right with two
// result tables taking turns, prints every intermediate result and the final
// one, and writes the input's copy and the `result` block. It is the only code
// that sets the order of loading and joining.
#pragma once

#include <array>
#include <functional>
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

struct futas_beallitas {
  std::string be_nev;  // the input file, as it was named
  std::string ki_nev;  // the output file
  // When set, the output file's text gathers here and no file is written.
  kimenet* memoriaba = nullptr;
  // Whether the console report is printed on a second thread.
  bool szalon = false;
  // Called for each table that the report shows, in order, once it is filled.
  void (*lepes_figyelo)(void* adat, const lepes& l) = nullptr;
  void* adat = nullptr;
  // When set, no console report and no output file: the tables reach
  // `lepes_figyelo`, and the warnings and refusals are the run's own.
  bool csak_tablak = false;
  // Where the warnings go (figyelmeztetes.h); standard error when empty.
  figyelmeztetes_kiiro figyelmeztetesek_ide = {};
  // The language of the warnings.
  nyelv ny = nyelv::magyar;
  // When set, the run's tables are kept there once it is through, or once a
  // join is refused (the results before it are whole).

  lanc* megtart = nullptr;
};

// Whether a second thread pays for itself: a processor free for it, and a
// report that is not flushed line by line to a terminal.
bool szal_erdemes();

// Runs the join over `szoveg`, the input text (bemenet.h) of the file
// `b.be_nev`. A refusal is thrown as a `hiba` once the console report up to
// it has been printed; a join's refusal names the join (`hiba::join`).
void futtat(const futas_beallitas& b, std::string_view szoveg);

// The loading half of the run: reads `szoveg` as the input file `nev`, the
// join line's names into slots 1 to n of `nevek`, and makes `tablak` the
// run's pool: relations 1 to n, loaded in file order, then the two result
// tables, or with `minden_eredmeny` one for each join. The reader's warnings
// go to `f`. Calls `betoltve(0)` once the names are read, then `betoltve(j)`
// after relation j. Returns n.
int relaciokat_betolt(const std::string& nev, std::string_view szoveg, figyelmeztetesek& f,
                      std::array<std::string, kMaxNev + 1>& nevek, std::vector<tabla>& tablak,
                      const std::function<void(int)>& betoltve, bool minden_eredmeny = false);
