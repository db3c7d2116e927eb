// The web page's entry points: one natjoin run over bytes that the page
// hands in, with everything it shows gathered in memory.
//
// A run is the console program's own (futas.h): the console report gathers
// in `konzol`, the output file's text in a buffer, the warnings and the
// refusal as the lines the console program writes to standard error, and the
// tables as the report shows them. The page reads each of these parts after
// the run (natjoin_resz) until the next run.
//
// Parts that hold more than text are records of two kinds of fields: a number
// (4 bytes, little-endian) and a text (its length as a number, then its
// bytes).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "bemenet.h"
#include "figyelmeztetes.h"
#include "futas.h"
#include "hiba.h"
#include "konzol.h"
#include "tabla.h"

namespace {

// A table shows at most this many data rows on the page; the console report
// has them all.
constexpr int kMutatottSor = 1000;

// What a run leaves for the page.
struct eredmeny {
  std::string be_nev;
  kimenet outputfajl;  // the output file's text
  // The warnings and the refusal, in order: per line its kind (0 a warning,
  // 1 the refusal), its line in the input (0 when it names none) and its text
  // without the line end.
  std::string uzenetek;
  int uzenetszam = 0;
  // The tables in the report's order: per table its title, its name (a join
  // result's: the names of its relations), its kind (0 a loaded relation, 1 a
  // join result), its rows (header included) and
  // columns, the rows that follow, per column whether it is a common
  // attribute of the join, and the cells of those rows as one text: the
  // cells of a row parted by tabs, the rows by line feeds (no cell holds
  // white space: the reader splits the input at it).
  std::string lepesek;
  int lepesszam = 0;
};
eredmeny e;

void szam(std::string& ide, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) ide.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
}

void szoveg(std::string& ide, std::string_view s) {
  szam(ide, static_cast<std::uint32_t>(s.size()));
  ide += s;
}

void uzenet(int fajta, int sorszam, std::string_view s) {
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  szam(e.uzenetek, static_cast<std::uint32_t>(fajta));
  szam(e.uzenetek, static_cast<std::uint32_t>(sorszam));
  szoveg(e.uzenetek, s);
  ++e.uzenetszam;
}

// A warning line, kept with the line of the input that it names.
void figyelmeztetest_gyujt(int sorszam, const std::string& s) { uzenet(0, sorszam, s); }

bool fejlecben(const tabla& t, std::string_view nev) {
  for (int k = 0; k < t.oszlop; ++k)
    if (ertek(t, 0, k) == nev) return true;
  return false;
}

// Keeps a table that the report shows, read now: the run reuses it later.
void lepest_rogzit(void*, const lepes& l) {
  const tabla& t = *l.t;
  const int sorok = std::min(t.sor, kMutatottSor + 1);
  std::string& ide = e.lepesek;
  szoveg(ide, l.cim);
  szoveg(ide, tabla_neve(t));
  szam(ide, l.bal != nullptr ? 1 : 0);
  szam(ide, static_cast<std::uint32_t>(t.sor));
  szam(ide, static_cast<std::uint32_t>(t.oszlop));
  szam(ide, static_cast<std::uint32_t>(sorok));
  for (int k = 0; k < t.oszlop; ++k) {
    const std::string_view nev = ertek(t, 0, k);
    szam(ide, l.bal != nullptr && fejlecben(*l.bal, nev) && fejlecben(*l.jobb, nev) ? 1 : 0);
  }
  std::string cellak;
  for (int r = 0; r < sorok; ++r) {
    for (int k = 0; k < t.oszlop; ++k) {
      if (k > 0) cellak.push_back('\t');
      cellak += ertek(t, r, k);
    }
    cellak.push_back('\n');
  }
  szoveg(ide, cellak);
  ++e.lepesszam;
}

std::string_view resz(int melyik) {
  switch (melyik) {
    case 0:
      return tartalom(konzol);
    case 1:
      return tartalom(e.outputfajl);
    case 2:
      return e.uzenetek;
    default:
      return e.lepesek;
  }
}

}  // namespace

extern "C" {

// Runs natjoin over the `n` bytes at `bajtok` as the input file `be_nev`,
// writing the output file `ki_nev` in memory. Returns the exit status that
// the console program would return, or -1 when memory ran out.
EMSCRIPTEN_KEEPALIVE int natjoin_futtat(const char* bajtok, std::size_t n, const char* be_nev,
                                        const char* ki_nev) {
  e = eredmeny{};
  e.be_nev = be_nev;
  konzol = kimenet{};
  figyelmeztetes_kiiro = figyelmeztetest_gyujt;
  try {
    futtat({e.be_nev, ki_nev, &e.outputfajl, false, lepest_rogzit, nullptr},
           szoveget_betolt(std::string_view(bajtok, n)));
  } catch (const hiba& h) {
    // The console program leaves no output file.
    e.outputfajl = kimenet{};
    uzenet(1, h.fajl.empty() || h.fajl == e.be_nev ? h.sorszam : 0, hibasor(h, e.be_nev));
    return h.kod;
  } catch (const std::bad_alloc&) {
    e.outputfajl = kimenet{};
    return -1;
  }
  return 0;
}

// A part of the latest run: 0 the console report, 1 the output file, 2 the
// warnings and the refusal, 3 the tables. Its bytes, and their number in
// `natjoin_resz_hossz`.
EMSCRIPTEN_KEEPALIVE const char* natjoin_resz(int melyik) { return resz(melyik).data(); }

EMSCRIPTEN_KEEPALIVE std::size_t natjoin_resz_hossz(int melyik) { return resz(melyik).size(); }

// How many records the warnings and the refusal (2) or the tables (3) hold.
EMSCRIPTEN_KEEPALIVE int natjoin_darabszam(int melyik) {
  return melyik == 2 ? e.uzenetszam : e.lepesszam;
}

}  // extern "C"
