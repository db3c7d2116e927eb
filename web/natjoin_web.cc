// The web page's entry points: one natjoin run over bytes that the page
// hands in, with everything it shows gathered in memory.
//
// A run is the console program's own (futas.h): the console report gathers
// in `konzol`, the output file's text in a buffer, the warnings and the
// refusal as the lines the console program writes to standard error, and the
// tables as the report shows them, with what the page explains of them. The
// page reads each of these parts after the run (natjoin_resz) until the next
// run.
//
// What is more than text is one record (rekord.h): the page reads it
// field by field, by the names written here, so this file is the only place
// that lays it out.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bemenet.h"
#include "csv.h"
#include "egesz.h"
#include "figyelmeztetes.h"
#include "futas.h"
#include "hiba.h"
#include "join.h"
#include "konzol.h"
#include "protokoll.h"
#include "rekord.h"
#include "sqliro.h"
#include "tabla.h"
#include "valasz.h"

namespace {

// A table shows at most this many data rows on the page; the console report
// has them all.
constexpr int kMutatottSor = 1000;

// --- a run ---------------------------------------------------------------

// A warning or the refusal, as the page lists it.
struct jelzes {
  bool elutasitas;
  int sorszam;  // its line in the input, 0 when it names none
  std::string szoveg;  // without the line end
};

// What a run leaves for the page.
struct futas_eredmenye {
  std::string be_nev;
  kimenet outputfajl;  // the output file's text
  std::vector<jelzes> uzenetek;  // in order
  int elutasitott_join = 0;  // the join refused, counted from 1; 0 when none
  // Where the console report's first join result begins (its bytes before
  // it show the loaded relations); its length when there is none.
  std::size_t joinok_kezdete = 0;
  bool volt_join = false;
  std::string lepesek;  // the tables' records, one after the other
  int lepesszam = 0;
  std::string rekord;  // the run's record, made at its end
  std::string egeszek;  // the latest natjoin_egeszek's answer
  std::vector<const tabla*> relaciok;  // the loaded relations, in order
  std::string_view szoveg;             // the input text
};
futas_eredmenye e;

void uzenetet_gyujt(bool elutasitas, int sorszam, std::string_view s) {
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  e.uzenetek.push_back({elutasitas, sorszam, std::string(s)});
}

// A warning line, kept with the line of the input that it names.
void figyelmeztetest_gyujt(int sorszam, const uzenet&, const std::string& s) {
  uzenetet_gyujt(false, sorszam, s);
}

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
// the rows by line feeds (`ertekek`); and with `egesz`, in one pass, each
// value of an `egesz` column as the join's whole-number check reads it
// (`egeszek`, laid out alike): its canonical form, or nothing when it is no
// whole number (nor is any other column's value).
struct kulcsszovegek {
  std::string ertekek;
  std::string egeszek;
};

kulcsszovegek oszlopai(const tabla& t, const std::vector<int>& oszlopok,
                       const std::vector<std::uint32_t>* egesz) {
  kulcsszovegek ki;
  const int n = static_cast<int>(oszlopok.size());
  sorolvaso o = sorolvaso_kezd(t, oszlopok.data(), n);
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    for (int i = 0; i < n; ++i) {
      if (i > 0) {
        ki.ertekek.push_back('\t');
        if (egesz != nullptr) ki.egeszek.push_back('\t');
      }
      const std::string_view v = ertek(o, i);
      ki.ertekek += v;
      if (egesz == nullptr || (*egesz)[static_cast<std::size_t>(i)] == 0) continue;
      egesz_szam sz;
      if (egeszkent(v, sz)) {
        if (sz.negativ) ki.egeszek.push_back('-');
        ki.egeszek += sz.jegyek;
      }
    }
    ki.ertekek.push_back('\n');
    if (egesz != nullptr) ki.egeszek.push_back('\n');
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

// A join's fields: where each shown row came from, its common attributes and
// what natjoin knows of them, and the rows of each side without a partner
// with what tells why.
void join_mezoi(rekord& r, const lepes& l, int sorok) {
  const tabla& t = *l.t;
  const std::size_t F = forrasszam(t);
  std::vector<std::uint32_t> n;
  for (std::size_t f = 0; f < F; ++f) n.push_back(relacio_szama(forrasa(t, f)));
  // The loaded relations each row is made of, in the chain's order.
  szamok(r, "sources", n);
  // Per shown data row: its F source rows, then its left row.
  n.clear();
  for (int s = 1; s < sorok; ++s) {
    for (std::size_t f = 0; f < F; ++f) n.push_back(static_cast<std::uint32_t>(forras_sora(t, s, f)));
    n.push_back(static_cast<std::uint32_t>(joinolt_sorok(t, s).first));
  }
  szamok(r, "origin", n);

  // The common attribute pairs, found again as the join found them: the left
  // column of each.
  const int kozos = std::min(kozosatr(*l.bal, *l.jobb), kMaxKozos);
  const std::vector<int> bal_kulcs(kozos1.begin(), kozos1.begin() + kozos);
  const std::vector<int> jobb_kulcs(kozos2.begin(), kozos2.begin() + kozos);
  szamok(r, "keyColumns", std::vector<std::uint32_t>(bal_kulcs.begin(), bal_kulcs.end()));
  std::vector<std::uint32_t> egesz;
  for (int k : bal_kulcs) egesz.push_back(egesz_tipus(nev_es_tipus(*l.bal, k).second) ? 1 : 0);

  // Each attribute name with two types on the two sides.
  const std::vector<ket_tipus> kt = ket_tipusu_nevek(*l.bal, *l.jobb);
  rekordok(r, "clashes", kt.size());
  for (const ket_tipus& k : kt) {
    rekord c = rekord_kezd(r.ide);
    szoveg(c, "name", nev_es_tipus(*l.bal, k.bal).first);
    szoveg(c, "left", nev_es_tipus(*l.bal, k.bal).second);
    szoveg(c, "right", nev_es_tipus(*l.jobb, k.jobb).second);
    rekord_zar(c);
  }

  // The rows of each side without a partner, at most as many as a table
  // shows: how many in all, and per listed row the row and the loaded
  // relations' rows it came from.
  par_nelkuliek pn = par_nelkul(*l.bal, *l.jobb, t);
  const bool van_par_nelkul = !pn.bal.empty() || !pn.jobb.empty();
  rekordok(r, "unmatched", 2);
  for (int oldal = 0; oldal < 2; ++oldal) {
    const tabla& ez = oldal == 0 ? *l.bal : *l.jobb;
    std::vector<int>& nelkul = oldal == 0 ? pn.bal : pn.jobb;
    rekord u = rekord_kezd(r.ide);
    szam(u, "all", static_cast<std::uint32_t>(nelkul.size()));
    nelkul.resize(std::min<std::size_t>(nelkul.size(), kMutatottSor));
    szam(u, "width", static_cast<std::uint32_t>(1 + forrasszam(ez)));
    n.clear();
    for (int s : nelkul) {
      n.push_back(static_cast<std::uint32_t>(s));
      for (std::size_t f = 0; f < forrasszam(ez); ++f)
        n.push_back(static_cast<std::uint32_t>(forras_sora(ez, s, f)));
    }
    szamok(u, "rows", n);
    rekord_zar(u);
  }
  // When a row has no partner: each side's values of the common attributes
  // in every data row, as the cells are, and as the integer check reads them.
  const bool egeszek = std::find(egesz.begin(), egesz.end(), 1u) != egesz.end();
  const auto kulcsok = [&](const tabla& ez, const std::vector<int>& k) {
    return van_par_nelkul ? oszlopai(ez, k, egeszek ? &egesz : nullptr) : kulcsszovegek{};
  };
  const kulcsszovegek bal_szoveg = kulcsok(*l.bal, bal_kulcs);
  const kulcsszovegek jobb_szoveg = kulcsok(*l.jobb, jobb_kulcs);
  szoveg(r, "leftKeys", bal_szoveg.ertekek);
  szoveg(r, "rightKeys", jobb_szoveg.ertekek);
  szoveg(r, "leftWhole", bal_szoveg.egeszek);
  szoveg(r, "rightWhole", jobb_szoveg.egeszek);
}

// Keeps a table that the report shows, read now: the run reuses it later.
void lepest_rogzit(void*, const lepes& l) {
  const tabla& t = *l.t;
  const bool joinolt = l.bal != nullptr;
  rekord r = rekord_kezd(e.lepesek);
  ++e.lepesszam;
  szam(r, "kind",
       l.vegso   ? protokoll::step_kind::final
       : joinolt ? protokoll::step_kind::join
                 : protokoll::step_kind::relation);
  szoveg(r, "title", l.cim);
  if (l.vegso) {
    // The same table as the step before: its fields are there.
    rekord_zar(r);
    return;
  }
  if (!joinolt) e.relaciok.push_back(&t);
  if (joinolt && !e.volt_join) {
    // The report is printed as the run goes: a table after its step is told.
    e.volt_join = true;
    e.joinok_kezdete = tartalom(konzol).size();
  }
  const int sorok = std::min(t.sor, kMutatottSor + 1);
  szoveg(r, "name", tabla_neve(t));
  szam(r, "rows", static_cast<std::uint32_t>(t.sor));  // the header included
  szam(r, "cols", static_cast<std::uint32_t>(t.oszlop));
  szam(r, "shownRows", static_cast<std::uint32_t>(sorok));
  std::vector<std::uint32_t> n;
  // Per column: whether both sides of the join have the attribute.
  for (int k = 0; k < t.oszlop; ++k) {
    const std::string_view nev = ertek(t, 0, k);
    n.push_back(joinolt && fejlecben(*l.bal, nev) && fejlecben(*l.jobb, nev) ? 1 : 0);
  }
  szamok(r, "common", n);
  // The shown rows, the header first: cells parted by tabs, rows ended by
  // line feeds (no cell holds white space: the reader splits at it).
  std::string cellak;
  for (int k = 0; k < t.oszlop; ++k) {
    if (k > 0) cellak.push_back('\t');
    cellak += ertek(t, 0, k);
  }
  cellak.push_back('\n');
  sorolvaso o = sorolvaso_kezd(t);
  for (int s = 1; s < sorok; ++s) {
    sorra_all(o, t, s);
    for (int k = 0; k < t.oszlop; ++k) {
      if (k > 0) cellak.push_back('\t');
      cellak += ertek(o, k);
    }
    cellak.push_back('\n');
  }
  szoveg(r, "cells", cellak);
  // Per column: the length of the attribute's name as written, before its type.
  n.clear();
  for (int k = 0; k < t.oszlop; ++k)
    n.push_back(static_cast<std::uint32_t>(nev_es_tipus(t, k).first.size()));
  szamok(r, "nameLengths", n);
  // Per column: whether the attribute is of an integer type.
  n.clear();
  for (int k = 0; k < t.oszlop; ++k) n.push_back(egesz_tipus(nev_es_tipus(t, k).second) ? 1 : 0);
  szamok(r, "integer", n);

  if (joinolt) {
    join_mezoi(r, l, sorok);
  } else {
    // The input line of each data row.
    n.clear();
    sorszamlalo sorszamok{e.szoveg};
    for (int s = 1; s < t.sor; ++s)
      n.push_back(static_cast<std::uint32_t>(sorszama(sorszamok, adatsor_helye(t, s))));
    szamok(r, "lines", n);
  }
  rekord_zar(r);
}

// The run's record: its warnings and refusal, the join refused, its tables.
void rekordot_ir() {
  e.rekord.clear();
  rekord r = rekord_kezd(e.rekord);
  rekordok(r, "messages", e.uzenetek.size());
  for (const jelzes& u : e.uzenetek) {
    rekord m = rekord_kezd(e.rekord);
    szam(m, "refusal", u.elutasitas ? 1 : 0);
    szam(m, "line", static_cast<std::uint32_t>(u.sorszam));
    szoveg(m, "text", u.szoveg);
    rekord_zar(m);
  }
  szam(r, "refusedJoin", static_cast<std::uint32_t>(e.elutasitott_join));
  szam(r, "reportJoinsAt",
       static_cast<std::uint32_t>(e.volt_join ? e.joinok_kezdete : tartalom(konzol).size()));
  rekordok(r, "steps", static_cast<std::size_t>(e.lepesszam));
  e.rekord += e.lepesek;
  rekord_zar(r);
}

// The latest natjoin_kivonat's record.
std::string kivonat;

// The text of the latest natjoin_kivonat, before it goes into its record.
kimenet kivonat_szovege;

// The latest natjoin_valasz's record.
std::string valasz_rekord;

// Why an answer cannot be read, by the page's name for it: each of
// valasz.h's kinds paired with its name here, whatever their order.
protokoll::answer_error::fajta valasz_hiba_neve(valasz_hiba h) {
  using nev = protokoll::answer_error::fajta;
  constexpr std::pair<valasz_hiba, nev> kNevek[] = {
      {valasz_hiba::nincs, nev::none},
      {valasz_hiba::elutasitva, nev::refused},
      {valasz_hiba::ures_attributum, nev::empty_attribute},
      {valasz_hiba::masik_fejlec, nev::another_header},
      {valasz_hiba::terkoz, nev::white_space},
      {valasz_hiba::ertekszam, nev::value_count},
  };
  for (const auto& [hiba, neve] : kNevek)
    if (hiba == h) return neve;
  return nev::refused;
}

// A block as read, in a record: why it cannot be read (`error`, with its
// `line`, a row's `count` of values against the `want`ed, and a refusal's
// line), or whether it has a `header`, its attributes (each `stored`,
// `name`, `type`), its rows (`cells`: values parted by tabs, rows ended by
// line feeds) and each row's input `lines`.
void valaszt_rogzit(rekord& r, const std::string& nev, const valasz& v) {
  szam(r, "error", valasz_hiba_neve(v.hiba));
  szam(r, "line", static_cast<std::uint32_t>(v.sorszam));
  szam(r, "count", static_cast<std::uint32_t>(v.ertekszam));
  szam(r, "want", static_cast<std::uint32_t>(v.vart));
  std::string elutasitas =
      v.hiba == valasz_hiba::elutasitva ? hibasor(v.elutasitas, nev) : std::string();
  if (!elutasitas.empty() && elutasitas.back() == '\n') elutasitas.pop_back();
  szoveg(r, "refusal", elutasitas);
  const bool olvashato = v.hiba == valasz_hiba::nincs;
  szam(r, "header", v.fejleces ? 1 : 0);
  const tabla& t = v.t;
  rekordok(r, "attributes", olvashato ? static_cast<std::size_t>(t.oszlop) : 0);
  for (int k = 0; olvashato && k < t.oszlop; ++k) {
    rekord a = rekord_kezd(r.ide);
    szoveg(a, "stored", ertek(t, 0, k));
    szoveg(a, "name", nev_es_tipus(t, k).first);
    szoveg(a, "type", nev_es_tipus(t, k).second);
    rekord_zar(a);
  }
  std::string cellak;
  std::vector<std::uint32_t> sorok;
  sorszamlalo sorszamok{tabla_szovege(t)};
  for (int s = 1; olvashato && s < t.sor; ++s) {
    for (int k = 0; k < t.oszlop; ++k) {
      if (k > 0) cellak.push_back('\t');
      cellak += ertek(t, s, k);
    }
    cellak.push_back('\n');
    sorok.push_back(static_cast<std::uint32_t>(sorszama(sorszamok, adatsor_helye(t, s))));
  }
  szoveg(r, "cells", cellak);
  szamok(r, "lines", sorok);
}

std::string_view resz(int melyik) {
  switch (static_cast<protokoll::part::fajta>(melyik)) {
    case protokoll::part::console:
      return tartalom(konzol);
    case protokoll::part::output:
      return tartalom(e.outputfajl);
    case protokoll::part::record:
      return e.rekord;
    case protokoll::part::wholes:
      return e.egeszek;
    case protokoll::part::exported:
      return kivonat;
    case protokoll::part::answer:
      return valasz_rekord;
  }
  return {};
}

// Where NATURAL JOIN parts, by the page's name for it: each of sqliro.h's
// kinds named here, so that a new kind, or another order of them, cannot
// reach the page as another kind's number.
protokoll::sql_difference::fajta elteres_neve(elteres_fajta f) {
  switch (f) {
    case elteres_fajta::ket_tipus:
      return protokoll::sql_difference::two_types;
    case elteres_fajta::mas_iras:
      return protokoll::sql_difference::written_apart;
    case elteres_fajta::kisbetu:
      return protokoll::sql_difference::letter_case;
    case elteres_fajta::ketszer:
      return protokoll::sql_difference::twice;
  }
  std::abort();
}

}  // namespace

extern "C" {

// Runs natjoin over the `n` bytes at `bajtok` as the input file `be_nev`,
// writing the output file `ki_nev` in memory. Returns the exit status that
// the console program would return, or -1 when memory ran out.
EMSCRIPTEN_KEEPALIVE int natjoin_futtat(const char* bajtok, std::size_t n, const char* be_nev,
                                        const char* ki_nev) {
  e = futas_eredmenye{};
  e.be_nev = be_nev;
  konzol = kimenet{};
  int kod = 0;
  try {
    e.szoveg = szoveget_betolt(std::string_view(bajtok, n));
    futas_beallitas b{e.be_nev, ki_nev, &e.outputfajl, false, lepest_rogzit, nullptr};
    b.figyelmeztetesek_ide = figyelmeztetest_gyujt;
    futtat(b, e.szoveg);
  } catch (const hiba& h) {
    // The console program leaves no output file.
    e.outputfajl = kimenet{};
    uzenetet_gyujt(true, h.fajl.empty() || h.fajl == e.be_nev ? h.sorszam : 0, hibasor(h, e.be_nev));
    e.elutasitott_join = h.join;
    kod = h.kod;
  } catch (const std::bad_alloc&) {
    e.outputfajl = kimenet{};
    e.lepesek.clear();
    e.lepesszam = 0;
    kod = -1;
  }
  try {
    rekordot_ir();
  } catch (const std::bad_alloc&) {
    e.rekord.clear();  // the page reads no record as a run with nothing to show
    kod = -1;
  }
  return kod;
}

// Reads the `n` bytes at `bajtok`, values parted by line feeds, as the
// join's integer check reads a value: the answer (part `wholes`) holds,
// per value and in order, its canonical whole number, or nothing when it is
// none, each ended by a line feed. The page's check of an answer asks this.
EMSCRIPTEN_KEEPALIVE void natjoin_egeszek(const char* bajtok, std::size_t n) {
  std::string& ki = e.egeszek;
  ki.clear();
  std::string_view maradek(bajtok, n);
  while (!maradek.empty()) {
    const std::size_t vege = std::min(maradek.find('\n'), maradek.size());
    egesz_szam sz;
    if (egeszkent(maradek.substr(0, vege), sz)) {
      if (sz.negativ) ki.push_back('-');
      ki += sz.jegyek;
    }
    ki.push_back('\n');
    maradek.remove_prefix(std::min(vege + 1, maradek.size()));
  }
}

// The SQL script of `--sql` (`sql`) or the CSV of `--csv` over the `n`
// bytes at `bajtok`, the input file `be_nev`, as the console program writes
// them, in a record (part `exported`): `status`, the exit status; `text`,
// the script or the CSV; `refusal` and `line`, a refusal's line and the
// input line it names; and for the script `differences`, where NATURAL JOIN
// parts from natjoin's join, each with its `kind` (protocol.json's
// sqlDifference), and `a`, `relationA`, `b`, `relationB`. The run's own
// warnings are the page's run's; they are not gathered again. The latest
// natjoin_futtat's parts stay as they were, but for its tables.
EMSCRIPTEN_KEEPALIVE int natjoin_kivonat(const char* bajtok, std::size_t n, const char* be_nev,
                                         int sql) {
  kivonat_szovege = kimenet{};
  sql_szkript szkript;
  szkript.be_nev = be_nev;
  szkript.cel = []() -> kimenet& { return kivonat_szovege; };
  csv_tabla csv{szkript.cel};
  int kod = 0;
  std::string elutasitas;
  int sorszam = 0;
  try {
    const std::string_view szoveg = szoveget_betolt(std::string_view(bajtok, n));
    futas_beallitas b{be_nev, "", nullptr, false};
    b.csak_tablak = true;
    b.figyelmeztetesek_ide = [](int, const uzenet&, const std::string&) {};
    b.lepes_figyelo = sql != 0 ? sql_lepes : csv_lepes;
    b.adat = sql != 0 ? static_cast<void*>(&szkript) : static_cast<void*>(&csv);
    futtat(b, szoveg);
  } catch (const hiba& h) {
    elutasitas = hibasor(h, be_nev);
    if (!elutasitas.empty() && elutasitas.back() == '\n') elutasitas.pop_back();
    sorszam = h.fajl.empty() || h.fajl == be_nev ? h.sorszam : 0;
    kod = h.kod;
  } catch (const std::bad_alloc&) {
    kod = -1;
  }
  // The input's text is given back now, so no tables of it are left.
  e.relaciok.clear();
  e.szoveg = {};
  kivonat.clear();
  try {
    rekord r = rekord_kezd(kivonat);
    szam(r, "status", static_cast<std::uint32_t>(kod));
    szoveg(r, "text", kod != 0 ? std::string_view() : tartalom(kivonat_szovege));
    szoveg(r, "refusal", elutasitas);
    szam(r, "line", static_cast<std::uint32_t>(sorszam));
    rekordok(r, "differences", kod != 0 ? 0 : szkript.elteresek.size());
    for (const elteres& d : kod != 0 ? std::vector<elteres>() : szkript.elteresek) {
      rekord m = rekord_kezd(kivonat);
      szam(m, "kind", elteres_neve(d.fajta));
      szoveg(m, "a", d.a);
      szoveg(m, "relationA", d.relacio_a);
      szoveg(m, "b", d.b);
      szoveg(m, "relationB", d.relacio_b);
      rekord_zar(m);
    }
    rekord_zar(r);
  } catch (const std::bad_alloc&) {
    kivonat.clear();
    kod = -1;
  }
  kivonat_szovege = kimenet{};
  return kod;
}

// Reads the `m` bytes at `eredmeny`, the result block of a run's output
// file (from just after the input's copy), and the `n` bytes at `bajtok`, a
// learner's answer to it, each by the rules of natjoin's reader (valasz.h):
// the record (natjoin_resz(answer)) holds a record of each, `result` and
// `answer` (valaszt_rogzit). The latest run's tables are given back.
EMSCRIPTEN_KEEPALIVE void natjoin_valasz(const char* bajtok, std::size_t n, const char* eredmeny,
                                         std::size_t m) {
  valasz_rekord.clear();
  try {
    e.relaciok.clear();
    e.szoveg = szoveget_betolt("");
    valasz eredmenyblokk;
    valaszt_olvas(eredmenyblokk, "result.txt", std::string_view(eredmeny, m), fejlec{});
    valasz v;
    if (eredmenyblokk.hiba == valasz_hiba::nincs)
      valaszt_olvas(v, "answer.txt", std::string_view(bajtok, n), tabla_fejlece(eredmenyblokk.t));
    rekord r = rekord_kezd(valasz_rekord);
    rekordok(r, "result", 1);
    rekord er = rekord_kezd(valasz_rekord);
    valaszt_rogzit(er, "result.txt", eredmenyblokk);
    rekord_zar(er);
    rekordok(r, "answer", 1);
    rekord vr = rekord_kezd(valasz_rekord);
    valaszt_rogzit(vr, "answer.txt", v);
    rekord_zar(vr);
    rekord_zar(r);
  } catch (const std::bad_alloc&) {
    valasz_rekord.clear();
  }
}

// A part of the latest run (protocol.json's part): the console report, the
// output file, the run's record, the latest natjoin_egeszek's answer, the
// latest natjoin_kivonat's record or the latest natjoin_valasz's. Its bytes, and their number in
// `natjoin_resz_hossz`.
EMSCRIPTEN_KEEPALIVE const char* natjoin_resz(int melyik) { return resz(melyik).data(); }

EMSCRIPTEN_KEEPALIVE std::size_t natjoin_resz_hossz(int melyik) { return resz(melyik).size(); }

}  // extern "C"
