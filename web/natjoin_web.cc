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
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bemenet.h"
#include "figyelmeztetes.h"
#include "futas.h"
#include "hiba.h"
#include "join.h"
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
  // join result), its rows (header included) and columns, the rows that
  // follow, per column whether it is a common attribute of the join, the
  // cells of those rows as one text (the cells of a row parted by tabs, the
  // rows by line feeds: no cell holds white space, the reader splits the
  // input at it), and per column the length of the attribute's name as
  // written. Then, for a loaded relation, the input line of each data row;
  // for a join result, the number F of its sources and each one's relation
  // number, per shown data row its F source rows and its left row, the left
  // columns of the common attribute pairs (a count, then the columns), the
  // left and then the right rows without a partner (how many in all, how
  // many follow, then each: its row and its sources' rows), and two texts:
  // the left and the right side's values of the common attributes in every
  // data row, as the cells are, when a row has no partner.
  std::string lepesek;
  int lepesszam = 0;
  std::vector<const tabla*> relaciok;  // the loaded relations, in order
  std::string_view szoveg;             // the input text
};
eredmeny e;

// WebAssembly is little-endian: a number's bytes are its record's.
static_assert(std::endian::native == std::endian::little);

void szam(std::string& ide, std::uint32_t n) {
  char b[4];
  std::memcpy(b, &n, 4);
  ide.append(b, 4);
}

// Numbers, one after the other.
void szamok_ir(std::string& ide, const std::vector<std::uint32_t>& szamok) {
  ide.append(reinterpret_cast<const char*>(szamok.data()), szamok.size() * 4);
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

// The number (1 to n) of a loaded relation.
std::uint32_t relacio_szama(const tabla* t) {
  const auto i = std::find(e.relaciok.begin(), e.relaciok.end(), t);
  return static_cast<std::uint32_t>(i - e.relaciok.begin()) + 1;
}

// The values of columns `oszlopok` of every data row of `t`, parted by tabs,
// the rows by line feeds.
std::string oszlopai(const tabla& t, const std::vector<int>& oszlopok) {
  std::string ki;
  const int n = static_cast<int>(oszlopok.size());
  sorolvaso o = sorolvaso_kezd(t, oszlopok.data(), n);
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    for (int i = 0; i < n; ++i) {
      if (i > 0) ki.push_back('\t');
      ki += ertek(o, i);
    }
    ki.push_back('\n');
  }
  return ki;
}

// The data rows of each side of a join that found no partner.
struct par_nelkuliek {
  std::vector<int> bal;
  std::vector<int> jobb;
};

// The data rows of `bal` and of `jobb` that no row of their join `cel` was
// made of, each in ascending order, from the left and right rows that the
// join result keeps.
par_nelkuliek par_nelkul(const tabla& bal, const tabla& jobb, const tabla& cel) {
  par_nelkuliek pn;
  // The right rows that have a partner, a bit each; row 0, the header, too.
  std::vector<std::uint64_t> van(static_cast<std::size_t>(jobb.sor) / 64 + 1, 0);
  van[0] = 1;
  int kovetkezo = 1;  // the next left row that may have no partner
  for (int r = 1; r < cel.sor; ++r) {
    const auto [a, b] = joinolt_sorok(cel, r);
    for (; kovetkezo < a; ++kovetkezo) pn.bal.push_back(kovetkezo);
    kovetkezo = a + 1;
    van[static_cast<std::size_t>(b) / 64] |= std::uint64_t{1} << (b % 64);
  }
  for (; kovetkezo < bal.sor; ++kovetkezo) pn.bal.push_back(kovetkezo);
  // The bits past the last row.
  van.back() |= ~std::uint64_t{0} << (jobb.sor % 64);
  for (std::size_t w = 0; w < van.size(); ++w)
    for (std::uint64_t m = ~van[w]; m != 0; m &= m - 1)
      pn.jobb.push_back(static_cast<int>(64 * w) + std::countr_zero(m));
  return pn;
}

// Keeps a table that the report shows, read now: the run reuses it later.
// Besides its shown cells: each column's name length as written; for a
// loaded relation, the input line of every data row; for a join result,
// where each shown row came from (the loaded relations' rows, and the left
// row), the left columns of its common attribute pairs, the rows of each side
// without a partner (each with the loaded relations' rows it came from), and,
// when there are such rows, the two sides' values of the common attributes,
// to tell why.
void lepest_rogzit(void*, const lepes& l) {
  const tabla& t = *l.t;
  const bool joinolt = l.bal != nullptr;
  if (!joinolt) e.relaciok.push_back(&t);
  const int sorok = std::min(t.sor, kMutatottSor + 1);
  std::string& ide = e.lepesek;
  szoveg(ide, l.cim);
  szoveg(ide, tabla_neve(t));
  szam(ide, joinolt ? 1 : 0);
  szam(ide, static_cast<std::uint32_t>(t.sor));
  szam(ide, static_cast<std::uint32_t>(t.oszlop));
  szam(ide, static_cast<std::uint32_t>(sorok));
  for (int k = 0; k < t.oszlop; ++k) {
    const std::string_view nev = ertek(t, 0, k);
    szam(ide, joinolt && fejlecben(*l.bal, nev) && fejlecben(*l.jobb, nev) ? 1 : 0);
  }
  std::string cellak;
  for (int k = 0; k < t.oszlop; ++k) {
    if (k > 0) cellak.push_back('\t');
    cellak += ertek(t, 0, k);
  }
  cellak.push_back('\n');
  sorolvaso o = sorolvaso_kezd(t);
  for (int r = 1; r < sorok; ++r) {
    sorra_all(o, t, r);
    for (int k = 0; k < t.oszlop; ++k) {
      if (k > 0) cellak.push_back('\t');
      cellak += ertek(o, k);
    }
    cellak.push_back('\n');
  }
  szoveg(ide, cellak);
  for (int k = 0; k < t.oszlop; ++k)
    szam(ide, static_cast<std::uint32_t>(nev_es_tipus(t, k).first.size()));

  std::vector<std::uint32_t> szamok;
  if (!joinolt) {
    // The input line of each data row: line feeds counted from one row's
    // start to the next one's.
    const std::string_view sz = e.szoveg;
    std::size_t poz = 0;
    std::uint32_t sorszam = 1;
    for (int r = 1; r < t.sor; ++r) {
      const std::size_t hol = adatsor_helye(t, r);
      sorszam += static_cast<std::uint32_t>(
          std::count(sz.begin() + static_cast<std::ptrdiff_t>(poz),
                     sz.begin() + static_cast<std::ptrdiff_t>(hol), '\n'));
      poz = hol;
      szamok.push_back(sorszam);
    }
    szamok_ir(ide, szamok);
    ++e.lepesszam;
    return;
  }

  const std::size_t F = forrasszam(t);
  szam(ide, static_cast<std::uint32_t>(F));
  for (std::size_t f = 0; f < F; ++f) szam(ide, relacio_szama(forrasa(t, f)));
  for (int r = 1; r < sorok; ++r) {
    for (std::size_t f = 0; f < F; ++f)
      szamok.push_back(static_cast<std::uint32_t>(forras_sora(t, r, f)));
    szamok.push_back(static_cast<std::uint32_t>(joinolt_sorok(t, r).first));
  }
  szamok_ir(ide, szamok);
  // The common attribute pairs, found again as the join found them.
  const int n = std::min(kozosatr(*l.bal, *l.jobb), kMaxKozos);
  szam(ide, static_cast<std::uint32_t>(n));
  const std::vector<int> bal_kulcs(kozos1.begin(), kozos1.begin() + n);
  const std::vector<int> jobb_kulcs(kozos2.begin(), kozos2.begin() + n);
  for (int k : bal_kulcs) szam(ide, static_cast<std::uint32_t>(k));
  // The rows of each side without a partner, at most as many as a table shows.
  par_nelkuliek pn = par_nelkul(*l.bal, *l.jobb, t);
  const bool van_par_nelkul = !pn.bal.empty() || !pn.jobb.empty();
  for (int oldal = 0; oldal < 2; ++oldal) {
    const tabla& ez = oldal == 0 ? *l.bal : *l.jobb;
    std::vector<int>& nelkul = oldal == 0 ? pn.bal : pn.jobb;
    szam(ide, static_cast<std::uint32_t>(nelkul.size()));
    nelkul.resize(std::min<std::size_t>(nelkul.size(), kMutatottSor));
    szam(ide, static_cast<std::uint32_t>(nelkul.size()));
    // Each: the row, then the loaded relations' rows it came from.
    szamok.clear();
    for (int r : nelkul) {
      szamok.push_back(static_cast<std::uint32_t>(r));
      for (std::size_t f = 0; f < forrasszam(ez); ++f)
        szamok.push_back(static_cast<std::uint32_t>(forras_sora(ez, r, f)));
    }
    szamok_ir(ide, szamok);
  }
  szoveg(ide, van_par_nelkul ? oszlopai(*l.bal, bal_kulcs) : std::string());
  szoveg(ide, van_par_nelkul ? oszlopai(*l.jobb, jobb_kulcs) : std::string());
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
    e.szoveg = szoveget_betolt(std::string_view(bajtok, n));
    futtat({e.be_nev, ki_nev, &e.outputfajl, false, lepest_rogzit, nullptr}, e.szoveg);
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
