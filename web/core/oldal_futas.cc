// The page's run (oldal_futas.h says what it gathers).
#include "oldal_futas.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "bemenet.h"
#include "futas.h"
#include "hiba.h"
#include "jelentes.h"
#include "konzol.h"
#include "protokoll.h"
#include "tabla.h"

namespace {

// A table shows at most this many data rows on the page; the console report
// has them all.
constexpr int kMutatottSor = 1000;

void uzenetet_gyujt(oldal_futas& f, bool elutasitas, int sorszam, std::string_view s,
                    std::string fajl, uzenet mit) {
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  f.uzenetek.push_back({elutasitas, sorszam, std::string(s), std::move(fajl), std::move(mit)});
}

// Keeps each table that the report shows, read now (the run reuses it
// later), in the record of the steps.
struct lepes_rogzito : futas_figyelo {
  explicit lepes_rogzito(oldal_futas& f) : f(f) {}
  void lepest_lat(const lepes& l) override;
  oldal_futas& f;
};

void lepes_rogzito::lepest_lat(const lepes& l) {
  const tabla& t = *l.t;
  const bool joinolt = l.bal != nullptr;
  rekord r = rekord_kezd(f.lepesek);
  ++f.lepesszam;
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
  if (joinolt && !f.volt_join) {
    // The report is printed as the run goes: a table after its step is told.
    f.volt_join = true;
    f.joinok_kezdete = tartalom(konzol).size();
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
void rekordot_ir(oldal_futas& f) {
  f.rekord.clear();
  rekord r = rekord_kezd(f.rekord);
  rekordok(r, "messages", f.uzenetek.size());
  for (const jelzes& u : f.uzenetek) {
    rekord m = rekord_kezd(f.rekord);
    szam(m, "refusal", u.elutasitas ? 1 : 0);
    szam(m, "line", static_cast<std::uint32_t>(u.sorszam));
    szoveg(m, "text", u.szoveg);
    szoveg(m, "file", u.fajl);
    uzenetet_ir(m, u.mit);
    rekord_zar(m);
  }
  szam(r, "refusedJoin", static_cast<std::uint32_t>(f.elutasitott_join));
  szam(r, "reportJoinsAt",
       static_cast<std::uint32_t>(f.volt_join ? f.joinok_kezdete : tartalom(konzol).size()));
  rekordok(r, "steps", static_cast<std::size_t>(f.lepesszam));
  f.rekord += f.lepesek;
  rekord_zar(r);
}

}  // namespace

int oldalon_futtat(oldal_futas& f, std::string_view bajtok, const char* be_nev,
                   const char* ki_nev) {
  f = oldal_futas{};
  f.be_nev = be_nev;
  konzol = kimenet{};
  int kod = 0;
  try {
    f.szoveg = szoveget_betolt(bajtok);
    futas_beallitas b{f.be_nev};
    // A warning line, kept with the line of the input that it names.
    b.figyelmeztetesek_ide = [&f](int sorszam, const uzenet& mit, const std::string& s) {
      uzenetet_gyujt(f, false, sorszam, s, f.be_nev, mit);
    };
    // The record sees a step before the report prints it.
    lepes_rogzito rogzito(f);
    konzol_jelentes jelentes(f.be_nev, ki_nev, &f.outputfajl, false);
    lanc_megtarto megtarto(f.l);
    futtat(b, f.szoveg, {&rogzito, &jelentes, &megtarto});
  } catch (const hiba& h) {
    // The console program leaves no output file.
    f.outputfajl = kimenet{};
    uzenetet_gyujt(f, true, h.fajl.empty() || h.fajl == f.be_nev ? h.sorszam : 0,
                   hibasor(h, f.be_nev), hiba_fajlja(h, f.be_nev), h.mit);
    f.elutasitott_join = h.join;
    kod = h.kod;
  } catch (const std::bad_alloc&) {
    f.outputfajl = kimenet{};
    f.lepesek.clear();
    f.lepesszam = 0;
    kod = -1;
  }
  f.kod = kod;
  f.tablak = kod >= 0 && f.l.n > 0;
  if (f.tablak) f.m = magyarazo_kezd(f.l);
  try {
    rekordot_ir(f);
  } catch (const std::bad_alloc&) {
    f.rekord.clear();  // the page reads no record as a run with nothing to show
    kod = -1;
  }
  return kod;
}

bool tablai_vannak(const oldal_futas& f) { return f.tablak; }

bool sikeres_tablai(const oldal_futas& f) { return f.tablak && f.kod == 0; }

const lanc& lanca(const oldal_futas& f) { return f.l; }

magyarazo& magyarazoja(oldal_futas& f) { return f.m; }

bool joinja(const oldal_futas& f, int k) {
  return f.tablak && k >= 1 && k < f.l.n && (f.elutasitott_join == 0 || k < f.elutasitott_join);
}

void tablak_nelkul(oldal_futas& f) {
  f.szoveg = {};
  f.tablak = false;
  f.m = magyarazo{};
  f.l = lanc{};
}

std::string_view outputfajlja(const oldal_futas& f) { return tartalom(f.outputfajl); }

std::string_view rekordja(const oldal_futas& f) { return f.rekord; }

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
