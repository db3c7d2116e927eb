#include "olvaso.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "bajtkereso.h"
#include "bemenet.h"
#include "figyelmeztetes.h"
#include "hiba.h"
#include "kisbetu.h"
#include "utf8.h"

folyam inp;
char ch = '\0';
std::string str;

namespace {

// Moves the reader past white space, counting the line feeds it passes: so
// the reader knows the line it stands on, and a warning's line costs no walk
// over the text before it. Every line feed outside a word is passed here. The
// zero bytes after the text end the loop without a test of the end.
void terkozt_atlep() {
  const char* const s = inp.szoveg.data();
  std::size_t p = inp.poz;
  int sorszam = inp.sorszam;
  for (;; ++p) {
    const char c = s[p];
    if (c == '\n')
      ++sorszam;
    else if (!terkoz(static_cast<unsigned char>(c)))
      break;
  }
  inp.poz = p;
  inp.sorszam = sorszam;
}

// The line of byte `poz`, for a refusal, which may name a byte behind the
// reader.
int sorszama(std::size_t poz) { return ::sorszama(inp.szoveg, poz); }

// Shows a warning of the reader.
void figyelmeztet(int sorszam, uzenet mit) { ::figyelmeztet(*inp.figyelo, sorszam, std::move(mit)); }

// Its line that counts those of a kind not shown.
void osszegez(const szamlalo& sz, uzenet mit) { ::osszegez(*inp.figyelo, sz, std::move(mit)); }

// Tracks the depth of parentheses while `c` is read.
void melyseg_kovet(int& melyseg, char c) {
  if (c == '(') ++melyseg;
  if (c == ')') --melyseg;
}

// Refuses the input at byte `poz`.
[[noreturn]] void bemenet_hibas(std::size_t poz, uzenet mit) {
  elutasit(kHibasInput, inp.nev, sorszama(poz), std::move(mit));
}

// Refuses the input at byte `poz`: too many of a kind, `legfeljebb` at most.
[[noreturn]] void tul_sok(std::size_t poz, uzenet_fajta mi, int legfeljebb) {
  bemenet_hibas(poz, {mi, {szamkent(legfeljebb)}});
}

// Skips white space and takes the next byte into `ch`; false at the end.
bool karakter_olvas() {
  terkozt_atlep();
  const std::size_t p = inp.poz;
  if (p == inp.szoveg.size()) return false;
  inp.utolso = p;
  ch = inp.szoveg[p];
  ++inp.poz;
  return true;
}

// A byte read that the input must still have; `hol` says where it ended.
void karakter_kell(uzenet_fajta hol) {
  if (!karakter_olvas()) bemenet_hibas(inp.utolso, {hol, {}});
}

// Warns, once, of a file that does not look like single-byte or UTF-8 text: a
// UTF-8 byte-order mark at its start, or NUL bytes (a file saved as UTF-16).
void kodolas_ellenoriz() {
  const std::string_view s = inp.szoveg;
  if (s.substr(0, 3) == "\xef\xbb\xbf") {
    figyelmeztet(1, {uzenet_fajta::bom, {}});
  } else if (s.find('\0') != std::string_view::npos) {
    figyelmeztet(1, {uzenet_fajta::nul_bajtok, {}});
    inp.figyelo->lezarva = true;
  }
}

// Warns of a file whose first five characters, which the join line's reader
// skips whatever they are, are not JOIN( in any letter case (a file without
// a join line, or with JOIN ( written apart): a name, or a block, is lost.
// A byte-order mark has its own warning.
void join_eleje_ellenoriz() {
  const std::string_view s = inp.szoveg;
  if (s.size() < 5 || s.substr(0, 3) == "\xef\xbb\xbf" || ascii_kisbetusen_egyenlo(s.substr(0, 5), "join("))
    return;
  figyelmeztet(1, {uzenet_fajta::nem_join, {szovegkent(idezve(s.substr(0, 5)))}});
}

// Reads bytes into `str` until the parentheses open at depth `melyseg` are
// closed; false when the input ends first.
bool zarojelig_olvas(int melyseg) {
  while (melyseg != 0) {
    if (!karakter_olvas()) return false;
    str.push_back(ch);
    melyseg_kovet(melyseg, ch);
  }
  return true;
}

// Reads on until the header in `str` has closed the parenthesis that its name
// opened. The depth is taken from `str` itself, so a header whose first word
// already closes it, such as s(b), is complete as it stands.
void fejlec_kiegeszit() {
  int melyseg = 0;
  for (std::size_t i = str.find('('); i < str.size(); ++i) {
    melyseg_kovet(melyseg, str[i]);
    if (melyseg == 0) break;
  }
  inp.fejlec = zarojelig_olvas(melyseg) ? fuggo::kesz : fuggo::hianyos;
}

// The pending header, read as it stands in the input from `inp.fej_kezd`: the
// relation's name is the word before the opening parenthesis; each attribute
// is stored with its white space removed, and the length of its name as
// written (up to the first white space inside it) is kept for the messages.
fejlec fejlec_olvas() {
  const std::string_view s = inp.szoveg;
  const std::size_t kezd = inp.fej_kezd;
  std::size_t p = s.find('(', kezd);
  std::size_t eleje = p;
  while (eleje > kezd && !terkoz(static_cast<unsigned char>(s[eleje - 1]))) --eleje;
  fejlec f;
  f.nev.assign(s.substr(eleje, p - eleje));
  f.sorszam = inp.fej_sorszam;
  NJ_ELLENORIZ(f.sorszam == sorszama(eleje));
  f.nevek.assign(1, std::string());
  f.nevhossz.assign(1, 0);
  bool elkezdodott = false;  // the attribute's first byte has come
  bool nevben = true;        // no white space after it yet
  int melyseg = 1;
  for (++p; p < s.size(); ++p) {
    const char c = s[p];
    if (c == ',') {
      if (f.nevek.size() == kMaxOszlop)
        tul_sok(kezd, uzenet_fajta::tul_sok_attributum, kMaxOszlop);
      // A comma inside a type's parentheses, such as decimal(10,2), parts
      // the attribute all the same.
      if (melyseg > 1) f.tipusban_vesszo.push_back(f.nevek.size() - 1);
      f.nevek.emplace_back();
      f.nevhossz.push_back(0);
      elkezdodott = false;
      nevben = true;
      continue;
    }
    if (terkoz(static_cast<unsigned char>(c))) {
      nevben = !elkezdodott;
      continue;
    }
    melyseg_kovet(melyseg, c);
    if (melyseg == 0) break;
    elkezdodott = true;
    f.nevek.back().push_back(c);
    if (nevben) ++f.nevhossz.back();
  }
  return f;
}

// The warnings of a header: its name against the join line's name in its
// place, and empty attribute names.
void fejlec_figyelmeztetesei(const fejlec& f) {
  // A block read alone (blokkot_olvas) has no join line to stand against.
  if (static_cast<std::size_t>(inp.blokkszam) <= inp.join_nevek.size()) {
    const std::string& joinban = inp.join_nevek[static_cast<std::size_t>(inp.blokkszam) - 1];
    if (f.nev.empty())
      figyelmeztet(f.sorszam, {uzenet_fajta::nincs_neve, {szovegkent(joinban)}});
    else if (f.nev != joinban)
      figyelmeztet(f.sorszam, {uzenet_fajta::mas_nev, {szovegkent(f.nev), szovegkent(joinban)}});
  }
  std::vector<uzenet> uresek;
  for (std::size_t k = 0; k < f.nevek.size(); ++k)
    if (f.nevek[k].empty())
      uresek.push_back({uzenet_fajta::oszlop_sorszama, {szamkent(static_cast<long long>(k) + 1)}});
  if (!uresek.empty())
    figyelmeztet(f.sorszam, {uzenet_fajta::ures_attributumnev, {listakent(std::move(uresek))}});
  szamlalo vesszok;
  for (std::size_t k : f.tipusban_vesszo) {
    if (!vesszok.mutat()) continue;
    auto irva_ = [&](std::size_t i) { return szovegkent(irva(f.nevek[i], f.nevhossz[i])); };
    figyelmeztet(f.sorszam, {uzenet_fajta::tipusban_vesszo, {irva_(k), irva_(k + 1)}});
  }
  osszegez(vesszok, {uzenet_fajta::tipusban_vesszo_osszeg, {szovegkent(f.nev)}});
}

// The warnings of the word `szo` that begins the header after block
// `inp.blokkszam`: a word that is no header's first word (which leaves one
// parenthesis open, and has no comma before it), most likely a data row with
// a value that holds a parenthesis, as Math(BSc); and a block past the last
// that the join line names, which is not loaded.
void kovetkezo_fejlec_figyelmeztetesei(std::string_view szo) {
  const std::size_t nyito = szo.find('(');
  int melyseg = 0;
  for (const char c : szo.substr(nyito)) melyseg_kovet(melyseg, c);
  if (melyseg != 1 || szo.substr(0, nyito).find(',') != std::string_view::npos)
    figyelmeztet(inp.fej_sorszam, {uzenet_fajta::zarojeles_szo, {szovegkent(std::string(szo))}});
  const std::size_t n = inp.join_nevek.size();
  if (n > 0 && static_cast<std::size_t>(inp.blokkszam) == n)
    figyelmeztet(inp.fej_sorszam, {uzenet_fajta::nem_betoltott_blokk,
                                   {szovegkent(std::string(szo.substr(0, nyito))), szamkent(static_cast<long long>(n))}});
}

// The warning of a data row whose number of values is not the number of the
// relation's attributes.
uzenet ertekszam_szoveg(const tabla& t, std::size_t ertekszam) {
  return {ertekszam < static_cast<std::size_t>(t.oszlop) ? uzenet_fajta::ertekszam_kevesebb
                                                         : uzenet_fajta::ertekszam_tobb,
          {szamkent(static_cast<long long>(ertekszam)), szovegkent(tabla_neve(t)),
           szamkent(t.oszlop)}};
}

// What the next word of the input turned out to be.
enum class szo { nincs, fejlec_kezdete, adatsor };

// The end of the word that starts at `p`: the next white space, or the
// text's end. `zarojel` tells whether the word holds an opening parenthesis.
std::size_t szo_vege(std::size_t p, bool& zarojel) {
  const char* const s = inp.szoveg.data();
  const std::size_t n = inp.szoveg.size();
  zarojel = false;
  // The text's end is followed by zero bytes, which end the last block.
  for (std::size_t blokk = p;; blokk += 16) {
    for (std::uint32_t m = bajtkereso::szohatarok(s + blokk); m != 0; m &= m - 1) {
      const std::size_t i = blokk + bajtkereso::elso(m);
      if (i >= n) return n;
      if (s[i] == '(')
        zarojel = true;
      else if (terkoz(static_cast<unsigned char>(s[i])))
        return i;
    }
  }
}

// Finds the next word, [kezd, veg) of the text: a word that holds an opening
// parenthesis begins the next header, any other is a data row.
szo kovetkezo_szo(std::size_t& kezd, std::size_t& veg) {
  terkozt_atlep();
  const std::size_t p = inp.poz;
  if (p == inp.szoveg.size()) return szo::nincs;
  kezd = p;
  bool zarojel = false;
  veg = inp.poz = szo_vege(p, zarojel);
  inp.utolso = veg - 1;
  return zarojel ? szo::fejlec_kezdete : szo::adatsor;
}

// Stores the offsets of the data row [kezd, veg) of the text at `h`, room for
// `oszlop` + 1, and returns the number of its values. A comma ends a value,
// and the byte right after a comma always belongs to the next value; values
// past the last column are counted but not kept. The length of every value
// is ORed into `hosszak`, so that the writers know whether all are short.
std::size_t adatsort_tarol(std::uint32_t* h, std::size_t oszlop, std::size_t kezd, std::size_t veg,
                           std::size_t& hosszak) {
  const char* const s = inp.szoveg.data();
  // h[k] is where value k starts: right after the comma that ends value k-1.
  h[0] = static_cast<std::uint32_t>(kezd);
  std::size_t k = 0;
  std::size_t ertekben = veg;  // the byte after the latest comma: never a comma that ends
  std::size_t eleje = kezd;    // where the latest value starts
  std::size_t hossz = 0;       // the lengths ORed, in a register
  for (std::size_t blokk = kezd; blokk < veg; blokk += 16) {
    std::uint32_t m = bajtkereso::bajtok(s + blokk, ',');
    if (veg - blokk < 16) m &= (1u << (veg - blokk)) - 1;
    for (; m != 0; m &= m - 1) {
      const std::size_t i = blokk + bajtkereso::elso(m);
      if (i == ertekben) continue;
      hossz |= i - eleje;
      eleje = ertekben = i + 1;
      if (++k == kMaxOszlop)
        tul_sok(kezd, uzenet_fajta::tul_sok_ertek, kMaxOszlop);
      if (k <= oszlop) h[k] = static_cast<std::uint32_t>(i + 1);
    }
  }
  hosszak |= hossz | (veg - eleje);
  // The last value ends with the row, as though a comma followed it, and
  // every missing value is an empty one a byte further: each value ends one
  // byte before the next one starts.
  for (std::size_t j = k + 1; j <= oszlop; ++j)
    h[j] = static_cast<std::uint32_t>(veg + 1 + (j - k - 1));
  return k + 1;
}

}  // namespace

void olvasast_kezd(std::string nev, std::string_view szoveg, figyelmeztetesek& f) {
  // The zero bytes after the text end the white space and the words.
  NJ_ELLENORIZ(utana_nullak(szoveg));
  inp = folyam{};
  inp.nev = std::move(nev);
  inp.szoveg = szoveg;
  inp.figyelo = &f;
  ch = '\0';
  str.clear();
}

int nevbeolvas(std::array<std::string, kMaxNev + 1>& nevek) {
  kodolas_ellenoriz();
  join_eleje_ellenoriz();
  for (int i = 0; i < 6; ++i) karakter_kell(uzenet_fajta::vege_join_sorban);
  int n = 0;
  std::string nev;
  for (;;) {
    nev.push_back(ch);
    karakter_kell(uzenet_fajta::vege_join_sorban);
    if (ch == ',' || ch == ')') {
      if (n == kMaxNev)
        tul_sok(inp.utolso, uzenet_fajta::tul_sok_nev, kMaxNev);
      inp.join_nevek.push_back(nev);
      nevek[++n] = std::move(nev);
      nev.clear();
      if (ch == ',') karakter_kell(uzenet_fajta::vege_join_sorban);
    }
    if (ch == ')') return n;
  }
}

void elofeltolt() {
  while (ch != '(') {
    karakter_kell(uzenet_fajta::vege_elso_fejlec_elott);
    if (str.empty()) inp.fej_kezd = inp.utolso;
    str.push_back(ch);
  }
  // The name stands with the parenthesis, with no white space between them.
  inp.fej_sorszam = inp.sorszam;
  if (!zarojelig_olvas(1))
    bemenet_hibas(inp.utolso, {uzenet_fajta::vege_elso_fejlecben, {}});
  inp.fejlec = fuggo::kesz;
}

void feltolt(tabla& t, const fejlec* fej, std::vector<beolvasott_sor>* sorok) {
  ++inp.blokkszam;
  fejlec f;
  if (fej != nullptr) {
    f = *fej;
  } else {
    if (inp.fejlec == fuggo::nincs)
      bemenet_hibas(inp.utolso, {uzenet_fajta::hianyzik_blokk, {szamkent(inp.blokkszam)}});
    if (inp.fejlec == fuggo::hianyos)
      bemenet_hibas(inp.fej_kezd, {uzenet_fajta::vege_fejlecben, {szamkent(inp.blokkszam)}});
    f = fejlec_olvas();
    fejlec_figyelmeztetesei(f);
  }
  // Room for as many rows as the rest of the text could hold, each a byte and
  // a line end; each row's offsets are stored in place.
  const std::size_t max_sor =
      std::min<std::size_t>(kMaxAdatsor, (inp.szoveg.size() - inp.poz) / 2 + 1);

  relaciot_kezd(t, inp.szoveg, std::move(f), max_sor);

  const std::size_t oszlop = static_cast<std::size_t>(t.oszlop);
  int r = 1;
  std::size_t kezd = 0;
  std::size_t veg = 0;
  szamlalo elterok;
  szo mi;
  std::size_t hosszak = 0;
  bool rovid_sora = false;
  while ((mi = kovetkezo_szo(kezd, veg)) == szo::adatsor) {
    if (r == kMaxSor) {
      // The row beyond the last one that fits: its values are still counted.
      std::array<std::uint32_t, kMaxOszlop + 1> eldobott;
      std::size_t eldobott_hosszak = 0;
      adatsort_tarol(eldobott.data(), 0, kezd, veg, eldobott_hosszak);
      tul_sok(kezd, uzenet_fajta::tul_sok_adatsor, kMaxAdatsor);
    }
    const std::size_t ertekszam = adatsort_tarol(sor_hatarai(t, r), oszlop, kezd, veg, hosszak);
    sor_sorszamat_tarol(t, r, inp.sorszam);
    if (sorok != nullptr) sorok->push_back({inp.sorszam, ertekszam});
    rovid_sora |= ertekszam < oszlop;
    if (ertekszam != oszlop && elterok.mutat()) {
      NJ_ELLENORIZ(inp.sorszam == sorszama(kezd));
      figyelmeztet(inp.sorszam, ertekszam_szoveg(t, ertekszam));
    }
    ++r;
  }
  relaciot_lezar(t, r, rovid_sora, hosszak < kRovidErtek);
  osszegez(elterok, {uzenet_fajta::ertekszam_osszeg, {szovegkent(tabla_neve(t))}});

  inp.fejlec = fuggo::nincs;
  if (mi == szo::fejlec_kezdete) {
    str.assign(inp.szoveg.substr(kezd, veg - kezd));
    inp.fej_kezd = kezd;
    inp.fej_sorszam = inp.sorszam;
    kovetkezo_fejlec_figyelmeztetesei(str);
    fejlec_kiegeszit();
  }
}

std::vector<beolvasott_sor> blokkot_olvas(std::string nev, std::string_view szoveg,
                                          const fejlec& fej, tabla& t, figyelmeztetesek& f,
                                          int& masik_fejlec) {
  olvasast_kezd(std::move(nev), szoveg, f);
  // The first word, a byte at a time (the rows' word finder stays theirs):
  // with an opening parenthesis, it begins the header.
  terkozt_atlep();
  std::size_t veg = inp.poz;
  bool zarojel = false;
  for (; veg < szoveg.size() && !terkoz(static_cast<unsigned char>(szoveg[veg])); ++veg)
    zarojel |= szoveg[veg] == '(';
  std::vector<beolvasott_sor> sorok;
  if (zarojel) {
    elofeltolt();
    feltolt(t, nullptr, &sorok);
  } else {
    feltolt(t, &fej, &sorok);
  }
  masik_fejlec = inp.fejlec == fuggo::nincs ? 0 : inp.fej_sorszam;
  return sorok;
}
