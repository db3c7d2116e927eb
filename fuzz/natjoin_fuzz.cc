// libFuzzer target: one whole natjoin run in memory on arbitrary bytes.
//
// The bytes are the input file. The run is the program's own: the reader
// loads the relation blocks that the join line counts, the joins go from left
// to right with the two result tables taking turns (the target emptied before
// every join after the first), and the writer puts the input's copy and the
// result block into a buffer. A refusal (`hiba`) is a normal outcome; anything
// else that escapes, a sanitizer report or a broken check below is a finding.
//
// The checks read the tables only through `ertek`, `sor`, `oszlop` and `fej`:
// every table within its capacity; every loaded value a piece of the input
// without white space or an opening parenthesis; each printed table and the
// result block exactly what the cells give; and, when the tables are small
// enough, each join equal to a plain nested-loop join with the column merge,
// refused exactly when it would pass a capacity.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "figyelmeztetes.h"
#include "join.h"
#include "konzol.h"
#include "relations.h"
#include "result.h"

namespace {

void kell(bool feltetel) {
  if (!feltetel) __builtin_trap();
}

// Within the capacity, one name per column, names without white space, and
// every cell outside the rows and columns in use empty.
void tabla_rendben(const tabla& t) {
  kell(t.sor >= 1 && t.sor <= kMaxSor);
  kell(t.oszlop >= 1 && t.oszlop <= kMaxOszlop);
  for (int k = 0; k < t.oszlop; ++k)
    for (unsigned char c : ertek(t, 0, k)) kell(!ures(c));
  kell(ertek(t, 0, t.oszlop).empty());
  kell(ertek(t, t.sor, 0).empty());
  if (t.sor > 1) kell(ertek(t, 1, t.oszlop).empty());
}

// Every value of a table is a run of bytes of the input text, and a data
// row's word holds no white space and no opening parenthesis.
void ertekek_rendben(const tabla& t) {
  const std::less_equal<const char*> le;
  const char* eleje = inp.szoveg.data();
  const char* vege = eleje + inp.szoveg.size();
  for (int r = 1; r < t.sor; ++r) {
    for (int k = 0; k < t.oszlop; ++k) {
      const std::string_view v = ertek(t, r, k);
      if (v.empty()) continue;
      kell(le(eleje, v.data()) && le(v.data() + v.size(), vege));
      for (unsigned char c : v) kell(!ures(c) && c != '(');
    }
  }
}

// The console text of a table: each cell, one blank after column 0 and five
// after the others, then an end of line.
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

void kiir_ellenoriz(const tabla& t) {
  const std::size_t elotte = konzol.hossz;
  kiir(t);
  kell(tartalom(konzol).substr(elotte) == tablaszoveg(t));
}

// A plain nested-loop join of two tables: the expected rows (cells in merged
// column order), merged names, and whether a capacity is passed.
struct vart_join {
  bool elutasit = false;
  std::vector<std::string> fej;
  std::vector<std::vector<std::string_view>> sorok;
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

std::vector<std::string> fejlec(const tabla& t) {
  std::vector<std::string> ki;
  for (int k = 0; k < t.oszlop; ++k) ki.emplace_back(ertek(t, 0, k));
  return ki;
}

vart_join egyszeru_join(const tabla& bal, const tabla& jobb) {
  vart_join v;
  const std::vector<std::string> bf = fejlec(bal);
  const std::vector<std::string> jf = fejlec(jobb);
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
      std::vector<std::string_view> sor;
      for (const auto& [jobbrol, o] : oszlopok)
        sor.push_back(jobbrol ? ertek(jobb, b, o) : ertek(bal, a, o));
      v.sorok.push_back(std::move(sor));
    }
  }
  return v;
}

void join_ellenoriz(const tabla& bal, const tabla& jobb, tabla& cel) {
  // The plain join costs rows x rows; it is skipped for larger tables.
  const bool kicsi = static_cast<long>(bal.sor) * jobb.sor <= 50000;
  vart_join v;
  if (kicsi) v = egyszeru_join(bal, jobb);
  try {
    join(bal, jobb, cel);
  } catch (const hiba&) {
    kell(!kicsi || v.elutasit);
    throw;
  }
  tabla_rendben(cel);
  ertekek_rendben(cel);
  if (!kicsi) return;
  kell(!v.elutasit);
  kell(fejlec(cel) == v.fej);
  kell(cel.sor == 1 + static_cast<int>(v.sorok.size()));
  for (int r = 1; r < cel.sor; ++r)
    for (int k = 0; k < cel.oszlop; ++k) kell(ertek(cel, r, k) == v.sorok[r - 1][k]);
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

void futas(const std::uint8_t* adat, std::size_t meret) {
  inp_szovegbol("fuzz.txt", std::string(reinterpret_cast<const char*>(adat), meret));

  std::array<std::string, kMaxNev + 1> nevek;
  const int n = nevbeolvas(nevek);
  kell(n >= 1 && n <= kMaxNev);
  std::vector<tabla> tablak(n + 2);
  elofeltolt();
  for (int j = 1; j <= n; ++j) {
    feltolt(tablak[j - 1]);
    tabla_rendben(tablak[j - 1]);
    ertekek_rendben(tablak[j - 1]);
    kiir_ellenoriz(tablak[j - 1]);
  }

  const tabla* vegso = &tablak[0];
  for (int j = 2; j <= n; ++j) {
    tabla& cel = vegso == &tablak[n] ? tablak[n + 1] : tablak[n];
    urit(cel);
    join_ellenoriz(*vegso, tablak[j - 1], cel);
    vegso = &cel;
  }
  kiir_ellenoriz(*vegso);

  // The output file: the input's copy, one more line end, the result block.
  kimenet ki;
  ki.cel = nullptr;
  ir(ki, inp.szoveg);
  sorvege(ki);
  eredmenyblokk(ki, *vegso);
  const std::string_view kimeneti = tartalom(ki);
  kell(kimeneti.substr(0, meret) == std::string_view(reinterpret_cast<const char*>(adat), meret));
  kell(kimeneti.substr(meret, 1) == "\n");
  kell(kimeneti.substr(meret + 1) == blokkszoveg(*vegso));
}

// A warning is one line of text.
void figyelmeztetes_ellenoriz(int, const std::string& sor) {
  kell(sor.size() > 1 && sor.find('\n') == sor.size() - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* adat, std::size_t meret) {
  figyelmeztetes_kiiro = figyelmeztetes_ellenoriz;
  konzol.cel = nullptr;
  konzol.hossz = 0;
  try {
    futas(adat, meret);
  } catch (const hiba& h) {
    // A refusal of the input: exit status 2 and one line of text.
    kell(h.kod == kHibasInput);
    kell(!h.uzenet.empty() && h.uzenet.find('\n') == std::string::npos);
  }
  konzol.hossz = 0;
  return 0;
}
