#include "sqliro.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "bemenet.h"
#include "eredmeny.h"
#include "hiba.h"
#include "join.h"
#include "kisbetu.h"
#include "utf8.h"

namespace {

// PostgreSQL cuts a longer name short, so two names could become one.
constexpr std::size_t kMaxNevhossz = 63;

// An INSERT holds at most this many rows: a script of 9999 rows a relation
// stays a few statements that every database takes in its stride.
constexpr int kSorPerInsert = 500;

// What keeps a text out of an SQL script.
enum class szoveghiba { nincs, nul, nem_utf8 };

// What keeps `s` out of an SQL script: a NUL byte, or bytes that are not
// UTF-8 (whichever comes first).
szoveghiba szoveget_ellenoriz(std::string_view s) {
  const std::size_t nul = s.find('\0');
  if (nul == std::string_view::npos) return utf8_e(s) ? szoveghiba::nincs : szoveghiba::nem_utf8;
  return utf8_e(s.substr(0, nul)) ? szoveghiba::nul : szoveghiba::nem_utf8;
}

// Names compared as SQLite and DuckDB compare them: ASCII letters in either
// case are the same.
bool nevek_egyeznek(std::string_view a, std::string_view b) { return kisbetusen_egyenlo(a, b); }

// The relation that `t` is, from 0.
int relacio_szama(const sql_szkript& s, const tabla* t) {
  const auto i = std::find(s.relaciok.begin(), s.relaciok.end(), t);
  NJ_ELLENORIZ(i != s.relaciok.end());
  return static_cast<int>(i - s.relaciok.begin());
}

// --- what SQL text cannot hold ------------------------------------------------

// Refuses the script at line `sorszam` of the input.
[[noreturn]] void elutasit_sql(const sql_szkript& s, int sorszam, uzenet mit) {
  elutasit(kHibasInput, s.be_nev, sorszam, std::move(mit));
}


// What keeps a text out of the script, in words.
uzenet_ertek hibaszoveg(szoveghiba h) {
  return uzenetkent({h == szoveghiba::nul ? uzenet_fajta::sql_nul : uzenet_fajta::sql_nem_utf8, {}});
}

// Refuses what a table of the script cannot hold: a name or value that is not
// UTF-8 text, an attribute without a name, one too long for PostgreSQL, and
// two attributes of one relation with one name.
void ellenoriz(const sql_szkript& s) {
  const bool szoveg_jo =
      s.relaciok.empty() || szoveget_ellenoriz(tabla_szovege(*s.relaciok[0])) == szoveghiba::nincs;
  for (std::size_t j = 0; j < s.relaciok.size(); ++j) {
    const tabla* t = s.relaciok[j];
    const int fejsor = fejlec_sorszama(*t);
    const std::string& rnev = tabla_neve(*t);
    if (!szoveg_jo && szoveget_ellenoriz(rnev) != szoveghiba::nincs)
      elutasit_sql(s, fejsor,
                   {uzenet_fajta::sql_relacionev,
                    {szamkent(static_cast<long long>(j) + 1),
                     hibaszoveg(szoveget_ellenoriz(rnev))}});
    for (int k = 0; k < t->oszlop; ++k) {
      const std::string_view tarolt = ertek(*t, 0, k);
      if (!szoveg_jo && szoveget_ellenoriz(tarolt) != szoveghiba::nincs)
        elutasit_sql(s, fejsor,
                     {uzenet_fajta::sql_attributumnev,
                      {szovegkent(rnev), szamkent(k + 1), hibaszoveg(szoveget_ellenoriz(tarolt))}});
      const std::string_view nev = nev_es_tipus(*t, k).first;
      if (nev.empty())
        elutasit_sql(s, fejsor, {uzenet_fajta::sql_nincs_nev, {szovegkent(rnev), szamkent(k + 1)}});
      const std::string eredmenyben = ujratagol(tarolt);
      if (nev.size() > kMaxNevhossz || eredmenyben.size() > kMaxNevhossz)
        elutasit_sql(s, fejsor,
                     {uzenet_fajta::sql_hosszu_nev,
                      {szovegkent(rnev), szamkent(k + 1),
                       szovegkent(nev.size() > kMaxNevhossz ? std::string(nev) : eredmenyben),
                       szamkent(static_cast<long long>(kMaxNevhossz))}});
      for (int e = 0; e < k; ++e) {
        const std::string_view elozo = nev_es_tipus(*t, e).first;
        if (!nevek_egyeznek(elozo, nev)) continue;
        if (elozo == nev)
          elutasit_sql(s, fejsor,
                       {uzenet_fajta::sql_nev_ketszer, {szovegkent(rnev), szovegkent(std::string(nev))}});
        elutasit_sql(s, fejsor,
                     {uzenet_fajta::sql_nev_ketszer_kisbetu,
                      {szovegkent(rnev), szovegkent(std::string(elozo)), szovegkent(std::string(nev))}});
      }
    }
    if (szoveg_jo) continue;
    for (int r = 1; r < t->sor; ++r)
      for (int k = 0; k < t->oszlop; ++k) {
        const szoveghiba h = szoveget_ellenoriz(ertek(*t, r, k));
        if (h == szoveghiba::nincs) continue;
        elutasit_sql(s, adatsor_sorszama(*t, r),
                     {uzenet_fajta::sql_ertek,
                      {szovegkent(rnev), szamkent(r), szamkent(k + 1), hibaszoveg(h)}});
      }
  }
}

// --- where NATURAL JOIN parts ----------------------------------------------------

// Every place where joining on names alone would not be natjoin's join, once
// each: the attributes of two relations, and the final table's.
std::vector<elteres> elteresek(const sql_szkript& s, const tabla& vegso) {
  std::vector<elteres> ki;
  std::set<std::string> volt;
  auto felvesz = [&](elteres e) {
    const std::string kulcs = std::to_string(static_cast<int>(e.fajta)) + '\n' + e.a + '\n' + e.b;
    if (volt.insert(kulcs).second) ki.push_back(std::move(e));
  };
  const int n = static_cast<int>(s.relaciok.size());
  for (int jb = 1; jb < n; ++jb) {
    const tabla& b = *s.relaciok[jb];
    for (int ja = 0; ja < jb; ++ja) {
      const tabla& a = *s.relaciok[ja];
      for (int ka = 0; ka < a.oszlop; ++ka)
        for (int kb = 0; kb < b.oszlop; ++kb) {
          const bool tarolt = ertek(a, 0, ka) == ertek(b, 0, kb);
          const std::string_view na = nev_es_tipus(a, ka).first;
          const std::string_view nb = nev_es_tipus(b, kb).first;
          const bool nev = nevek_egyeznek(na, nb);
          if (tarolt == nev) continue;
          const elteres_fajta f = tarolt   ? elteres_fajta::mas_iras
                                  : na == nb ? elteres_fajta::ket_tipus
                                             : elteres_fajta::kisbetu;
          felvesz({f, irva(a, ka), tabla_neve(a), irva(b, kb), tabla_neve(b)});
        }
    }
  }
  for (int k = 0; k < vegso.oszlop; ++k)
    for (int e = 0; e < k; ++e)
      if (ertek(vegso, 0, e) == ertek(vegso, 0, k)) {
        const auto [t, o] = oszlop_forrasa(vegso, k);
        felvesz({elteres_fajta::ketszer, irva(*t, o), tabla_neve(*t), irva(*t, o), ""});
      }
  return ki;
}

// --- writing -------------------------------------------------------------------

// An identifier in double quotes, its quotes doubled.
void azonositot_ir(kimenet& ki, std::string_view nev) { idezve_ir(ki, nev, '"'); }

// The tables' names: each relation's own, cut to leave room for " row" in
// its row column's name, and made apart from the names before it (SQLite and
// DuckDB take letters in either case for one).
std::vector<std::string> tablanevek(const sql_szkript& s) {
  constexpr std::size_t kMax = kMaxNevhossz - 4;
  std::vector<std::string> nevek;
  // `n` cut to at most `max` bytes, not inside a character.
  auto vagott = [](const std::string& n, std::size_t max) {
    if (n.size() <= max) return n;
    std::size_t h = max;
    while (h > 0 && (static_cast<unsigned char>(n[h]) & 0xC0) == 0x80) --h;
    return n.substr(0, h);
  };
  auto foglalt = [&](const std::string& n) {
    return std::any_of(nevek.begin(), nevek.end(),
                       [&](const std::string& m) { return nevek_egyeznek(m, n); });
  };
  for (std::size_t j = 0; j < s.relaciok.size(); ++j) {
    const std::string& sajat = tabla_neve(*s.relaciok[j]);
    const std::string alap = sajat.empty() ? "relacio" : sajat;
    std::string nev = vagott(alap, kMax);
    for (std::string utotag = "_" + std::to_string(j + 1); nev.empty() || foglalt(nev);
         utotag += "_")
      nev = vagott(alap, kMax - std::min(kMax, utotag.size())) + utotag;
    nevek.push_back(nev);
  }
  return nevek;
}

// The name of the column that holds a row's place in the table `nev`.
std::string sorszam_oszlop(const std::string& nev) { return nev + " row"; }

// A column of the table `tabla_nev` as a query names it: with its table, or,
// with `minositve` false, alone (as NATURAL JOIN's merged columns are named).
void oszlopot_ir(kimenet& ki, const std::string& tabla_nev, std::string_view oszlop,
                 bool minositve = true) {
  if (minositve) {
    azonositot_ir(ki, tabla_nev);
    ir(ki, ".");
  }
  azonositot_ir(ki, oszlop);
}

// The SELECT list: the final table's columns, each from the relation it
// comes from, named as the result block names it.
void oszloplistat_ir(kimenet& ki, const sql_szkript& s, const tabla& vegso,
                     const std::vector<std::string>& nevek, bool minositve) {
  for (int k = 0; k < vegso.oszlop; ++k) {
    const auto [t, o] = oszlop_forrasa(vegso, k);
    if (k > 0) ir(ki, ", ");
    oszlopot_ir(ki, nevek[static_cast<std::size_t>(relacio_szama(s, t))],
                nev_es_tipus(*t, o).first, minositve);
    ir(ki, " AS ");
    azonositot_ir(ki, ujratagol(ertek(vegso, 0, k)));
  }
}

// The rows in natjoin's order: by the place of their row in each relation.
void sorrendet_ir(kimenet& ki, const std::vector<std::string>& nevek, bool minositve) {
  for (std::size_t j = 0; j < nevek.size(); ++j) {
    if (j > 0) ir(ki, ", ");
    oszlopot_ir(ki, nevek[j], sorszam_oszlop(nevek[j]), minositve);
  }
  ir(ki, ";\n");
}

// Writes the table of relation `t` and its rows; `aposztrof` tells whether
// the input text holds an apostrophe at all.
void tablat_ir(kimenet& ki, const tabla& t, const std::string& nev, bool aposztrof) {
  ir(ki, "CREATE TABLE ");
  azonositot_ir(ki, nev);
  ir(ki, " (");
  azonositot_ir(ki, sorszam_oszlop(nev));
  ir(ki, " INTEGER NOT NULL");
  for (int k = 0; k < t.oszlop; ++k) {
    ir(ki, ", ");
    azonositot_ir(ki, nev_es_tipus(t, k).first);
    ir(ki, " TEXT");
  }
  ir(ki, ");\n");
  if (t.sor <= 1) return;
  // Each row is written in room made for it as it goes, its values straight
  // from the text: a relation of 9999 rows of 25 values in about 40
  // instructions a value, where a value at a time through `ir` took three
  // times as many. An apostrophe is looked for only when the text holds one.
  NJ_ELLENORIZ(forrasszam(t) == 1);
  sorolvaso o = sorolvaso_kezd(t);
  const sornezet ertekek = nezet(o);
  for (int r = 1; r < t.sor; ++r) {
    if ((r - 1) % kSorPerInsert == 0) {
      ir(ki, "INSERT INTO ");
      azonositot_ir(ki, nev);
      ir(ki, " VALUES\n");
    }
    sorra_all(o, t, r);
    const std::uint32_t* const sor = egy_forras_sora(ertekek);
    irohely h = helyet(ki, 16);
    bajtot_ir(h, '(');
    h.p = std::to_chars(h.p, h.vege, r).ptr;
    for (int k = 0; k < t.oszlop; ++k) {
      const std::string_view v = egy_forras_erteke(ertekek, sor, k);
      helyet_biztosit(ki, h, 2 * v.size() + 8);
      szoveget_ir(h, ", '");
      if (!aposztrof) {
        szoveget_ir(h, v);
      } else {
        for (const char c : v) {
          bajtot_ir(h, c);
          if (c == '\'') bajtot_ir(h, c);
        }
      }
      bajtot_ir(h, '\'');
    }
    helyet_biztosit(ki, h, 4);
    szoveget_ir(h, r == t.sor - 1 || r % kSorPerInsert == 0 ? ");\n" : "),\n");
    rogzit(ki, h);
  }
}

// The line of the comment that says one place where NATURAL JOIN parts.
std::string elteres_sora(const elteres& e) {
  switch (e.fajta) {
    case elteres_fajta::ket_tipus:
      return e.a + " (" + e.relacio_a + ") es " + e.b + " (" + e.relacio_b +
             "): egy nev ket tipussal; a natjoin nem kapcsolja ossze oket, a NATURAL JOIN igen";
    case elteres_fajta::mas_iras:
      return e.a + " (" + e.relacio_a + ") es " + e.b + " (" + e.relacio_b +
             "): egy attributum kulonbozo tagolassal; a natjoin osszekapcsolja oket, a NATURAL "
             "JOIN nem";
    case elteres_fajta::kisbetu:
      return e.a + " (" + e.relacio_a + ") es " + e.b + " (" + e.relacio_b +
             "): a nevek csak kis- es nagybetuben ternek el; a natjoin es a PostgreSQL nem "
             "kapcsolja ossze oket, az SQLite es a DuckDB igen";
    case elteres_fajta::ketszer:
      return e.a + ": a natjoin eredmenyeben ketszer all (a fejlecek nem a nevek novekvo "
                   "sorrendjeben allnak), a NATURAL JOIN eredmenyeben egyszer";
  }
  return "";
}

// The comment before the SELECT: the same query with NATURAL JOIN (CROSS
// JOIN where a join has no common attribute), or where NATURAL JOIN parts.
void osszevetest_ir(kimenet& ki, const sql_szkript& s, const tabla& vegso,
                    const std::vector<std::string>& nevek) {
  if (!s.elteresek.empty()) {
    ir(ki, "-- NATURAL JOIN-nal mas lenne az eredmeny:\n");
    for (const elteres& e : s.elteresek) {
      ir(ki, "-- - ");
      ir(ki, elteres_sora(e));
      ir(ki, "\n");
    }
    return;
  }
  ir(ki, "-- Ugyanez NATURAL JOIN-nal:\n--   SELECT ");
  oszloplistat_ir(ki, s, vegso, nevek, false);
  ir(ki, "\n--   FROM ");
  azonositot_ir(ki, nevek[0]);
  for (std::size_t j = 1; j < nevek.size(); ++j) {
    ir(ki, s.parok[j - 1].empty() ? " CROSS JOIN " : " NATURAL JOIN ");
    azonositot_ir(ki, nevek[j]);
  }
  ir(ki, "\n--   ORDER BY ");
  sorrendet_ir(ki, nevek, false);
}

void selectet_ir(kimenet& ki, const sql_szkript& s, const tabla& vegso,
                 const std::vector<std::string>& nevek) {
  ir(ki, "SELECT ");
  oszloplistat_ir(ki, s, vegso, nevek, true);
  ir(ki, "\nFROM ");
  azonositot_ir(ki, nevek[0]);
  for (std::size_t j = 1; j < nevek.size(); ++j) {
    const auto& parok = s.parok[j - 1];
    ir(ki, parok.empty() ? "\nCROSS JOIN " : "\nJOIN ");
    azonositot_ir(ki, nevek[j]);
    for (std::size_t p = 0; p < parok.size(); ++p) {
      ir(ki, p == 0 ? " ON " : " AND ");
      const auto [bal, jobb] = parok[p];
      oszlopot_ir(ki, nevek[static_cast<std::size_t>(bal.relacio)],
                  nev_es_tipus(*s.relaciok[bal.relacio], bal.oszlop).first);
      ir(ki, " = ");
      oszlopot_ir(ki, nevek[static_cast<std::size_t>(jobb.relacio)],
                  nev_es_tipus(*s.relaciok[jobb.relacio], jobb.oszlop).first);
    }
  }
  ir(ki, "\nORDER BY ");
  sorrendet_ir(ki, nevek, true);
}

void szkriptet_ir(sql_szkript& s, const tabla& vegso) {
  ellenoriz(s);
  s.elteresek = elteresek(s, vegso);
  const std::vector<std::string> nevek = tablanevek(s);
  kimenet& ki = s.cel();
  ir(ki,
     "-- natjoin: a join SQL-ben (sqlite3, psql, DuckDB). Minden ertek szoveg (TEXT), es a\n"
     "-- join bajtrol bajtra hasonlit, mint a natjoin; a \"... row\" oszlop a sor helye a\n"
     "-- relacioban, abbol jon az eredmeny sorrendje.\n");
  const bool aposztrof =
      tabla_szovege(vegso).find('\'') != std::string_view::npos;  // one text for all tables
  for (std::size_t j = 0; j < s.relaciok.size(); ++j)
    tablat_ir(ki, *s.relaciok[j], nevek[j], aposztrof);
  osszevetest_ir(ki, s, vegso, nevek);
  selectet_ir(ki, s, vegso, nevek);
}

}  // namespace

void sql_lepes(void* adat, const lepes& l) {
  sql_szkript& s = *static_cast<sql_szkript*>(adat);
  if (l.vegso) return szkriptet_ir(s, *l.t);
  if (l.bal == nullptr) {
    s.relaciok.push_back(l.t);
    return;
  }
  // The pairs of this join, as columns of the loaded relations.
  const int n = kozosatr(*l.bal, *l.jobb);
  std::vector<std::pair<relacio_oszlopa, relacio_oszlopa>> parok;
  const int jobb = relacio_szama(s, l.jobb);
  for (int p = 0; p < n; ++p) {
    const auto [t, o] = oszlop_forrasa(*l.bal, kozos1[static_cast<std::size_t>(p)]);
    parok.push_back({{relacio_szama(s, t), o}, {jobb, kozos2[static_cast<std::size_t>(p)]}});
  }
  s.parok.push_back(std::move(parok));
}
