// The web page's entry points: one natjoin run over bytes that the page
// hands in, with everything it shows gathered in memory.
//
// A run is the console program's own (futas.h): the console report gathers
// in `konzol`, the output file's text in a buffer, the warnings and the
// refusal as the lines the console program writes to standard error and as
// messages that the page words itself, and the tables as the report shows
// them (their first rows). The page reads each of these parts after the run
// (natjoin_resz) until the next run. The run's tables are kept after it, and
// the page asks of them what it explains: where a row came from, which rows
// found no partner and why, whether a learner's answer is the result.
//
// What is more than text is one record (rekord.h): the page reads it
// field by field, by the names written here, so this file is the only place
// that lays it out.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bemenet.h"
#include "csv.h"
#include "figyelmeztetes.h"
#include "futas.h"
#include "jelentes.h"
#include "hiba.h"
#include "konzol.h"
#include "protokoll.h"
#include "rekord.h"
#include "sqliro.h"
#include "tabla.h"
#include "valasz.h"
#include "biralat.h"
#include "tevhit.h"
#include "lanc.h"
#include "magyarazat.h"

namespace {

// A table shows at most this many data rows on the page; the console report
// has them all.
constexpr int kMutatottSor = 1000;

// --- a run ---------------------------------------------------------------

// A warning or the refusal, as the page lists it.
struct jelzes {
  bool elutasitas;
  int sorszam;  // its line in the input, 0 when it names none
  std::string szoveg;  // the console's line, without its end
  std::string fajl;    // the file its line names; none when empty
  uzenet mit;          // what it says, for the page to word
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
  std::string_view szoveg;  // the input text
  // The run's tables, kept for what the page asks of them, while `tablak`:
  // a load of another text gives them back.
  lanc l;
  magyarazo m;
  bool tablak = false;
  int kod = 0;  // the run's exit status
};
futas_eredmenye e;

// The latest question's answer (part query).
std::string kerdes;

void uzenetet_gyujt(bool elutasitas, int sorszam, std::string_view s, std::string fajl, uzenet mit) {
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  e.uzenetek.push_back({elutasitas, sorszam, std::string(s), std::move(fajl), std::move(mit)});
}

// A warning line, kept with the line of the input that it names.
void figyelmeztetest_gyujt(int sorszam, const uzenet& mit, const std::string& s) {
  uzenetet_gyujt(false, sorszam, s, e.be_nev, mit);
}

// A message as the page words it: its kind's name in uzenetek.json, and its
// values, each a text or messages.
void uzenetet_ir(rekord& r, const uzenet& u) {
  szoveg(r, "kind", uzenet_neve(u.fajta));
  rekordok(r, "values", u.ertekek.size());
  for (const uzenet_ertek& v : u.ertekek) {
    rekord ve = rekord_kezd(r.ide);
    szoveg(ve, "text", v.szoveg);
    rekordok(ve, "messages", v.uzenetek.size());
    for (const uzenet& m : v.uzenetek) {
      rekord me = rekord_kezd(r.ide);
      uzenetet_ir(me, m);
      rekord_zar(me);
    }
    rekord_zar(ve);
  }
}

// Keeps each table that the report shows, read now (the run reuses it
// later), in the record of the steps.
struct lepes_rogzito : futas_figyelo {
  void lepest_lat(const lepes& l) override;
};

void lepes_rogzito::lepest_lat(const lepes& l) {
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
    szoveg(m, "file", u.fajl);
    uzenetet_ir(m, u.mit);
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

// Why an answer cannot be read, by the page's name for it: each of
// valasz.h's kinds paired with its name here, whatever their order.
protokoll::answer_error::fajta valasz_hiba_neve(valasz_hiba h) {
  using nev = protokoll::answer_error::fajta;
  constexpr std::pair<valasz_hiba, nev> kNevek[] = {
      {valasz_hiba::nincs, nev::none},
      {valasz_hiba::elutasitva, nev::refused},
      {valasz_hiba::masik_fejlec, nev::another_header},
      {valasz_hiba::terkoz, nev::white_space},
      {valasz_hiba::ertekszam, nev::value_count},
  };
  for (const auto& [hiba, neve] : kNevek)
    if (hiba == h) return neve;
  return nev::refused;
}

// The run's tables are given back (another text is loaded).
void tablak_nelkul() {
  e.tablak = false;
  e.m = magyarazo{};
  e.l = lanc{};
}

// --- what the page asks of the run's tables ---------------------------------

// A row of a loaded relation: its relation's number and name, its row and
// its input line.
void bemeneti_sorok(rekord& r, std::string_view nev, const std::vector<bemeneti_sor>& sorok) {
  rekordok(r, nev, sorok.size());
  for (const bemeneti_sor& b : sorok) {
    rekord x = rekord_kezd(r.ide);
    szam(x, "relation", static_cast<std::uint32_t>(b.relacio));
    szoveg(x, "name", tabla_neve(relacio(e.l, b.relacio)));
    szam(x, "row", static_cast<std::uint32_t>(b.sor));
    szam(x, "line", static_cast<std::uint32_t>(b.sorszam));
    rekord_zar(x);
  }
}

// How two different values part, by the page's name for it.
protokoll::near_kind::fajta kozel_neve(kozel_fajta f) {
  switch (f) {
    case kozel_fajta::egesz:
      return protokoll::near_kind::integer;
    case kozel_fajta::kisbetu:
      return protokoll::near_kind::letter_case;
    case kozel_fajta::mas:
      break;
  }
  return protokoll::near_kind::other;
}

// Where two rows part: per attribute (as written), this row's value, the
// other's, and how near they are.
void kulonbsegek(rekord& r, std::string_view nev, const std::vector<kulonbseg>& k) {
  rekordok(r, nev, k.size());
  for (const kulonbseg& d : k) {
    rekord x = rekord_kezd(r.ide);
    szoveg(x, "attribute", d.irva);
    szoveg(x, "mine", d.enyem);
    szoveg(x, "theirs", d.ove);
    szam(x, "kind", kozel_neve(d.fajta));
    rekord_zar(x);
  }
}

// A field of texts, each a record of its `text`.
template <typename T>
void szovegek(rekord& r, std::string_view nev, const std::vector<T>& sz) {
  rekordok(r, nev, sz.size());
  for (const T& s : sz) {
    rekord x = rekord_kezd(r.ide);
    szoveg(x, "text", s);
    rekord_zar(x);
  }
}

// Begins the answer to a question: `tables`, whether the run's tables are
// there to answer it (else the page runs the input again and asks anew), and
// whether the question is about a join `k` that the run has.
rekord kerdest_kezd(bool ervenyes) {
  kerdes.clear();
  rekord r = rekord_kezd(kerdes);
  szam(r, "tables", e.tablak && ervenyes ? 1 : 0);
  return r;
}

// Whether join k has a result to ask about: a join of the run before the
// one refused, if any.
bool joinja(int k) {
  return e.tablak && k >= 1 && k < e.l.n && (e.elutasitott_join == 0 || k < e.elutasitott_join);
}

// The hint level that the page names (protocol.json's hints); all for a
// number it does not name.
tipp_szint szint_neve(int szint) {
  using nev = protokoll::hints::fajta;
  constexpr std::pair<nev, tipp_szint> kSzintek[] = {
      {nev::verdict, tipp_szint::itelet},
      {nev::kinds, tipp_szint::fajtak},
      {nev::rows, tipp_szint::sorok},
      {nev::all, tipp_szint::minden},
  };
  for (const auto& [neve, sz] : kSzintek)
    if (static_cast<int>(neve) == szint) return sz;
  return tipp_szint::minden;
}

protokoll::hints::fajta szint_szama(tipp_szint sz) {
  switch (sz) {
    case tipp_szint::itelet:
      return protokoll::hints::verdict;
    case tipp_szint::fajtak:
      return protokoll::hints::kinds;
    case tipp_szint::sorok:
      return protokoll::hints::rows;
    case tipp_szint::minden:
      break;
  }
  return protokoll::hints::all;
}

// Why data row r of side `oldal` of join k found no partner.
void miert_ir(rekord& r, int k, int oldal, int sor) {
  const miert_nincs m = miert_nincs_parja(e.m, k, oldal, sor);
  rekordok(r, "values", m.ertekek.size());
  for (const kozos_ertek& v : m.ertekek) {
    rekord x = rekord_kezd(r.ide);
    szoveg(x, "attribute", v.irva);
    szoveg(x, "value", v.ertek);
    rekord_zar(x);
  }
  szam(r, "otherRows", static_cast<std::uint32_t>(m.masik_sorai));
  szam(r, "nearestCount", static_cast<std::uint32_t>(m.legkozelebbi_szama));
  szam(r, "agreeMin", static_cast<std::uint32_t>(m.egyezik_legalabb));
  szam(r, "agreeMax", static_cast<std::uint32_t>(m.egyezik_legfeljebb));
  rekordok(r, "nearest", m.legkozelebbi.size());
  for (const kozeli_sor& n : m.legkozelebbi) {
    rekord x = rekord_kezd(r.ide);
    szam(x, "row", static_cast<std::uint32_t>(n.sor));
    bemeneti_sorok(x, "sources", n.forrasok);
    kulonbsegek(x, "parts", n.reszek);
    rekord_zar(x);
  }
  rekordok(r, "clashes", m.ket_tipus.size());
  for (const ket_tipusu_nev& c : m.ket_tipus) {
    rekord x = rekord_kezd(r.ide);
    szoveg(x, "name", c.nev);
    szovegek(x, "left", c.bal);
    szovegek(x, "right", c.jobb);
    rekord_zar(x);
  }
}

// A judged answer's findings.
void leletek_ir(rekord& r, const biralat& b) {
  rekordok(r, "findings", b.leletek.size());
  for (const lelet& f : b.leletek) {
    rekord x = rekord_kezd(r.ide);
    // The kind's number in its catalogue (leletek.json), which the page
    // words it from, and the cases its words ask for.
    szam(x, "kind", static_cast<std::uint32_t>(f.fajta));
    szam(x, "cases", lelet_esetei(f));
    szoveg(x, "attribute", f.attributum);
    szam(x, "common", f.kozos ? 1 : 0);
    szovegek(x, "types", f.tipusok);
    szovegek(x, "values", f.ertekek);
    szam(x, "answer", static_cast<std::uint32_t>(f.valaszban));
    szam(x, "result", static_cast<std::uint32_t>(f.eredmenyben));
    szam(x, "resultRow", static_cast<std::uint32_t>(f.eredmeny_sora));
    szam(x, "answerRow", static_cast<std::uint32_t>(f.valasz_sora));
    szam(x, "answerLine", static_cast<std::uint32_t>(f.valasz_sorszama));
    bemeneti_sorok(x, "sources", f.forrasai);
    rekordok(x, "nowhere", f.sehol.size());
    for (const auto& [attributum, ertek_] : f.sehol) {
      rekord y = rekord_kezd(r.ide);
      szoveg(y, "attribute", attributum);
      szoveg(y, "value", ertek_);
      rekord_zar(y);
    }
    bemeneti_sorok(x, "nearest", f.legkozelebbi);
    szam(x, "dropped", static_cast<std::uint32_t>(f.ejto_join));
    kulonbsegek(x, "parts", f.reszek);
    szam(x, "valued", f.reszek_ertekei ? 1 : 0);
    rekord_zar(x);
  }
}

std::string_view resz(int melyik) {
  switch (static_cast<protokoll::part::fajta>(melyik)) {
    case protokoll::part::console:
      return tartalom(konzol);
    case protokoll::part::output:
      return tartalom(e.outputfajl);
    case protokoll::part::record:
      return e.rekord;
    case protokoll::part::exported:
      return kivonat;
    case protokoll::part::query:
      return kerdes;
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
  e = futas_eredmenye{};
  e.be_nev = be_nev;
  konzol = kimenet{};
  int kod = 0;
  try {
    e.szoveg = szoveget_betolt(std::string_view(bajtok, n));
    futas_beallitas b{e.be_nev};
    b.figyelmeztetesek_ide = figyelmeztetest_gyujt;
    // The record sees a step before the report prints it.
    lepes_rogzito rogzito;
    konzol_jelentes jelentes(e.be_nev, ki_nev, &e.outputfajl, false);
    lanc_megtarto megtarto(e.l);
    futtat(b, e.szoveg, {&rogzito, &jelentes, &megtarto});
  } catch (const hiba& h) {
    // The console program leaves no output file.
    e.outputfajl = kimenet{};
    uzenetet_gyujt(true, h.fajl.empty() || h.fajl == e.be_nev ? h.sorszam : 0, hibasor(h, e.be_nev),
                   hiba_fajlja(h, e.be_nev), h.mit);
    e.elutasitott_join = h.join;
    kod = h.kod;
  } catch (const std::bad_alloc&) {
    e.outputfajl = kimenet{};
    e.lepesek.clear();
    e.lepesszam = 0;
    kod = -1;
  }
  e.kod = kod;
  e.tablak = kod >= 0 && e.l.n > 0;
  if (e.tablak) e.m = magyarazo_kezd(e.l);
  try {
    rekordot_ir();
  } catch (const std::bad_alloc&) {
    e.rekord.clear();  // the page reads no record as a run with nothing to show
    kod = -1;
  }
  return kod;
}

// The SQL script of `--sql` (`sql`) or the CSV of `--csv` over the `n`
// bytes at `bajtok`, the input file `be_nev`, as the console program writes
// them (with `angol`, as under --lang en), in a record (part `exported`): `status`, the exit status; `text`,
// the script or the CSV; `refusal` and `line`, a refusal's line and the
// input line it names; and for the script `differences`, where NATURAL JOIN
// parts from natjoin's join, each with its `kind` (its number in
// elteresek.json), and `a`, `relationA`, `b`, `relationB`. The run's own
// warnings are the page's run's; they are not gathered again. The latest
// natjoin_futtat's parts stay as they were, but for its tables. With
// `tartott`, the bytes are those of the latest natjoin_futtat, whose kept
// tables give the export without running it again, and stay.
EMSCRIPTEN_KEEPALIVE int natjoin_kivonat(const char* bajtok, std::size_t n, const char* be_nev,
                                         int sql, int angol, int tartott) {
  kivonat_szovege = kimenet{};
  sql_szkript szkript;
  szkript.be_nev = be_nev;
  szkript.ny = angol != 0 ? nyelv::angol : nyelv::magyar;
  szkript.cel = []() -> kimenet& { return kivonat_szovege; };
  csv_tabla csv;
  csv.cel = szkript.cel;
  csv.be_nev = be_nev;
  csv.ny = szkript.ny;
  csv.figyelmeztetesek_ide = [](int, const uzenet&, const std::string&) {};
  int kod = 0;
  std::string elutasitas;
  int sorszam = 0;
  futas_figyelo* const figyelo = sql != 0 ? static_cast<futas_figyelo*>(&szkript) : &csv;
  const bool tartottbol = tartott != 0 && e.tablak && e.kod == 0;
  try {
    if (tartottbol) {
      lancot_bemutat(e.l, {figyelo});
    } else {
      const std::string_view szoveg = szoveget_betolt(std::string_view(bajtok, n));
      futas_beallitas b{be_nev};
      b.figyelmeztetesek_ide = [](int, const uzenet&, const std::string&) {};
      futtat(b, szoveg, {figyelo});
    }
  } catch (const hiba& h) {
    elutasitas = hibasor(h, be_nev, szkript.ny);
    if (!elutasitas.empty() && elutasitas.back() == '\n') elutasitas.pop_back();
    sorszam = h.fajl.empty() || h.fajl == be_nev ? h.sorszam : 0;
    kod = h.kod;
  } catch (const std::bad_alloc&) {
    kod = -1;
  }
  // A run of its own gives the input's text back now, so no tables of it
  // are left.
  if (!tartottbol) {
    e.szoveg = {};
    tablak_nelkul();
  }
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
      szam(m, "kind", static_cast<std::uint32_t>(d.fajta));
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

// --- what the page asks of the latest run's tables -----------------------------
//
// Each answer is a record (part query) whose field `tables` is 0 when the
// run's tables are gone (another text was loaded since: the page runs the
// input again and asks anew) or the question names no row the run has.

// Where data row r of join k's result came from: `sources`, the loaded
// relations' rows it was made of; `results`, the rows of the results it went
// through (join, row: the row asked first, then those of the joins before);
// `matches`, per join up to k, its common attributes each once (as
// `written` and `stored`) with the row's `value`.
EMSCRIPTEN_KEEPALIVE void natjoin_eredet(int k, int r) {
  try {
    const bool van = joinja(k) && r >= 1 && r < eredmeny(e.l, k).sor;
    rekord q = kerdest_kezd(van);
    if (van) {
      const eredet o = sor_eredete(e.m, k, r);
      bemeneti_sorok(q, "sources", o.forrasok);
      rekordok(q, "results", o.eredmenyek.size());
      for (const auto& [join, sor] : o.eredmenyek) {
        rekord x = rekord_kezd(kerdes);
        szam(x, "join", static_cast<std::uint32_t>(join));
        szam(x, "row", static_cast<std::uint32_t>(sor));
        rekord_zar(x);
      }
      rekordok(q, "matches", o.egyezesek.size());
      for (std::size_t j = 0; j < o.egyezesek.size(); ++j) {
        rekord x = rekord_kezd(kerdes);
        szam(x, "join", static_cast<std::uint32_t>(j + 1));
        rekordok(x, "attributes", o.egyezesek[j].size());
        for (const kozos_ertek& v : o.egyezesek[j]) {
          rekord y = rekord_kezd(kerdes);
          szoveg(y, "written", v.irva);
          szoveg(y, "stored", v.tarolt);
          szoveg(y, "value", v.ertek);
          rekord_zar(y);
        }
        rekord_zar(x);
      }
    }
    rekord_zar(q);
  } catch (const std::bad_alloc&) {
    kerdes.clear();
  }
}

// Join k as its explanations tell it: `twice`, the common attributes that a
// side holds twice (as written); `sides`, for its left and its right side,
// `all` (the rows without a partner), `size` (the side's rows) and
// `ofResult` (whether the side is the result so far).
EMSCRIPTEN_KEEPALIVE void natjoin_join(int k) {
  try {
    rekord q = kerdest_kezd(joinja(k));
    if (joinja(k)) {
      const join_ismerete& j = joinrol(e.m, k);
      szovegek(q, "twice", j.ketszer);
      rekordok(q, "sides", 2);
      for (int oldal = 0; oldal < 2; ++oldal) {
        rekord x = rekord_kezd(kerdes);
        szam(x, "all", static_cast<std::uint32_t>(j.par_nelkul[oldal].size()));
        szam(x, "size", static_cast<std::uint32_t>(oldala(e.m, k, oldal).sor - 1));
        szam(x, "ofResult", oldal == 0 && k > 1 ? 1 : 0);
        rekord_zar(x);
      }
    }
    rekord_zar(q);
  } catch (const std::bad_alloc&) {
    kerdes.clear();
  }
}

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
EMSCRIPTEN_KEEPALIVE void natjoin_par_nelkul(int k, int oldal, int tol, int db) {
  try {
    const bool van = joinja(k) && (oldal == 0 || oldal == 1) && tol >= 0 && db >= 0;
    rekord q = kerdest_kezd(van);
    if (van) {
      const std::vector<int>& sorok = joinrol(e.m, k).par_nelkul[oldal];
      const std::size_t eleje = std::min(static_cast<std::size_t>(tol), sorok.size());
      const std::size_t vege = std::min(eleje + static_cast<std::size_t>(db), sorok.size());
      rekordok(q, "rows", vege - eleje);
      for (std::size_t i = eleje; i < vege; ++i) {
        rekord x = rekord_kezd(kerdes);
        szam(x, "row", static_cast<std::uint32_t>(sorok[i]));
        bemeneti_sorok(x, "sources", sor_forrasai(e.m, oldala(e.m, k, oldal), sorok[i]));
        rekordok(x, "why", 1);
        rekord w = rekord_kezd(kerdes);
        miert_ir(w, k, oldal, sorok[i]);
        rekord_zar(w);
        rekord_zar(x);
      }
    }
    rekord_zar(q);
  } catch (const std::bad_alloc&) {
    kerdes.clear();
  }
}

// Judges the `n` bytes at `bajtok`, a learner's answer to the latest run (of
// status 0), at hint level `szint` (protocol.json's hints): why it cannot be
// read (`error` of protocol.json's answerError, its `line`, a row's `count`
// of values against the `want`ed, and `refusal`, natjoin's refusal of it as
// a message: `file`, `line`, `text`, `kind`, `values`); or whether it is
// `right`, the `level` it is told at, the `differences` and, per kind, the
// `missing`, `extra` and `counted` rows and the `columns` findings, and the
// `findings` (leletek_ir), each a kind of leletek.json by its number.
EMSCRIPTEN_KEEPALIVE void natjoin_ellenoriz(const char* bajtok, std::size_t n, int szint) {
  try {
    const bool van = e.tablak && e.kod == 0;
    rekord q = kerdest_kezd(van);
    if (van) {
      valasz v;
      valaszt_olvas(v, "answer.txt", szoveget_melle_tolt(std::string_view(bajtok, n)), vegso(e.l));
      const biralat teljes = valaszt_biral(e.m, v);
      const tevhitek t = tevhiteket_keres(e.m, v, teljes);
      const biralat b = szinten(teljes, szint_neve(szint));
      szam(q, "error", valasz_hiba_neve(v.hiba));
      szam(q, "line", static_cast<std::uint32_t>(v.sorszam));
      szam(q, "count", static_cast<std::uint32_t>(v.ertekszam));
      szam(q, "want", static_cast<std::uint32_t>(v.vart));
      szoveg(q, "bad", idezve(v.hibas));
      szam(q, "headed", v.fejleces ? 1 : 0);
      const bool elutasitva = v.hiba == valasz_hiba::elutasitva;
      rekordok(q, "refusal", elutasitva ? 1 : 0);
      if (elutasitva) {
        rekord x = rekord_kezd(kerdes);
        szoveg(x, "file", hiba_fajlja(v.elutasitas, "answer.txt"));
        szam(x, "line", static_cast<std::uint32_t>(v.elutasitas.sorszam));
        std::string sor = hibasor(v.elutasitas, "answer.txt");
        if (!sor.empty() && sor.back() == '\n') sor.pop_back();
        szoveg(x, "text", sor);
        uzenetet_ir(x, v.elutasitas.mit);
        rekord_zar(x);
      }
      szam(q, "right", b.helyes ? 1 : 0);
      szam(q, "level", szint_szama(b.szint));
      szam(q, "common", static_cast<std::uint32_t>(b.kozos_sorok));
      szamok(q, "order", std::vector<std::uint32_t>(b.sorrend.begin(), b.sorrend.end()));
      // The misconceptions, which name no row, from the kinds up.
      const bool tevhit_latszik = b.szint != tipp_szint::itelet;
      rekordok(q, "misconceptions", tevhit_latszik ? t.biztos.size() + t.valoszinu.size() : 0);
      for (const auto& [lista, valoszinu] : {std::pair(&t.biztos, 0), std::pair(&t.valoszinu, 1)})
        for (const tevhit x : tevhit_latszik ? *lista : std::vector<tevhit>{}) {
          rekord y = rekord_kezd(kerdes);
          szoveg(y, "key", tevhit_kulcsa(x));
          szam(y, "probable", static_cast<std::uint32_t>(valoszinu));
          rekord_zar(y);
        }
      szam(q, "differences", static_cast<std::uint32_t>(b.elteresek));
      szam(q, "missing", static_cast<std::uint32_t>(b.hianyzo));
      szam(q, "extra", static_cast<std::uint32_t>(b.folosleges));
      szam(q, "counted", static_cast<std::uint32_t>(b.darabszam));
      szam(q, "columns", static_cast<std::uint32_t>(b.oszlop));
      szam(q, "moreMissing", static_cast<std::uint32_t>(b.tobbi_hianyzo));
      szam(q, "moreExtra", static_cast<std::uint32_t>(b.tobbi_folosleges));
      szam(q, "moreCounted", static_cast<std::uint32_t>(b.tobbi_darabszam));
      leletek_ir(q, b);
    }
    rekord_zar(q);
  } catch (const std::bad_alloc&) {
    kerdes.clear();
  }
}

// A part of the latest run (protocol.json's part): the console report, the
// output file, the run's record, the latest natjoin_kivonat's record or the
// answer to the latest question of the run's tables. Its bytes, and their
// number in `natjoin_resz_hossz`.
EMSCRIPTEN_KEEPALIVE const char* natjoin_resz(int melyik) { return resz(melyik).data(); }

EMSCRIPTEN_KEEPALIVE std::size_t natjoin_resz_hossz(int melyik) { return resz(melyik).size(); }

}  // extern "C"
