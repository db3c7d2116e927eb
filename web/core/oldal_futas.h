// The page's run: natjoin over bytes that the page hands in, with everything
// it shows gathered in memory. The console report gathers in `konzol`, the
// output file's text in a buffer, the warnings and the refusal as the lines
// the console program writes to standard error and as messages that the
// page words itself, and the tables as the report shows them (their first
// rows), all in the run's record. The run's tables are kept after it, for
// what the page asks of them (oldal_kerdesek.h) and its exports
// (oldal_kivonat.h), until another text is loaded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kimenet.h"
#include "lanc.h"
#include "magyarazat.h"
#include "rekord.h"
#include "uzenet.h"

// A warning or the refusal, as the page lists it.
struct jelzes {
  bool elutasitas;
  int sorszam;         // its line in the input, 0 when it names none
  std::string szoveg;  // the console's line, without its end
  std::string fajl;    // the file its line names; none when empty
  uzenet mit;          // what it says, for the page to word
};

// What a run leaves for the page.
struct oldal_futas {
  std::string be_nev;
  kimenet outputfajl;            // the output file's text
  std::vector<jelzes> uzenetek;  // in order
  int elutasitott_join = 0;      // the join refused, counted from 1; 0 when none
  // Where the console report's first join result begins (its bytes before
  // it show the loaded relations); its length when there is none.
  std::size_t joinok_kezdete = 0;
  bool volt_join = false;
  std::string lepesek;  // the tables' records, one after the other
  int lepesszam = 0;
  std::string rekord;       // the run's record, made at its end
  std::string_view szoveg;  // the input text
  // The run's tables, kept for what the page asks of them, while `tablak`:
  // a load of another text gives them back.
  lanc l;
  magyarazo m;
  bool tablak = false;
  int kod = 0;  // the run's exit status
};

// Runs natjoin over `bajtok` as the input file `be_nev`, writing the output
// file `ki_nev` in memory, into `f` (what it held before goes). Returns the
// exit status that the console program would return, or -1 when memory ran
// out.
int oldalon_futtat(oldal_futas& f, std::string_view bajtok, const char* be_nev, const char* ki_nev);

// Whether the run's tables are kept; whether they are those of a run that
// ended with status 0.
bool tablai_vannak(const oldal_futas& f);
bool sikeres_tablai(const oldal_futas& f);
// The kept run, and what explains it (only while tablai_vannak).
const lanc& lanca(const oldal_futas& f);
magyarazo& magyarazoja(oldal_futas& f);
// Whether join k has a result to ask about: a join of the kept run before
// the one refused, if any.
bool joinja(const oldal_futas& f, int k);
// Another text is loaded: the run's tables and its text are given back.
void tablak_nelkul(oldal_futas& f);

// The output file's text, and the run's record.
std::string_view outputfajlja(const oldal_futas& f);
std::string_view rekordja(const oldal_futas& f);

// A message as the page words it: its kind's name in uzenetek.json, and its
// values, each a text or messages.
void uzenetet_ir(rekord& r, const uzenet& u);
