#include "relations.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "konzol.h"

bemenet inp;
char ch = '\0';
std::string str;

namespace {

// Where the reader stands beyond `inp`, `ch` and `str`.
std::size_t utolso = 0;     // offset of the last byte read, for line numbers
std::size_t fej_kezd = 0;   // offset where the pending header begins
int betoltott = 0;          // relation blocks loaded so far
enum class fuggo { nincs, hianyos, kesz } fejlec = fuggo::nincs;  // the pending header

constexpr std::array<bool, 256> kUres = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'}) t[c] = true;
  return t;
}();

bool ures(char c) { return kUres[static_cast<unsigned char>(c)]; }

[[noreturn]] void elutasit(std::size_t poz, std::string szoveg) {
  throw hiba{kHibasInput, inp.nev, sorszama(poz), std::move(szoveg)};
}

// Skips white space and takes the next byte into `ch`; false at the end.
bool karakter_olvas() {
  const std::string& s = inp.szoveg;
  std::size_t p = inp.poz;
  while (p < s.size() && ures(s[p])) ++p;
  inp.poz = p;
  if (p == s.size()) return false;
  utolso = p;
  ch = s[p];
  ++inp.poz;
  return true;
}

// A character read that the input must still have.
void karakter_kell(const char* hol) {
  if (!karakter_olvas()) elutasit(utolso, std::string("varatlan fajlvege ") + hol);
}

// Skips white space and takes the word after it, the bytes [kezd, veg) of the
// text; false at the end.
bool szo_olvas(std::size_t& kezd, std::size_t& veg) {
  const std::string& s = inp.szoveg;
  std::size_t p = inp.poz;
  while (p < s.size() && ures(s[p])) ++p;
  kezd = p;
  while (p < s.size() && !ures(s[p])) ++p;
  veg = p;
  inp.poz = p;
  if (kezd == veg) return false;
  utolso = veg - 1;
  return true;
}

std::string sorszam_szoveg(int j) { return "a(z) " + std::to_string(j) + ". relacio"; }

// Reads on until the header in `str` has closed the parenthesis that its name
// opened. The depth is taken from `str` itself, so a header whose first word
// already closes it, such as s(b), is complete as it stands.
void fejlec_kiegeszit() {
  int melyseg = 0;
  for (std::size_t i = str.find('('); i < str.size(); ++i) {
    if (str[i] == '(') ++melyseg;
    if (str[i] == ')' && --melyseg == 0) break;
  }
  while (melyseg != 0) {
    if (!karakter_olvas()) {
      fejlec = fuggo::hianyos;
      return;
    }
    str.push_back(ch);
    if (ch == '(') ++melyseg;
    if (ch == ')') --melyseg;
  }
  fejlec = fuggo::kesz;
}

// Fills the header row of `t` from the pending header in `str`.
void fejsor(tabla& t) {
  t.fej.assign(1, std::string());
  int melyseg = 1;
  for (std::size_t i = str.find('(') + 1; i < str.size(); ++i) {
    const char c = str[i];
    if (c == ',') {
      if (t.fej.size() == kMaxOszlop)
        elutasit(fej_kezd, "tul sok attributum a fejlecben (legfeljebb 50)");
      t.fej.emplace_back();
      continue;
    }
    if (c == '(') ++melyseg;
    if (c == ')') --melyseg;
    if (melyseg == 0) break;
    t.fej.back().push_back(c);
  }
  t.oszlop = static_cast<int>(t.fej.size());
}

// Appends one data row, the word [kezd, veg), to `t`: a comma ends a value and
// the byte right after a comma always belongs to the next value.
void adatsor(tabla& t, std::size_t kezd, std::size_t veg) {
  const char* s = inp.szoveg.data();
  const std::size_t elso = t.adat.size();
  t.adat.resize(elso + static_cast<std::size_t>(t.oszlop));
  int k = 0;
  std::size_t ertek_kezd = kezd;
  for (;;) {
    std::size_t keres = (k == 0) ? ertek_kezd : std::min(ertek_kezd + 1, veg);
    const void* vesszo = std::memchr(s + keres, ',', veg - keres);
    const std::size_t ertek_veg = vesszo ? static_cast<const char*>(vesszo) - s : veg;
    if (k < t.oszlop)
      t.adat[elso + k] = {static_cast<std::uint32_t>(ertek_kezd),
                          static_cast<std::uint32_t>(ertek_veg - ertek_kezd)};
    if (ertek_veg == veg) return;
    if (++k == kMaxOszlop) elutasit(kezd, "tul sok ertek az adatsorban (legfeljebb 50)");
    ertek_kezd = ertek_veg + 1;
  }
}

}  // namespace

std::string_view ertek(const tabla& t, int r, int k) {
  if (r == 0) return k < static_cast<int>(t.fej.size()) ? std::string_view(t.fej[k]) : "";
  if (r >= t.sor || k >= t.oszlop) return "";
  const std::size_t i = static_cast<std::size_t>(r - 1) * t.oszlop + k;
  if (i >= t.adat.size()) return "";
  const cella c = t.adat[i];
  return std::string_view(t.szoveg->data() + c.kezd, c.hossz);
}

void urit(tabla& t) {
  t.fej.clear();
  t.adat.clear();
}

void kiir(const tabla& t) {
  for (int r = 0; r < t.sor; ++r) {
    for (int k = 0; k < t.oszlop; ++k) {
      ir(konzol, ertek(t, r, k));
      ir(konzol, k == 0 ? " " : "     ");
    }
    sorvege(konzol);
  }
}

int sorszama(std::size_t poz) {
  poz = std::min(poz, inp.szoveg.size());
  return 1 + static_cast<int>(std::count(inp.szoveg.begin(), inp.szoveg.begin() + poz, '\n'));
}

void inp_szovegbol(std::string nev, std::string szoveg) {
  inp.nev = std::move(nev);
  inp.szoveg = std::move(szoveg);
  inp.poz = 0;
  ch = '\0';
  str.clear();
  utolso = fej_kezd = 0;
  betoltott = 0;
  fejlec = fuggo::nincs;
}

void inp_megnyit(const std::string& nev) {
  if (nev.empty()) throw hiba{kNincsInput, "", 0, "nincs megadva inputfajl"};
  std::FILE* f = std::fopen(nev.c_str(), "rb");
  if (f == nullptr)
    throw hiba{kNincsInput, nev, 0,
               std::string("az inputfajl nem nyithato meg: ") + std::strerror(errno)};
  std::string szoveg;
  std::string darab(1 << 20, '\0');
  int hibakod = 0;
  for (;;) {
    const std::size_t n = std::fread(darab.data(), 1, darab.size(), f);
    szoveg.append(darab, 0, n);
    if (n < darab.size()) {
      if (std::ferror(f)) hibakod = errno;
      break;
    }
    if (szoveg.size() > std::numeric_limits<std::uint32_t>::max()) break;
  }
  std::fclose(f);
  if (hibakod != 0)
    throw hiba{kNincsInput, nev, 0,
               std::string("az inputfajl nem olvashato: ") + std::strerror(hibakod)};
  if (szoveg.size() > std::numeric_limits<std::uint32_t>::max())
    throw hiba{kHibasInput, nev, 0, "az inputfajl tul nagy (legfeljebb 4 GiB)"};
  inp_szovegbol(nev, std::move(szoveg));
}

int nevbeolvas(std::array<std::string, kMaxNev + 1>& nevek) {
  for (int i = 0; i < 6; ++i) karakter_kell("a join sorban");
  int n = 0;
  std::string nev;
  for (;;) {
    nev.push_back(ch);
    karakter_kell("a join sorban");
    if (ch == ',' || ch == ')') {
      if (n == kMaxNev) elutasit(utolso, "tul sok nev a join sorban (legfeljebb 9)");
      nevek[++n] = std::move(nev);
      nev.clear();
      if (ch == ',') karakter_kell("a join sorban");
    }
    if (ch == ')') return n;
  }
}

void elofeltolt() {
  while (ch != '(') {
    karakter_kell("az elso relacio fejlece elott");
    if (str.empty()) fej_kezd = utolso;
    str.push_back(ch);
  }
  int melyseg = 1;
  while (melyseg != 0) {
    karakter_kell("az elso relacio fejleceben");
    str.push_back(ch);
    if (ch == '(') ++melyseg;
    if (ch == ')') --melyseg;
  }
  fejlec = fuggo::kesz;
}

void feltolt(tabla& t) {
  ++betoltott;
  if (fejlec == fuggo::nincs)
    elutasit(utolso, "varatlan fajlvege: hianyzik " + sorszam_szoveg(betoltott));
  if (fejlec == fuggo::hianyos)
    elutasit(fej_kezd, "varatlan fajlvege " + sorszam_szoveg(betoltott) + " fejleceben");

  t.szoveg = &inp.szoveg;
  t.sorszam = sorszama(fej_kezd);
  fejsor(t);

  t.adat.clear();
  int r = 1;
  std::size_t kezd = 0;
  std::size_t veg = 0;
  fejlec = fuggo::nincs;
  while (szo_olvas(kezd, veg)) {
    if (std::memchr(inp.szoveg.data() + kezd, '(', veg - kezd) != nullptr) {
      str.assign(inp.szoveg, kezd, veg - kezd);
      fej_kezd = kezd;
      fejlec_kiegeszit();
      break;
    }
    if (r == kMaxSor) elutasit(kezd, "tul sok adatsor a relacioban (legfeljebb 9999)");
    adatsor(t, kezd, veg);
    ++r;
  }
  t.sor = r;
}
