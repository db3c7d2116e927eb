#include "sqliro.h"

#include <algorithm>
#include <charconv>
#include <optional>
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

// A table's name leaves room for " row" in its row column's name.
constexpr std::size_t kMaxTablanev = kMaxNevhossz - 4;

// An INSERT holds at most this many rows: a script of 9999 rows a relation
// stays a few statements that every database takes in its stride.
constexpr int kSorPerInsert = 500;

// Room kept in a statement for all but its values: its words, a table's and
// a column's quoted names, a row's number.
constexpr std::size_t kUtasitasFeje = 1024;
static_assert(kSqlUtasitas >= 4 * kUtasitasFeje, "a statement holds a piece of a value");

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
bool nevek_egyeznek(std::string_view a, std::string_view b) { return ascii_kisbetusen_egyenlo(a, b); }

// The relation that `t` is, from 0.
int relacio_szama(const sql_szkript& s, const tabla* t) {
  const auto i = std::find(s.relaciok.begin(), s.relaciok.end(), t);
  NJ_ELLENORIZ(i != s.relaciok.end());
  return static_cast<int>(i - s.relaciok.begin());
}

// The bytes of the values of a loaded relation's row whose offsets are
// `sor`: each value ends one byte before the next starts, so they add up
// from the first offset and the last.
std::size_t sor_bajtjai(const tabla& t, const std::uint32_t* sor) {
  return sor[t.oszlop] - sor[0] - static_cast<std::size_t>(t.oszlop);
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

// Refuses a row of the final table whose values are more than SQLite's
// largest row, at the line of its first input row: each input row fits, but
// the SELECT's row joins several. Where no row of as many values as the
// table has columns can be, each as long as the whole text, none is looked
// for.
void eredmenysorokat_ellenoriz(const sql_szkript& s, const tabla& vegso) {
  const std::size_t szoveg = tabla_szovege(vegso).size();
  if (forrasszam(vegso) < 2 || szoveg * static_cast<std::size_t>(vegso.oszlop) <= kSqlSor) return;
  sorolvaso o = sorolvaso_kezd(vegso);
  for (int r = 1; r < vegso.sor; ++r) {
    sorra_all(o, vegso, r);
    std::size_t bajtok = 0;
    for (int k = 0; k < vegso.oszlop; ++k) bajtok += ertek(o, k).size();
    if (bajtok > kSqlSor)
      elutasit_sql(s, adatsor_sorszama(*forrasa(vegso, 0), forras_sora(vegso, r, 0)),
                   {uzenet_fajta::sql_hosszu_eredmenysor,
                    {szamkent(r), szamkent(static_cast<long long>(bajtok)),
                     szamkent(static_cast<long long>(kSqlSor))}});
  }
}

// Refuses what no SQL text can hold, a name or value that is not UTF-8 text
// or holds a NUL byte, and what no database's table can hold: a row whose
// values are more than SQLite's largest row.
void ellenoriz(const sql_szkript& s) {
  if (s.relaciok.empty()) return;
  const std::string_view szoveg = tabla_szovege(*s.relaciok[0]);
  const bool szoveg_jo = szoveget_ellenoriz(szoveg) == szoveghiba::nincs;
  // A row longer than the whole text can be is not looked for.
  const bool hosszu_sor_lehet = szoveg.size() > kSqlSor;
  if (szoveg_jo && !hosszu_sor_lehet) return;
  for (std::size_t j = 0; j < s.relaciok.size(); ++j) {
    const tabla* t = s.relaciok[j];
    const int fejsor = fejlec_sorszama(*t);
    const std::string& rnev = tabla_neve(*t);
    if (!szoveg_jo && szoveget_ellenoriz(rnev) != szoveghiba::nincs)
      elutasit_sql(s, fejsor,
                   {uzenet_fajta::sql_relacionev,
                    {szamkent(static_cast<long long>(j) + 1),
                     hibaszoveg(szoveget_ellenoriz(rnev))}});
    for (int k = 0; k < t->oszlop && !szoveg_jo; ++k) {
      const std::string_view tarolt = ertek(*t, 0, k);
      if (szoveget_ellenoriz(tarolt) != szoveghiba::nincs)
        elutasit_sql(s, fejsor,
                     {uzenet_fajta::sql_attributumnev,
                      {szovegkent(rnev), szamkent(k + 1), hibaszoveg(szoveget_ellenoriz(tarolt))}});
    }
    if (t->sor <= 1) continue;
    sorolvaso o = sorolvaso_kezd(*t);
    const sornezet ertekek = nezet(o);
    for (int r = 1; r < t->sor; ++r) {
      sorra_all(o, *t, r);
      const std::size_t bajtok = sor_bajtjai(*t, egy_forras_sora(ertekek));
      if (bajtok > kSqlSor)
        elutasit_sql(s, adatsor_sorszama(*t, r),
                     {uzenet_fajta::sql_hosszu_sor,
                      {szovegkent(rnev), szamkent(r), szamkent(static_cast<long long>(bajtok)),
                       szamkent(static_cast<long long>(kSqlSor))}});
      for (int k = 0; k < t->oszlop && !szoveg_jo; ++k) {
        const szoveghiba h = szoveget_ellenoriz(ertek(*t, r, k));
        if (h == szoveghiba::nincs) continue;
        elutasit_sql(s, adatsor_sorszama(*t, r),
                     {uzenet_fajta::sql_ertek,
                      {szovegkent(rnev), szamkent(r), szamkent(k + 1), hibaszoveg(h)}});
      }
    }
  }
}

// --- the names of the tables and columns -------------------------------------------

// Why the script names a table or a column otherwise than the input names
// its relation or attribute.
enum class atnevezes_oka {
  masik_blokk,     // a table of that name (in any letter case) comes before it
  nevtelen,        // the relation or the attribute has no name
  sqlite_nev,      // it starts with sqlite_, in any letter case: SQLite keeps such names
  pg_nev,          // it starts with pg_: PostgreSQL's catalog holds such tables
  rendszeroszlop,  // a PostgreSQL system column's name
  rejtett_oszlop,  // rowid, in any letter case: DuckDB's hidden column
  hosszu,          // longer than PostgreSQL keeps
  foglalt_nev      // a column of that name (in any letter case, or in its
                   // first 63 bytes) comes before it in the table
};

struct atnevezes {
  int relacio;  // from 0
  int oszlop;   // the attribute, from 0; -1: the relation's table
  atnevezes_oka ok;
  std::string uj;      // the script's name
  std::string elotte;  // for masik_blokk and foglalt_nev: what comes before it, as written
};

// The script's names: each relation's table, each attribute's column, each
// result column's, and where they are not the input's, why.
struct sql_nevek {
  std::vector<std::string> tablak;
  std::vector<std::vector<std::string>> oszlopok;
  std::vector<std::string> eredmeny;
  std::vector<atnevezes> atnevezesek;
  std::vector<int> nevtelen_eredmeny;  // result columns without a name, from 0
  std::vector<int> hosszu_eredmeny;    // result columns whose name PostgreSQL cuts
};

// `n` cut to at most `max` bytes, not inside a character.
std::string vagott(std::string_view n, std::size_t max) {
  if (n.size() <= max) return std::string(n);
  std::size_t h = max;
  while (h > 0 && (static_cast<unsigned char>(n[h]) & 0xC0) == 0x80) --h;
  return std::string(n.substr(0, h));
}

// Whether SQLite keeps the name `n` for itself: sqlite_ in any letter case.
bool sqlite_neve(std::string_view n) { return n.size() >= 7 && nevek_egyeznek(n.substr(0, 7), "sqlite_"); }

// Whether `n` is the name of a column that every PostgreSQL table has, or of
// DuckDB's hidden one, which NATURAL JOIN would join on.
bool pg_rendszeroszlop(std::string_view n) {
  for (const std::string_view r : {"tableoid", "xmin", "cmin", "xmax", "cmax", "ctid"})
    if (n == r) return true;
  return false;
}
bool duckdb_rejtett(std::string_view n) { return nevek_egyeznek(n, "rowid"); }

// `alap` cut to make room for a suffix, `_` and `szam`, with more `_` until
// `foglalt` lets it be: a name of its own within `max` bytes.
template <typename F>
std::string sajat_nev(std::string_view alap, std::size_t max, int szam, F foglalt) {
  for (std::string utotag = "_" + std::to_string(szam);; utotag += "_") {
    std::string nev = vagott(alap, max - std::min(max, utotag.size())) + utotag;
    if (!foglalt(nev)) return nev;
  }
}

// The tables' names: each relation's own, cut to leave room for " row" in
// its row column's name, but where a database would not take it as the
// script means it, or a table of the name (SQLite and DuckDB take letters in
// either case for one) comes before it.
void tablakat_nevez(const sql_szkript& s, sql_nevek& n) {
  for (std::size_t j = 0; j < s.relaciok.size(); ++j) {
    const std::string& sajat = tabla_neve(*s.relaciok[j]);
    std::string alap = sajat;
    std::optional<atnevezes_oka> ok;
    if (sajat.empty()) {
      ok = atnevezes_oka::nevtelen;
      alap = "relacio";
    } else if (sqlite_neve(sajat) || sajat.starts_with("pg_")) {
      ok = sqlite_neve(sajat) ? atnevezes_oka::sqlite_nev : atnevezes_oka::pg_nev;
      alap = "relacio_" + sajat;
    } else if (sajat.size() > kMaxTablanev) {
      ok = atnevezes_oka::hosszu;
    }
    const auto elozo = [&](const std::string& nev) {
      return std::find_if(n.tablak.begin(), n.tablak.end(),
                          [&](const std::string& m) { return nevek_egyeznek(m, nev); });
    };
    std::string nev = vagott(alap, kMaxTablanev);
    std::string elotte;
    if (const auto e = elozo(nev); e != n.tablak.end()) {
      ok = atnevezes_oka::masik_blokk;
      elotte = tabla_neve(*s.relaciok[static_cast<std::size_t>(e - n.tablak.begin())]);
      nev = sajat_nev(alap, kMaxTablanev, static_cast<int>(j) + 1,
                      [&](const std::string& m) { return elozo(m) != n.tablak.end(); });
    }
    if (ok) n.atnevezesek.push_back({static_cast<int>(j), -1, *ok, nev, elotte});
    n.tablak.push_back(nev);
  }
}

// The columns' names: each attribute's name, but where a database reserves
// or hides it (then followed by `_`), where PostgreSQL would cut it (then cut
// at 63 bytes), where it has none ("attributum"), each the same in every
// relation, so that NATURAL JOIN still joins them; and where a column of the
// name comes before it in the table (in either letter case, or alike in the
// 63 bytes that PostgreSQL keeps), or of the name it would be given, with
// its place after it.
void oszlopokat_nevez(const sql_szkript& s, sql_nevek& n) {
  for (std::size_t j = 0; j < s.relaciok.size(); ++j) {
    const tabla& t = *s.relaciok[j];
    std::vector<std::string> oszlopok;
    const auto elozo = [&](std::string_view nev) {
      const std::string vagva = vagott(nev, kMaxNevhossz);
      return std::find_if(oszlopok.begin(), oszlopok.end(),
                          [&](const std::string& m) { return nevek_egyeznek(m, vagva); });
    };
    for (int k = 0; k < t.oszlop; ++k) {
      const std::string_view nev = nev_es_tipus(t, k).first;
      std::string uj(nev);
      std::optional<atnevezes_oka> ok;
      if (nev.empty()) {
        ok = atnevezes_oka::nevtelen;
        uj = "attributum";
      } else if (pg_rendszeroszlop(nev) || duckdb_rejtett(nev)) {
        ok = pg_rendszeroszlop(nev) ? atnevezes_oka::rendszeroszlop : atnevezes_oka::rejtett_oszlop;
        uj += "_";
      } else if (nev.size() > kMaxNevhossz) {
        ok = atnevezes_oka::hosszu;
        uj = vagott(nev, kMaxNevhossz);
      }
      std::string elotte;
      if (const auto e = elozo(uj); e != oszlopok.end()) {
        if (!ok) ok = atnevezes_oka::foglalt_nev;
        elotte = irva(t, static_cast<int>(e - oszlopok.begin()));
        uj = sajat_nev(uj, kMaxNevhossz, k + 1, [&](const std::string& m) { return elozo(m) != oszlopok.end(); });
      }
      if (ok) n.atnevezesek.push_back({static_cast<int>(j), k, *ok, uj, elotte});
      oszlopok.push_back(std::move(uj));
    }
    n.oszlopok.push_back(std::move(oszlopok));
  }
}

// The result's columns as the SELECT names them: as the result block does,
// but a column without a name, which PostgreSQL and DuckDB cannot show, is
// named as its table's column is.
void eredmenyt_nevez(const sql_szkript& s, const tabla& vegso, sql_nevek& n) {
  for (int k = 0; k < vegso.oszlop; ++k) {
    std::string nev = ujratagol(ertek(vegso, 0, k));
    if (nev.empty()) {
      const auto [t, o] = oszlop_forrasa(vegso, k);
      nev = n.oszlopok[static_cast<std::size_t>(relacio_szama(s, t))][static_cast<std::size_t>(o)];
      n.nevtelen_eredmeny.push_back(k);
    } else if (nev.size() > kMaxNevhossz) {
      n.hosszu_eredmeny.push_back(k);
    }
    n.eredmeny.push_back(std::move(nev));
  }
}

sql_nevek neveket_ad(const sql_szkript& s, const tabla& vegso) {
  sql_nevek n;
  tablakat_nevez(s, n);
  oszlopokat_nevez(s, n);
  eredmenyt_nevez(s, vegso, n);
  return n;
}

// --- where NATURAL JOIN parts ----------------------------------------------------

// Every place where joining on the script's column names alone would not be
// natjoin's join in one of the databases, once each: the attributes of two
// relations, and the final table's.
std::vector<elteres> elteresek(const sql_szkript& s, const tabla& vegso, const sql_nevek& nevek) {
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
          const std::string& sa = nevek.oszlopok[static_cast<std::size_t>(ja)][static_cast<std::size_t>(ka)];
          const std::string& sb = nevek.oszlopok[static_cast<std::size_t>(jb)][static_cast<std::size_t>(kb)];
          // PostgreSQL joins columns of one name; SQLite and DuckDB also
          // those that differ in letter case.
          const bool pg = sa == sb;
          const bool tobbi = nevek_egyeznek(sa, sb);
          if (tarolt == pg && tarolt == tobbi) continue;
          const bool irva_egy = nev_es_tipus(a, ka).first == nev_es_tipus(b, kb).first;
          elteres_fajta f = elteres_fajta::kisbetu;
          if (tarolt) f = irva_egy ? elteres_fajta::kulon_oszlop : elteres_fajta::mas_iras;
          else if (pg) f = irva_egy ? elteres_fajta::ket_tipus : elteres_fajta::egy_oszlop;
          felvesz({f, irva(a, ka), tabla_neve(a), irva(b, kb), tabla_neve(b)});
        }
    }
  }
  for (int k = 0; k < vegso.oszlop; ++k)
    for (int e = 0; e < k; ++e)
      if (ertek(vegso, 0, e) == ertek(vegso, 0, k)) {
        const auto [t, o] = oszlop_forrasa(vegso, k);
        felvesz({elteres_fajta::ketszer_marad, irva(*t, o), tabla_neve(*t), irva(*t, o), ""});
      }
  return ki;
}

// --- writing -------------------------------------------------------------------

// An identifier in double quotes, its quotes doubled.
void azonositot_ir(kimenet& ki, std::string_view nev) { idezve_ir(ki, nev, '"'); }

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

// The column of relation j's attribute k.
const std::string& oszlopnev(const sql_nevek& n, int j, int k) {
  return n.oszlopok[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
}

// The SELECT list: the final table's columns, each from the relation it
// comes from, named as the result block names it.
void oszloplistat_ir(kimenet& ki, const sql_szkript& s, const tabla& vegso, const sql_nevek& nevek,
                     bool minositve) {
  for (int k = 0; k < vegso.oszlop; ++k) {
    const auto [t, o] = oszlop_forrasa(vegso, k);
    if (k > 0) ir(ki, ", ");
    const int j = relacio_szama(s, t);
    oszlopot_ir(ki, nevek.tablak[static_cast<std::size_t>(j)], oszlopnev(nevek, j, o), minositve);
    ir(ki, " AS ");
    azonositot_ir(ki, nevek.eredmeny[static_cast<std::size_t>(k)]);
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

// A literal of a value that holds a backslash: the value with each
// backslash doubled, and the pairs made one again by the database. Under
// PostgreSQL's standard_conforming_strings = off a backslash in a literal
// starts an escape, so a value ending in one would end its literal
// elsewhere and let the values after it be read as SQL; written so, a
// literal means the same under either setting: `'\\'` is one backslash
// or two, and its first is one.
constexpr std::string_view kVisszaperEleje = "replace('";
constexpr std::string_view kVisszaperVege = "', '\\\\', substr('\\\\', 1, 1))";
constexpr std::size_t kVisszaperKeret = kVisszaperEleje.size() + kVisszaperVege.size();

bool visszaperes(std::string_view v) { return v.find('\\') != std::string_view::npos; }

// The bytes of `v` as a literal: each apostrophe and each backslash
// doubled, and the frame of a value with a backslash.
std::size_t literal_hossza(std::string_view v) {
  const auto ketszer = std::count_if(v.begin(), v.end(), [](char c) { return c == '\'' || c == '\\'; });
  return v.size() + static_cast<std::size_t>(ketszer) + 2 + (visszaperes(v) ? kVisszaperKeret : 0);
}

// Writes `v` as a literal into room made for it (literal_hossza(v) bytes).
void literalt_ir(irohely& h, std::string_view v, bool aposztrof, bool visszaper) {
  visszaper = visszaper && visszaperes(v);
  if (visszaper) szoveget_ir(h, kVisszaperEleje);
  else bajtot_ir(h, '\'');
  if (!aposztrof && !visszaper) {
    szoveget_ir(h, v);
  } else {
    for (const char c : v) {
      bajtot_ir(h, c);
      if (c == '\'' || (visszaper && c == '\\')) bajtot_ir(h, c);
    }
  }
  if (visszaper) szoveget_ir(h, kVisszaperVege);
  else bajtot_ir(h, '\'');
}

void literalt_ir(kimenet& ki, std::string_view v) {
  irohely h = helyet(ki, literal_hossza(v));
  literalt_ir(h, v, true, true);
  rogzit(ki, h);
}

// A row whose values do not fit in one statement: an INSERT of the values
// that fit, the others empty, then each of those appended a piece at a time
// (cut between characters), so that no statement is longer than
// kSqlUtasitas. The text is UTF-8 (`ellenoriz`).
void hosszu_sort_ir(kimenet& ki, const tabla& t, const std::string& nev,
                    const std::vector<std::string>& oszlopok, const sornezet& ertekek,
                    const std::uint32_t* sor, int r) {
  ir(ki, "INSERT INTO ");
  azonositot_ir(ki, nev);
  ir(ki, " VALUES (");
  ir(ki, std::to_string(r));
  std::size_t hossz = kUtasitasFeje;
  std::vector<int> darabokban;
  for (int k = 0; k < t.oszlop; ++k) {
    const std::string_view v = egy_forras_erteke(ertekek, sor, k);
    const std::size_t lit = literal_hossza(v) + 2;
    ir(ki, ", ");
    if (hossz + lit <= kSqlUtasitas) {
      literalt_ir(ki, v);
      hossz += lit;
    } else {
      ir(ki, "''");
      darabokban.push_back(k);
    }
  }
  ir(ki, ");\n");
  const std::string sorszam = std::to_string(r);
  for (const int k : darabokban) {
    std::string_view v = egy_forras_erteke(ertekek, sor, k);
    while (!v.empty()) {
      // As many bytes as the statement's room holds as a literal.
      std::size_t vege = 0;
      for (std::size_t lit = kVisszaperKeret; vege < v.size(); ++vege) {
        lit += v[vege] == '\'' || v[vege] == '\\' ? 2 : 1;
        if (lit > kSqlUtasitas - kUtasitasFeje) break;
      }
      while (vege < v.size() && vege > 0 && (static_cast<unsigned char>(v[vege]) & 0xC0) == 0x80) --vege;
      NJ_ELLENORIZ(vege > 0);
      const std::string& oszlop = oszlopok[static_cast<std::size_t>(k)];
      ir(ki, "UPDATE ");
      azonositot_ir(ki, nev);
      ir(ki, " SET ");
      azonositot_ir(ki, oszlop);
      ir(ki, " = ");
      azonositot_ir(ki, oszlop);
      // A literal of its own SELECT: DuckDB's time for one that stands in
      // the SET's expression grows with the square of its apostrophes.
      ir(ki, " || (SELECT ");
      literalt_ir(ki, v.substr(0, vege));
      ir(ki, " AS natjoin_darab) WHERE ");
      azonositot_ir(ki, sorszam_oszlop(nev));
      ir(ki, " = ");
      ir(ki, sorszam);
      ir(ki, ";\n");
      v.remove_prefix(vege);
    }
  }
}

// Writes the table of relation `t`, a temporary one of the name `nev` and
// the columns `oszlopok`, and its rows; `aposztrof` and `visszaper` tell
// whether the input text holds an apostrophe or a backslash at all.
void tablat_ir(kimenet& ki, const tabla& t, const std::string& nev,
               const std::vector<std::string>& oszlopok, bool aposztrof, bool visszaper) {
  ir(ki, "CREATE TEMP TABLE ");
  azonositot_ir(ki, nev);
  ir(ki, " (");
  azonositot_ir(ki, sorszam_oszlop(nev));
  ir(ki, " INTEGER NOT NULL");
  for (int k = 0; k < t.oszlop; ++k) {
    ir(ki, ", ");
    azonositot_ir(ki, oszlopok[static_cast<std::size_t>(k)]);
    ir(ki, " TEXT");
  }
  ir(ki, ");\n");
  if (t.sor <= 1) return;
  // Each row is written in room made for it as it goes, its values straight
  // from the text: a relation of 9999 rows of 25 values in about 40
  // instructions a value, where a value at a time through `ir` took three
  // times as many. An apostrophe is looked for only when the text holds one.
  // A row's literal is at most `legfeljebb` bytes, known from its offsets
  // before it is written: an INSERT ends before a row that would take it
  // past kSqlUtasitas, and a row that alone would goes in in pieces.
  NJ_ELLENORIZ(forrasszam(t) == 1);
  constexpr std::size_t kSorhely = kSqlUtasitas - kUtasitasFeje;
  sorolvaso o = sorolvaso_kezd(t);
  const sornezet ertekek = nezet(o);
  int sorai = 0;             // rows of the INSERT in hand, 0 when none is
  std::size_t bajtjai = 0;   // and their literals' bytes at most
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    const std::uint32_t* const sor = egy_forras_sora(ertekek);
    const std::size_t legfeljebb =
        16 + (4 + (visszaper ? kVisszaperKeret : 0)) * static_cast<std::size_t>(t.oszlop) +
        (aposztrof || visszaper ? 2 : 1) * sor_bajtjai(t, sor);
    if (sorai > 0 && (sorai == kSorPerInsert || bajtjai + legfeljebb > kSorhely)) {
      ir(ki, ";\n");
      sorai = 0;
      bajtjai = 0;
    }
    if (legfeljebb > kSorhely) {
      hosszu_sort_ir(ki, t, nev, oszlopok, ertekek, sor, r);
      continue;
    }
    if (sorai == 0) {
      ir(ki, "INSERT INTO ");
      azonositot_ir(ki, nev);
      ir(ki, " VALUES\n");
    }
    irohely h = helyet(ki, 24);
    if (sorai > 0) szoveget_ir(h, ",\n");
    bajtot_ir(h, '(');
    h.p = std::to_chars(h.p, h.vege, r).ptr;
    // A text without a backslash has its values written inline: a call a
    // value cost wide's script a third more.
    if (visszaper) {
      for (int k = 0; k < t.oszlop; ++k) {
        const std::string_view v = egy_forras_erteke(ertekek, sor, k);
        helyet_biztosit(ki, h, 2 * v.size() + kVisszaperKeret + 8);
        szoveget_ir(h, ", ");
        literalt_ir(h, v, aposztrof, visszaper);
      }
    }
    for (int k = 0; k < t.oszlop && !visszaper; ++k) {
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
    helyet_biztosit(ki, h, 1);
    bajtot_ir(h, ')');
    rogzit(ki, h);
    ++sorai;
    bajtjai += legfeljebb;
  }
  if (sorai > 0) ir(ki, ";\n");
}

// The line of the comment that says one place where NATURAL JOIN parts, in
// its kind's words (elteresek.json): of one attribute (the one that stands
// twice), with it; of two attributes, after them.
uzenet elteres_sora(const elteres& e) {
  const uzenet_fajta f = szavai(e.fajta);
  if (kElteresAlakjai[static_cast<int>(e.fajta)] == "one attribute") return {f, {szovegkent(e.a)}};
  return {uzenet_fajta::szkript_ket_attributum,
          {szovegkent(e.a), szovegkent(e.relacio_a), szovegkent(e.b), szovegkent(e.relacio_b),
           uzenetkent({f, {}})}};
}

// Why the script names a table or a column otherwise than the input.
uzenet atnevezes_oka(const atnevezes& a) {
  switch (a.ok) {
    case atnevezes_oka::masik_blokk: return {uzenet_fajta::szkript_ok_masik_blokk, {szovegkent(a.elotte)}};
    case atnevezes_oka::nevtelen: return {uzenet_fajta::szkript_ok_nevtelen, {}};
    case atnevezes_oka::sqlite_nev: return {uzenet_fajta::szkript_ok_sqlite_nev, {}};
    case atnevezes_oka::pg_nev: return {uzenet_fajta::szkript_ok_pg_nev, {}};
    case atnevezes_oka::rendszeroszlop: return {uzenet_fajta::szkript_ok_rendszeroszlop, {}};
    case atnevezes_oka::rejtett_oszlop: return {uzenet_fajta::szkript_ok_rejtett_oszlop, {}};
    case atnevezes_oka::hosszu:
      return {a.oszlop < 0 ? uzenet_fajta::szkript_ok_hosszu_tabla : uzenet_fajta::szkript_ok_hosszu, {}};
    case atnevezes_oka::foglalt_nev: return {uzenet_fajta::szkript_ok_ketszer, {szovegkent(a.elotte)}};
  }
  return {uzenet_fajta::szkript_ok_nevtelen, {}};
}

// The line of the comment that says why the script names a table or a
// column otherwise than the input.
uzenet atnevezes_sora(const sql_szkript& s, const atnevezes& a) {
  const tabla& t = *s.relaciok[static_cast<std::size_t>(a.relacio)];
  const auto nev_vagy_semmi = [](const std::string& n) {
    return n.empty() ? uzenetkent({uzenet_fajta::szkript_nev_nelkul, {}}) : szovegkent(n);
  };
  uzenet ok = atnevezes_oka(a);
  // A name given for another reason that a column before it has too.
  if (a.ok != atnevezes_oka::foglalt_nev && a.oszlop >= 0 && !a.elotte.empty())
    ok = {uzenet_fajta::szkript_es_elotte, {uzenetkent(std::move(ok)), szovegkent(a.elotte)}};
  if (a.oszlop < 0)
    return {uzenet_fajta::szkript_tablanev,
            {szamkent(a.relacio + 1), nev_vagy_semmi(tabla_neve(t)), szovegkent(a.uj), uzenetkent(std::move(ok))}};
  return {uzenet_fajta::szkript_oszlopnev,
          {szamkent(a.relacio + 1), nev_vagy_semmi(tabla_neve(t)), szamkent(a.oszlop + 1),
           nev_vagy_semmi(irva(t, a.oszlop)), szovegkent(a.uj), uzenetkent(std::move(ok))}};
}

// A comment line of the list item `u`.
void listasort_ir(kimenet& ki, const uzenet& u, nyelv ny) {
  ir(ki, "-- - ");
  ir(ki, szovegge(u, ny));
  ir(ki, "\n");
}

// A paragraph of comment, its lines cut at blanks to about 80 columns.
void bekezdest_ir(kimenet& ki, const uzenet& u, nyelv ny) {
  const std::string szoveg = szovegge(u, ny);
  constexpr std::size_t kSzelesseg = 77;
  std::string_view maradek = szoveg;
  while (!maradek.empty()) {
    std::size_t vege = maradek.size();
    if (vege > kSzelesseg) {
      vege = maradek.rfind(' ', kSzelesseg);
      if (vege == std::string_view::npos || vege == 0) vege = std::min(maradek.find(' '), maradek.size());
    }
    ir(ki, "-- ");
    ir(ki, maradek.substr(0, vege));
    ir(ki, "\n");
    maradek.remove_prefix(std::min(vege + 1, maradek.size()));
  }
}

// The comment of the names that the script gives otherwise than the input,
// a line each, and of the result's names that a database shows otherwise.
void atnevezeseket_ir(kimenet& ki, const sql_szkript& s, const sql_nevek& n) {
  if (n.atnevezesek.empty() && n.nevtelen_eredmeny.empty() && n.hosszu_eredmeny.empty()) return;
  ir(ki, "-- " + szovegge({uzenet_fajta::szkript_nevek, {}}, s.ny) + "\n");
  for (const atnevezes& a : n.atnevezesek) listasort_ir(ki, atnevezes_sora(s, a), s.ny);
  for (const int k : n.nevtelen_eredmeny)
    listasort_ir(ki,
                 {uzenet_fajta::szkript_nevtelen_eredmeny,
                  {szamkent(k + 1), szovegkent(n.eredmeny[static_cast<std::size_t>(k)])}},
                 s.ny);
  for (const int k : n.hosszu_eredmeny)
    listasort_ir(ki,
                 {uzenet_fajta::szkript_hosszu_eredmeny,
                  {szamkent(k + 1), szovegkent(n.eredmeny[static_cast<std::size_t>(k)])}},
                 s.ny);
}

// The comment before the SELECT: the same query with NATURAL JOIN (CROSS
// JOIN where a join has no common attribute), or where NATURAL JOIN parts.
void osszevetest_ir(kimenet& ki, const sql_szkript& s, const tabla& vegso, const sql_nevek& nevek) {
  if (!s.elteresek.empty()) {
    ir(ki, "-- " + szovegge({uzenet_fajta::szkript_mas_lenne, {}}, s.ny) + "\n");
    for (const elteres& e : s.elteresek) listasort_ir(ki, elteres_sora(e), s.ny);
    return;
  }
  ir(ki, "-- " + szovegge({uzenet_fajta::szkript_ugyanez, {}}, s.ny) + "\n--   SELECT ");
  oszloplistat_ir(ki, s, vegso, nevek, false);
  ir(ki, "\n--   FROM ");
  azonositot_ir(ki, nevek.tablak[0]);
  for (std::size_t j = 1; j < nevek.tablak.size(); ++j) {
    ir(ki, s.parok[j - 1].empty() ? " CROSS JOIN " : " NATURAL JOIN ");
    azonositot_ir(ki, nevek.tablak[j]);
  }
  ir(ki, "\n--   ORDER BY ");
  sorrendet_ir(ki, nevek.tablak, false);
}

void selectet_ir(kimenet& ki, const sql_szkript& s, const tabla& vegso, const sql_nevek& nevek) {
  ir(ki, "SELECT ");
  oszloplistat_ir(ki, s, vegso, nevek, true);
  ir(ki, "\nFROM ");
  azonositot_ir(ki, nevek.tablak[0]);
  for (std::size_t j = 1; j < nevek.tablak.size(); ++j) {
    const auto& parok = s.parok[j - 1];
    ir(ki, parok.empty() ? "\nCROSS JOIN " : "\nJOIN ");
    azonositot_ir(ki, nevek.tablak[j]);
    for (std::size_t p = 0; p < parok.size(); ++p) {
      ir(ki, p == 0 ? " ON " : " AND ");
      const auto [bal, jobb] = parok[p];
      oszlopot_ir(ki, nevek.tablak[static_cast<std::size_t>(bal.relacio)],
                  oszlopnev(nevek, bal.relacio, bal.oszlop));
      ir(ki, " = ");
      oszlopot_ir(ki, nevek.tablak[static_cast<std::size_t>(jobb.relacio)],
                  oszlopnev(nevek, jobb.relacio, jobb.oszlop));
    }
  }
  ir(ki, "\nORDER BY ");
  sorrendet_ir(ki, nevek.tablak, true);
}

// A statement that PostgreSQL and DuckDB run and SQLite, which has no such
// setting, reads as a query of no rows, in three lines. PostgreSQL and
// DuckDB nest comments: the first line is a comment to its end, then comes
// the statement, then a comment to the end of the third. SQLite's comments
// do not nest: to it the first line starts a SELECT of one column, named by
// the bracketed text up to the third line's `]`, and `-- */` is a comment.
void sqlite_nelkul_ir(kimenet& ki, std::string_view utasitas, uzenet_fajta magyarazat, nyelv ny) {
  bekezdest_ir(ki, {magyarazat, {}}, ny);
  ir(ki, "/* /* */ SELECT 1 AS [\n*/ ");
  ir(ki, utasitas);
  ir(ki, " /*\n] WHERE 0; -- */\n");
}

void szkriptet_ir(sql_szkript& s, const tabla& vegso) {
  ellenoriz(s);
  eredmenysorokat_ellenoriz(s, vegso);
  const sql_nevek nevek = neveket_ad(s, vegso);
  s.elteresek = elteresek(s, vegso, nevek);
  kimenet& ki = s.cel();
  bekezdest_ir(ki, {uzenet_fajta::szkript_fej, {}}, s.ny);
  bekezdest_ir(ki, {uzenet_fajta::szkript_postgresql, {}}, s.ny);
  atnevezeseket_ir(ki, s, nevek);
  // The tables of an earlier run in this session go first, each database's
  // by its own name of the temporary schema; the other name is one that the
  // database does not know, which DROP ... IF EXISTS passes over. In a
  // read-only session the first of them stops the script.
  for (const std::string& nev : nevek.tablak)
    for (const std::string_view sema : {"temp", "pg_temp"}) {
      ir(ki, "DROP TABLE IF EXISTS ");
      ir(ki, sema);
      ir(ki, ".");
      azonositot_ir(ki, nev);
      ir(ki, ";\n");
    }
  // A temporary table goes into the temporary schema whatever the setting;
  // a name in an INSERT, an UPDATE or the SELECT is looked for along
  // search_path, which in PostgreSQL may put a saved table of the name
  // first. SQLite and DuckDB always look among the temporary tables first.
  sqlite_nelkul_ir(ki, "SET search_path = temp;", uzenet_fajta::szkript_search_path, s.ny);
  const std::string_view szoveg = tabla_szovege(vegso);  // one text for all tables
  const bool aposztrof = szoveg.find('\'') != std::string_view::npos;
  const bool visszaper = szoveg.find('\\') != std::string_view::npos;
  for (std::size_t j = 0; j < s.relaciok.size(); ++j)
    tablat_ir(ki, *s.relaciok[j], nevek.tablak[j], nevek.oszlopok[j], aposztrof, visszaper);
  osszevetest_ir(ki, s, vegso, nevek);
  selectet_ir(ki, s, vegso, nevek);
  sqlite_nelkul_ir(ki, "RESET search_path;", uzenet_fajta::szkript_reset, s.ny);
}

}  // namespace

void sql_szkript::lepest_lat(const lepes& l) {
  sql_szkript& s = *this;
  if (l.vegso) return szkriptet_ir(s, *l.t);
  if (l.bal == nullptr) {
    s.relaciok.push_back(l.t);
    return;
  }
  // The pairs of this join, as columns of the loaded relations.
  const int n = kozosatr(*l.bal, *l.jobb);
  std::vector<std::pair<relacio_oszlopa, relacio_oszlopa>> e_join;
  const int jobb = relacio_szama(s, l.jobb);
  for (int p = 0; p < n; ++p) {
    const auto [t, o] = oszlop_forrasa(*l.bal, kozos1[static_cast<std::size_t>(p)]);
    e_join.push_back({{relacio_szama(s, t), o}, {jobb, kozos2[static_cast<std::size_t>(p)]}});
  }
  s.parok.push_back(std::move(e_join));
}
