// libFuzzer target: one whole natjoin run in memory on arbitrary bytes.
//
// The bytes are the input file, and the run is the program's own (futtat):
// the output file's text gathers in a buffer, the console report in
// `konzol`. A refusal (`hiba`) is a normal outcome; anything else that
// escapes, a sanitizer report, a broken precondition or a broken check below
// is a finding.
//
// The checks read the tables only through `ertek`, `sor` and `oszlop`, as
// each step of the run shows them: every table within its capacity; every
// loaded value a piece of the input without white space or an opening
// parenthesis; the console report and the output file exactly what the
// cells give; and, when the tables are small enough, each join equal to a
// plain nested-loop join with the column merge, refused exactly when it
// would pass a capacity. An input that runs is then written as an SQL
// script and as CSV (the run again, without its report): the script refused
// with one line that names an input line, or made only of the lines its
// writer writes, none broken by a value; the CSV a line per row.
//
// The run's tables are kept, and answers to it are judged: the result block
// itself, that block changed (a row dropped, doubled or changed, the header
// left out) and the fuzz bytes as free text. An answer that reads is judged
// as a plain comparison of its cells with the final table's judges it (the
// columns matched by stored name, the rows as bags); the explanations of
// each join's first rows without a partner and of its first rows are told.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bemenet.h"
#include "biralat.h"
#include "csv.h"
#include "eredmeny.h"
#include "figyelmeztetes.h"
#include "futas.h"
#include "jelentes.h"
#include "hiba.h"
#include "join.h"
#include "konzol.h"
#include "lanc.h"
#include "magyarazat.h"
#include "sqliro.h"
#include "tabla.h"
#include "tevhit.h"
#include "utf8.h"

namespace {

void kell(bool feltetel) {
  if (!feltetel) __builtin_trap();
}

// Within the capacity, names without white space, and every cell outside
// the rows and columns in use empty.
void tabla_rendben(const tabla& t) {
  kell(t.sor >= 1 && t.sor <= kMaxSor);
  kell(t.oszlop >= 1 && t.oszlop <= kMaxOszlop);
  for (int k = 0; k < t.oszlop; ++k)
    for (unsigned char c : ertek(t, 0, k)) kell(!terkoz(c));
  kell(ertek(t, 0, t.oszlop).empty());
  kell(ertek(t, t.sor, 0).empty());
  if (t.sor > 1) kell(ertek(t, 1, t.oszlop).empty());
}

// Every value of a table is a run of bytes of the input text, and a data
// row's word holds no white space and no opening parenthesis.
void ertekek_rendben(const tabla& t, std::string_view szoveg) {
  const std::less_equal<const char*> le;
  const char* eleje = szoveg.data();
  const char* vege = eleje + szoveg.size();
  for (int r = 1; r < t.sor; ++r) {
    for (int k = 0; k < t.oszlop; ++k) {
      const std::string_view v = ertek(t, r, k);
      if (v.empty()) continue;
      kell(le(eleje, v.data()) && le(v.data() + v.size(), vege));
      for (unsigned char c : v) kell(!terkoz(c) && c != '(');
    }
  }
}

// The console text of a table: each cell, one blank after column 0 and five
// after the others, then a line end.
std::string tablaszoveg(const tabla& t) {
  std::string s;
  for (int r = 0; r < t.sor; ++r) {
    for (int k = 0; k < t.oszlop; ++k) {
      s += ertek(t, r, k);
      s += k == 0 ? " " : "     ";
    }
    s += '\n';
  }
  return s;
}

// The result block: the separator, "result(" with the re-spaced names, and
// one line of comma-separated values per data row.
std::string blokkszoveg(const tabla& t) {
  std::string s = "\nresult(";
  for (int k = 0; k < t.oszlop; ++k) {
    if (k > 0) s += ", ";
    s += ujratagol(ertek(t, 0, k));
  }
  s += ")\n";
  for (int r = 1; r < t.sor; ++r) {
    for (int k = 0; k < t.oszlop; ++k) {
      if (k > 0) s += ',';
      s += ertek(t, r, k);
    }
    s += '\n';
  }
  return s;
}

// A plain nested-loop join of two tables: the expected rows (cells in merged
// column order), merged names, and whether a capacity is passed.
struct vart_join {
  bool elutasit = false;
  std::vector<std::string> fej;
  std::vector<std::vector<std::string>> sorok;
};

// Three-way order of two names, byte by byte as unsigned values, a prefix
// first.
int sorrend(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The merged columns of the names `bal` and `jobb`, as (from the right?,
// column), said recursively: the smaller first name goes first; equal first
// names go as the right one, using up both.
void fesul(const std::vector<std::string>& bal, std::size_t i, const std::vector<std::string>& jobb,
           std::size_t k, std::vector<std::pair<bool, int>>& ki) {
  if (i == bal.size() && k == jobb.size()) return;
  const int r = i == bal.size() ? 1 : k == jobb.size() ? -1 : sorrend(bal[i], jobb[k]);
  ki.emplace_back(r >= 0, static_cast<int>(r >= 0 ? k : i));
  fesul(bal, i + (r <= 0), jobb, k + (r >= 0), ki);
}

std::vector<std::string> fejlece(const tabla& t) {
  std::vector<std::string> ki;
  for (int k = 0; k < t.oszlop; ++k) ki.emplace_back(ertek(t, 0, k));
  return ki;
}

vart_join egyszeru_join(const tabla& bal, const tabla& jobb) {
  vart_join v;
  const std::vector<std::string> bf = fejlece(bal);
  const std::vector<std::string> jf = fejlece(jobb);
  std::vector<std::pair<int, int>> parok;
  for (int j = 0; j < bal.oszlop; ++j)
    for (int k = 0; k < jobb.oszlop; ++k)
      if (bf[j] == jf[k]) parok.emplace_back(j, k);
  if (parok.size() > kMaxKozos || bal.oszlop + jobb.oszlop > kMaxOszlop) {
    v.elutasit = true;
    return v;
  }
  std::vector<std::pair<bool, int>> oszlopok;
  fesul(bf, 0, jf, 0, oszlopok);
  for (const auto& [jobbrol, o] : oszlopok) v.fej.push_back((jobbrol ? jf : bf)[o]);
  for (int a = 1; a < bal.sor; ++a) {
    for (int b = 1; b < jobb.sor; ++b) {
      bool egyezik = true;
      for (const auto& [j, k] : parok) egyezik = egyezik && ertek(bal, a, j) == ertek(jobb, b, k);
      if (!egyezik) continue;
      if (v.sorok.size() == kMaxSor - 1) {
        v.elutasit = true;
        return v;
      }
      std::vector<std::string> sor;
      for (const auto& [jobbrol, o] : oszlopok)
        sor.emplace_back(jobbrol ? ertek(jobb, b, o) : ertek(bal, a, o));
      v.sorok.push_back(std::move(sor));
    }
  }
  return v;
}

// What the steps of one run have shown so far.
struct megfigyeles;
void lepest_ellenoriz(megfigyeles& m, const lepes& l);

struct megfigyeles : futas_figyelo {
  void lepest_lat(const lepes& l) override { lepest_ellenoriz(*this, l); }
  std::string_view szoveg;             // the input text
  std::vector<const tabla*> relaciok;  // the loaded relations
  int joinok = 0;                      // joins done
  std::string lepesek;                 // the report's steps, from their cells
  std::string vegso_tabla;             // the latest table's text
  std::string vegso_blokk;             // and its result block
  const tabla* utolso = nullptr;       // the latest table shown
  bool vegso = false;                  // the final table was shown
  // The plain join of the next join's two sides, when they are small enough
  // for it: computed while they are intact.
  bool van_kovetkezo = false;
  vart_join kovetkezo;
};

void kovetkezot_var(megfigyeles& m, const tabla& bal, const tabla& jobb) {
  m.van_kovetkezo = static_cast<long>(bal.sor) * jobb.sor <= 50000;
  if (m.van_kovetkezo) m.kovetkezo = egyszeru_join(bal, jobb);
}

void lepest_ellenoriz(megfigyeles& m, const lepes& l) {
  const tabla& t = *l.t;
  if (l.vegso) {
    // The final table is the table shown last, shown once more, at the end.
    kell(&t == m.utolso && !m.vegso && l.bal == nullptr && l.jobb == nullptr);
    kell(l.cim == "-----------------JOIN EREDMENYTABLA------------------");
    m.vegso = true;
    return;
  }
  kell(!m.vegso);
  m.utolso = &t;
  tabla_rendben(t);
  ertekek_rendben(t, m.szoveg);
  if (l.bal == nullptr) {
    m.relaciok.push_back(&t);
    // The first join takes relations 1 and 2, which stay as they are.
    if (m.relaciok.size() == 2) kovetkezot_var(m, *m.relaciok[0], *m.relaciok[1]);
  } else {
    ++m.joinok;
    kell(l.jobb == m.relaciok[static_cast<std::size_t>(m.joinok)]);
    if (m.van_kovetkezo) {
      kell(!m.kovetkezo.elutasit);
      kell(fejlece(t) == m.kovetkezo.fej);
      kell(t.sor == 1 + static_cast<int>(m.kovetkezo.sorok.size()));
      for (int r = 1; r < t.sor; ++r)
        for (int k = 0; k < t.oszlop; ++k) kell(ertek(t, r, k) == m.kovetkezo.sorok[r - 1][k]);
    }
    m.van_kovetkezo = false;
    const std::size_t jobb = static_cast<std::size_t>(m.joinok) + 1;
    if (jobb < m.relaciok.size()) kovetkezot_var(m, t, *m.relaciok[jobb]);
  }
  m.vegso_tabla = tablaszoveg(t);
  m.lepesek += std::string(l.cim) + "\n" + m.vegso_tabla + "\n\n";
  // The final table is the last join's, or the only relation's.
  if (l.bal != nullptr || m.relaciok.size() == 1) m.vegso_blokk = blokkszoveg(t);
}

// A warning is one line of text, in either language.
void figyelmeztetes_ellenoriz(int, const uzenet& mit, const std::string& szovegsor) {
  kell(szovegsor.size() > 1 && szovegsor.find('\n') == szovegsor.size() - 1);
  kell(szovegge(mit, nyelv::angol).find('\n') == std::string::npos);
}

// Whether refusal `h` is of a kind whose name starts with `elotag`.
bool fajtaja(const hiba& h, std::string_view elotag) {
  return uzenet_neve(h.mit.fajta).substr(0, elotag.size()) == elotag;
}

// A refusal's text is one line, in either language.
bool egy_sor(const hiba& h) {
  for (const nyelv ny : {nyelv::magyar, nyelv::angol}) {
    const std::string s = szovegge(h.mit, ny);
    if (s.empty() || s.find('\n') != std::string::npos) return false;
  }
  return true;
}

// Every line of a script starts as its writer starts one: no value or name
// holds a line end that would start another. It ends with the three lines
// that reset search_path.
void szkript_ellenoriz(std::string_view s) {
  kell(!s.empty() && s.back() == '\n' && s.find('\0') == std::string_view::npos);
  constexpr std::string_view kKezdetek[] = {"-- ",
                                            "DROP TABLE IF EXISTS temp.\"",
                                            "DROP TABLE IF EXISTS pg_temp.\"",
                                            "/* /* */ SELECT 1 AS [",
                                            "*/ SET search_path = temp; /*",
                                            "*/ RESET search_path; /*",
                                            "] WHERE 0; -- */",
                                            "CREATE TEMP TABLE \"",
                                            "INSERT INTO \"",
                                            "UPDATE \"",
                                            "(",
                                            "SELECT ",
                                            "FROM \"",
                                            "JOIN \"",
                                            "CROSS JOIN \"",
                                            "ORDER BY \""};
  for (std::size_t p = 0; p < s.size();) {
    const std::size_t vege = s.find('\n', p);
    const std::string_view sor = s.substr(p, vege - p);
    bool jo = false;
    for (std::string_view k : kKezdetek) jo = jo || sor.substr(0, k.size()) == k;
    kell(jo);
    p = vege + 1;
  }
  constexpr std::string_view kVege = "/* /* */ SELECT 1 AS [\n*/ RESET search_path; /*\n] WHERE 0; -- */\n";
  kell(s.size() > kVege.size() && s.substr(s.size() - kVege.size()) == kVege);
}

// The CSV: the header line and a line per row, each ended with CR LF, after
// a byte-order mark exactly where the CSV's own bytes are UTF-8. (The
// table's own first name may start with the mark's bytes in a text that is
// not UTF-8.)
void csv_ellenoriz(csv_tabla& c, const lepes& l) {
  c.csv_tabla::lepest_lat(l);
  if (!l.vegso) return;
  const std::string_view csv = tartalom(c.cel());
  kimenet tabla_csv;
  csv_ir(tabla_csv, *l.t);
  const bool utf8 = utf8_e(tartalom(tabla_csv));
  kell(csv == (utf8 ? std::string(kUtf8Bom) : std::string()) + std::string(tartalom(tabla_csv)));
  std::size_t sorok = 0;
  for (std::size_t p = 0; (p = csv.find("\r\n", p)) != std::string_view::npos; p += 2) ++sorok;
  kell(sorok == static_cast<std::size_t>(l.t->sor));
}

struct csv_ellenorzo : csv_tabla {
  void lepest_lat(const lepes& l) override { csv_ellenoriz(*this, l); }
};

// The SQL script and the CSV of an input that ran, and the same of its kept
// run `l` told again (the page's exports), which must be byte for byte
// theirs.
void kivonatok_ellenoriz(std::string_view szoveg, const lanc& l) {
  kimenet ki;
  sql_szkript sz;
  sz.be_nev = "fuzz.txt";
  sz.cel = [&]() -> kimenet& { return ki; };
  futas_beallitas b{"fuzz.txt"};
  b.figyelmeztetesek_ide = figyelmeztetes_ellenoriz;
  bool elutasitva = false;
  try {
    futtat(b, szoveg, {&sz});
    szkript_ellenoriz(tartalom(ki));
  } catch (const hiba& h) {
    kell(h.kod == kHibasInput && h.sorszam >= 1 && egy_sor(h));
    kell(fajtaja(h, "sql_") && tartalom(ki).empty());
    elutasitva = true;
  }
  kimenet ki2;
  sql_szkript sz2;
  sz2.be_nev = "fuzz.txt";
  sz2.cel = [&]() -> kimenet& { return ki2; };
  try {
    lancot_bemutat(l, {&sz2});
    kell(!elutasitva && tartalom(ki2) == tartalom(ki));
  } catch (const hiba& h) {
    kell(elutasitva && fajtaja(h, "sql_"));
  }
  kimenet csv;
  csv_ellenorzo tabla;
  tabla.cel = [&]() -> kimenet& { return csv; };
  tabla.figyelmeztetesek_ide = figyelmeztetes_ellenoriz;
  futtat(b, szoveg, {&tabla});
  kimenet csv2;
  csv_tabla tabla2;
  tabla2.cel = [&]() -> kimenet& { return csv2; };
  tabla2.figyelmeztetesek_ide = figyelmeztetes_ellenoriz;
  lancot_bemutat(l, {&tabla2});
  kell(tartalom(csv2) == tartalom(csv));
}

// The plain comparison of an answer's cells with the final table's: the
// column findings and the rows missing, extra and counted otherwise.
struct osszevetes {
  int oszlop = 0;
  int hianyzo = 0;
  int folosleges = 0;
  int darabszam = 0;
};

// The columns of the result that the answer's stand for: by stored name, the
// first one free; else a column written without a type by its name, where
// the result has one column of that name.
std::vector<int> oszlopai(const tabla& a, const tabla& e) {
  std::vector<int> hol(static_cast<std::size_t>(a.oszlop), -1);
  std::vector<bool> hasznalt(static_cast<std::size_t>(e.oszlop), false);
  for (int i = 0; i < a.oszlop; ++i)
    for (int k = 0; k < e.oszlop; ++k)
      if (!hasznalt[static_cast<std::size_t>(k)] && ertek(a, 0, i) == ertek(e, 0, k)) {
        hasznalt[static_cast<std::size_t>(k)] = true;
        hol[static_cast<std::size_t>(i)] = k;
        break;
      }
  for (int i = 0; i < a.oszlop; ++i) {
    if (hol[static_cast<std::size_t>(i)] >= 0 || !nev_es_tipus(a, i).second.empty()) continue;
    std::vector<int> nevu;
    for (int k = 0; k < e.oszlop; ++k)
      if (nev_es_tipus(e, k).first == ertek(a, 0, i)) nevu.push_back(k);
    if (nevu.size() == 1 && !hasznalt[static_cast<std::size_t>(nevu[0])]) {
      hasznalt[static_cast<std::size_t>(nevu[0])] = true;
      hol[static_cast<std::size_t>(i)] = nevu[0];
    }
  }
  return hol;
}

// The plain comparison: a column finding per attribute that the two have
// another number of times; the rows as bags of the columns that stand for
// the result's (`hol`, answer column to result column).
osszevetes egyszeruen_osszevet(const tabla& a, const tabla& e, const std::vector<int>& hol) {
  osszevetes o;
  std::vector<std::string_view> nevek;
  for (int k = 0; k < e.oszlop; ++k) nevek.push_back(ertek(e, 0, k));
  for (int i = 0; i < a.oszlop; ++i)
    nevek.push_back(hol[static_cast<std::size_t>(i)] >= 0 ? ertek(e, 0, hol[static_cast<std::size_t>(i)]) : ertek(a, 0, i));
  std::sort(nevek.begin(), nevek.end());
  nevek.erase(std::unique(nevek.begin(), nevek.end()), nevek.end());
  for (const std::string_view n : nevek) {
    int va = 0;
    int ve = 0;
    for (int i = 0; i < a.oszlop; ++i)
      va += (hol[static_cast<std::size_t>(i)] >= 0 ? ertek(e, 0, hol[static_cast<std::size_t>(i)]) : ertek(a, 0, i)) == n;
    for (int k = 0; k < e.oszlop; ++k) ve += ertek(e, 0, k) == n;
    o.oszlop += va != ve;
  }
  std::vector<std::pair<std::vector<std::string_view>, std::pair<int, int>>> zsak;
  const auto tesz = [&](std::vector<std::string_view> kulcs, bool valaszbol) {
    auto i = std::find_if(zsak.begin(), zsak.end(), [&](const auto& z) { return z.first == kulcs; });
    if (i == zsak.end()) i = zsak.insert(zsak.end(), {std::move(kulcs), {0, 0}});
    ++(valaszbol ? i->second.first : i->second.second);
  };
  if (std::none_of(hol.begin(), hol.end(), [](int k) { return k >= 0; })) return o;
  for (int r = 1; r < e.sor; ++r) {
    std::vector<std::string_view> kulcs;
    for (int i = 0; i < a.oszlop; ++i)
      if (hol[static_cast<std::size_t>(i)] >= 0) kulcs.push_back(ertek(e, r, hol[static_cast<std::size_t>(i)]));
    tesz(std::move(kulcs), false);
  }
  for (int r = 1; r < a.sor; ++r) {
    std::vector<std::string_view> kulcs;
    for (int i = 0; i < a.oszlop; ++i)
      if (hol[static_cast<std::size_t>(i)] >= 0) kulcs.push_back(ertek(a, r, i));
    tesz(std::move(kulcs), true);
  }
  for (const auto& [kulcs, db] : zsak) {
    o.hianyzo += db.first == 0;
    o.folosleges += db.second == 0;
    o.darabszam += db.first != 0 && db.second != 0 && db.first != db.second;
  }
  return o;
}

// Judges `szoveg` as an answer to the kept run `l`; whether it is right.
bool valaszt_ellenoriz(magyarazo& m, const lanc& l, std::string_view szoveg) {
  valasz v;
  valaszt_olvas(v, "valasz.txt", szoveget_melle_tolt(szoveg), vegso(l));
  const biralat b = valaszt_biral(m, v);
  kell(b.hiba == v.hiba);
  if (v.hiba != valasz_hiba::nincs) {
    kell(!b.helyes && b.leletek.empty());
    if (v.hiba == valasz_hiba::elutasitva) kell(egy_sor(v.elutasitas) && v.elutasitas.fajl == "valasz.txt");
    return false;
  }
  if (v.oszlopszam != 0) {
    // Without a header, rows of another number of values: one column finding.
    kell(!b.helyes && b.leletek.size() == 1 && b.leletek[0].fajta == lelet_fajta::oszlopszam);
    return false;
  }
  // Columns in another order than the result's are told only without a
  // header, as a permutation.
  std::vector<int> hol = oszlopai(v.t, vegso(l));
  if (!b.sorrend.empty()) {
    kell(!v.fejleces && b.sorrend.size() == hol.size());
    std::vector<int> rendezve = b.sorrend;
    std::sort(rendezve.begin(), rendezve.end());
    for (std::size_t k = 0; k < rendezve.size(); ++k) kell(rendezve[k] == static_cast<int>(k));
    hol = b.sorrend;
  }
  const osszevetes o = egyszeruen_osszevet(v.t, vegso(l), hol);
  kell(b.oszlop == o.oszlop && b.hianyzo == o.hianyzo && b.folosleges == o.folosleges &&
       b.darabszam == o.darabszam);
  kell(b.helyes == (o.oszlop + o.hianyzo + o.folosleges + o.darabszam == 0));
  // Each finding told, and the rows of a kind past those told, counted.
  kell(static_cast<int>(b.leletek.size()) + b.tobbi_hianyzo + b.tobbi_folosleges + b.tobbi_darabszam ==
       b.elteresek);
  const biralat itelet = szinten(b, tipp_szint::itelet);
  kell(itelet.helyes == b.helyes && itelet.leletek.empty());
  const int pont = pontszam(b);
  kell(pont >= 0 && pont <= 100 && (pont == 100) == b.helyes);
  // A misconception is never named for a right answer.
  const tevhitek t = tevhiteket_keres(m, v, b);
  kell(!b.helyes || (t.biztos.empty() && t.valoszinu.empty()));
  // Below all, no value of the input that the answer lacks: the kinds name
  // no row; the rows give a missing row no values, and where an extra row's
  // nearest rows part, the answer's own value of a near miss alone.
  const biralat fajtak = szinten(b, tipp_szint::fajtak);
  for (const lelet& f : fajtak.leletek) kell(f.fajta != lelet_fajta::hianyzo_sor && f.fajta != lelet_fajta::folosleges_sor &&
                                             f.fajta != lelet_fajta::darabszam);
  for (const lelet& f : szinten(b, tipp_szint::sorok).leletek) {
    if (f.fajta == lelet_fajta::hianyzo_sor) kell(f.ertekek.empty());
    if (f.fajta != lelet_fajta::folosleges_sor) continue;
    for (const kulonbseg& k : f.reszek) {
      kell(k.ove.empty());
      kell(k.enyem.empty() || (f.ejto_join == 0 && k.fajta != kozel_fajta::mas &&
                               std::find(f.ertekek.begin(), f.ertekek.end(), k.enyem) != f.ertekek.end()));
    }
  }
  return b.helyes;
}

// The answers to a run that went through: its result block, changed in one
// way that the input's bytes choose, and the input's bytes as free text; and
// the explanations of its joins.
void valaszokat_ellenoriz(const lanc& l, std::string_view bajtok, const std::string& blokk) {
  magyarazo m = magyarazo_kezd(l);
  const std::string eredeti = blokk.substr(1);  // without the separating line end
  // natjoin's own result block is a right answer.
  kell(valaszt_ellenoriz(m, l, eredeti));
  std::vector<std::string> sorok;
  for (std::size_t p = 0; p < eredeti.size();) {
    const std::size_t vege = eredeti.find('\n', p);
    sorok.push_back(eredeti.substr(p, vege - p));
    p = vege + 1;
  }
  const std::size_t h = std::hash<std::string_view>{}(bajtok);
  const std::size_t r = sorok.size() > 1 ? 1 + h % (sorok.size() - 1) : 0;
  std::vector<std::string> valtozott = sorok;
  switch ((h >> 16) % 4) {
    case 0:
      valtozott.erase(valtozott.begin());  // no header
      break;
    case 1:
      if (r != 0) valtozott.erase(valtozott.begin() + static_cast<std::ptrdiff_t>(r));
      break;
    case 2:
      if (r != 0) valtozott.push_back(valtozott[r]);
      break;
    case 3:
      if (r != 0 && !valtozott[r].empty()) valtozott[r][(h >> 24) % valtozott[r].size()] ^= 1;
      break;
  }
  std::string szoveg;
  for (const std::string& s : valtozott) szoveg += s + "\n";
  valaszt_ellenoriz(m, l, szoveg);
  valaszt_ellenoriz(m, l, bajtok);

  // The explanations: a row's origin gives its values; a row without a
  // partner has nearest rows of the other side, at most three.
  for (int k = 1; k < l.n; ++k) {
    const tabla& cel = eredmeny(l, k);
    for (int s = 1; s < std::min(cel.sor, 4); ++s) {
      const eredet e = sor_eredete(m, k, s);
      kell(static_cast<int>(e.forrasok.size()) == k + 1 && static_cast<int>(e.egyezesek.size()) == k);
      for (int c = 0; c < cel.oszlop; ++c) {
        const auto [forras, oszlop] = oszlop_forrasa(cel, c);
        const bemeneti_sor& b = e.forrasok[static_cast<std::size_t>(relacio_szama(l, forras) - 1)];
        kell(ertek(cel, s, c) == ertek(*forras, b.sor, oszlop));
      }
    }
    const join_ismerete& j = joinrol(m, k);
    for (int oldal = 0; oldal < 2; ++oldal)
      for (std::size_t i = 0; i < j.par_nelkul[oldal].size() && i < 3; ++i) {
        const miert_nincs w = miert_nincs_parja(m, k, oldal, j.par_nelkul[oldal][i]);
        kell(w.legkozelebbi.size() <= 3 && w.egyezik_legalabb <= w.egyezik_legfeljebb);
        kell(static_cast<int>(w.legkozelebbi.size()) <= w.legkozelebbi_szama);
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* adat, std::size_t meret) {
  const std::string_view bajtok(reinterpret_cast<const char*>(adat), meret);
  konzol = kimenet{};
  kimenet kimeneti;
  megfigyeles m;
  m.szoveg = szoveget_betolt(bajtok);
  lanc l;
  try {
    futas_beallitas b{"fuzz.txt"};
    b.figyelmeztetesek_ide = figyelmeztetes_ellenoriz;
    // The model sees a step before the report prints it.
    konzol_jelentes jelentes("fuzz.txt", "ki.txt", &kimeneti, false);
    lanc_megtarto megtarto(l);
    futtat(b, m.szoveg, {&m, &jelentes, &megtarto});
  } catch (const hiba& h) {
    // A refusal of the input: exit status 2 and one line of text, after the
    // report up to it. A join is refused exactly when the plain join passes
    // a capacity.
    kell(h.kod == kHibasInput);
    kell(egy_sor(h));
    const std::string_view jelentes = tartalom(konzol);
    kell(jelentes.empty() || jelentes.substr(0, 11) == "J O I N : \n");
    kell(jelentes.size() >= m.lepesek.size() &&
         jelentes.substr(jelentes.size() - m.lepesek.size()) == m.lepesek);
    // A join's refusal names the join; no other refusal names one.
    const bool join_elutasitva = fajtaja(h, "join_");
    kell(h.join == (join_elutasitva ? m.joinok + 1 : 0));
    if (join_elutasitva && m.van_kovetkezo) kell(m.kovetkezo.elutasit);
    kell(!m.vegso);
    return 0;
  }
  kell(m.vegso);
  // The report: the echo, the steps, the final block and the closing line.
  const std::string farok = m.lepesek + "-----------------JOIN EREDMENYTABLA------------------\n" +
                            m.vegso_tabla + "\nProgram vege, az eredmeny a(z) ki.txt fajlban " +
                            "keletkezett.\n\n";
  const std::string_view jelentes = tartalom(konzol);
  kell(jelentes.substr(0, 11) == "J O I N : \n");
  kell(jelentes.size() >= farok.size() && jelentes.substr(jelentes.size() - farok.size()) == farok);
  // The output file: the input's copy, one more line end, the result block.
  const std::string_view kimenet_szoveg = tartalom(kimeneti);
  kell(kimenet_szoveg.substr(0, meret) == bajtok);
  kell(kimenet_szoveg.substr(meret, 1) == "\n");
  kell(kimenet_szoveg.substr(meret + 1) == m.vegso_blokk);
  valaszokat_ellenoriz(l, bajtok, m.vegso_blokk);
  kivonatok_ellenoriz(m.szoveg, l);
  return 0;
}
