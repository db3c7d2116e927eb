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
  kell(t.fej.size() == static_cast<std::size_t>(t.oszlop));
  for (const std::string& nev : t.fej)
    for (unsigned char c : nev) kell(!ures(c));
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

vart_join egyszeru_join(const tabla& bal, const tabla& jobb) {
  vart_join v;
  std::vector<std::pair<int, int>> parok;
  for (int j = 0; j < bal.oszlop; ++j)
    for (int k = 0; k < jobb.oszlop; ++k)
      if (bal.fej[j] == jobb.fej[k]) parok.emplace_back(j, k);
  if (parok.size() > kMaxKozos || bal.oszlop + jobb.oszlop > kMaxOszlop) {
    v.elutasit = true;
    return v;
  }
  // The column merge: (from the right table?, column).
  std::vector<std::pair<bool, int>> oszlopok;
  for (int i = 0, k = 0; i < bal.oszlop || k < jobb.oszlop;) {
    if (k == jobb.oszlop || (i < bal.oszlop && bal.fej[i] < jobb.fej[k])) {
      oszlopok.emplace_back(false, i++);
    } else if (i == bal.oszlop || bal.fej[i] > jobb.fej[k]) {
      oszlopok.emplace_back(true, k++);
    } else {
      oszlopok.emplace_back(true, k++);
      ++i;
    }
  }
  for (const auto& [jobbrol, o] : oszlopok) v.fej.push_back((jobbrol ? jobb : bal).fej[o]);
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
  kell(cel.fej == v.fej);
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
    s += ujratagol(t.fej[k]);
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
void figyelmeztetes_ellenoriz(const std::string& sor) {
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
    kell(!h.szoveg.empty() && h.szoveg.find('\n') == std::string::npos);
  }
  konzol.hossz = 0;
  return 0;
}
