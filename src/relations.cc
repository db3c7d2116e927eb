#include "relations.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "bajtkereso.h"
#include "figyelmeztetes.h"
#include "konzol.h"
#include "platform.h"

bemenet inp;
char ch = '\0';
std::string str;

namespace {

// Where the reader stands beyond `inp`, `ch` and `str`.
std::size_t utolso = 0;               // offset of the last byte read, for line numbers
std::size_t fej_kezd = 0;             // offset where the pending header begins
int betoltott = 0;                    // relation blocks loaded so far
std::vector<std::string> join_nevek;  // the names on the join line
enum class fuggo { nincs, hianyos, kesz } fejlec = fuggo::nincs;  // the pending header

// The first byte at or after `p` that is not white space.
std::size_t uresek_utan(std::size_t p) {
  const std::string_view s = inp.szoveg;
  while (p < s.size() && ures(static_cast<unsigned char>(s[p]))) ++p;
  return p;
}

// Tracks the depth of parentheses while `c` is read.
void melyseg_kovet(int& melyseg, char c) {
  if (c == '(') ++melyseg;
  if (c == ')') --melyseg;
}

// Refuses the input at byte `poz`.
[[noreturn]] void bemenet_hibas(std::size_t poz, std::string uzenet) {
  elutasit(kHibasInput, inp.nev, sorszama(poz), std::move(uzenet));
}

// Skips white space and takes the next byte into `ch`; false at the end.
bool karakter_olvas() {
  const std::size_t p = inp.poz = uresek_utan(inp.poz);
  if (p == inp.szoveg.size()) return false;
  utolso = p;
  ch = inp.szoveg[p];
  ++inp.poz;
  return true;
}

// A character read that the input must still have.
void karakter_kell(const char* hol) {
  if (!karakter_olvas()) bemenet_hibas(utolso, std::string("varatlan fajlvege ") + hol);
}

// Warns, once, of a file that does not look like single-byte or UTF-8 text: a
// UTF-8 byte-order mark at its start, or NUL bytes (a file saved as UTF-16).
void kodolas_ellenoriz() {
  const std::string_view s = inp.szoveg;
  if (s.substr(0, 3) == "\xef\xbb\xbf") {
    figyelmeztet(inp.nev, 1,
                 "a fajl UTF-8 bajtsorrend-jellel (BOM) kezdodik: a join sor elso ot karaktere "
                 "ezt is tartalmazza, ezert a nevekbol betuk maradnak le; mentse a fajlt BOM "
                 "nelkul");
  } else if (s.find('\0') != std::string_view::npos) {
    figyelmeztet(inp.nev, 1,
                 "a fajlban NUL bajtok vannak: UTF-16 (Unicode) kodolasu? a program bajtonkent "
                 "olvas; mentse a fajlt UTF-8 vagy ANSI kodolassal");
    tobbi_elhallgatva = true;
  }
}

std::string sorszam_szoveg(int j) { return "a(z) " + std::to_string(j) + ". relacio"; }

// Reads characters into `str` until the parentheses open at depth `melyseg`
// are closed; false when the input ends first.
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
  fejlec = zarojelig_olvas(melyseg) ? fuggo::kesz : fuggo::hianyos;
}

// Fills the header row of `t` from the pending header, read as it stands in
// the input from `fej_kezd`: the relation's name is the word before the
// opening parenthesis; each attribute is stored with its white space removed,
// and the length of its name as written (up to the first white space inside
// it) is kept for the warnings.
void fejlec_olvas(tabla& t) {
  const std::string_view s = inp.szoveg;
  std::size_t p = s.find('(', fej_kezd);
  std::size_t eleje = p;
  while (eleje > fej_kezd && !ures(static_cast<unsigned char>(s[eleje - 1]))) --eleje;
  t.nev.assign(s.substr(eleje, p - eleje));
  t.fejpoz = eleje;
  t.fej.assign(1, std::string());
  t.nevhossz.assign(1, 0);
  bool elkezdodott = false;  // the attribute's first byte has come
  bool nevben = true;        // no white space after it yet
  int melyseg = 1;
  for (++p; p < s.size(); ++p) {
    const char c = s[p];
    if (c == ',') {
      if (t.fej.size() == kMaxOszlop)
        bemenet_hibas(fej_kezd, "tul sok attributum a fejlecben (legfeljebb 50)");
      t.fej.emplace_back();
      t.nevhossz.push_back(0);
      elkezdodott = false;
      nevben = true;
      continue;
    }
    if (ures(static_cast<unsigned char>(c))) {
      nevben = !elkezdodott;
      continue;
    }
    melyseg_kovet(melyseg, c);
    if (melyseg == 0) break;
    elkezdodott = true;
    t.fej.back().push_back(c);
    if (nevben) ++t.nevhossz.back();
  }
  t.oszlop = static_cast<int>(t.fej.size());
}

// The warnings of a loaded header: its name against the join line's name in
// its place, and empty attribute names.
void fejlec_figyelmeztetesei(const tabla& t) {
  const std::string& joinban = join_nevek[betoltott - 1];
  if (t.nev.empty()) {
    figyelmeztet(inp.nev, sorszama(t.fejpoz),
                 "a relacioblokknak nincs neve (szokoz all a neve es a nyito zarojel kozott? a "
                 "nev akkor az elozo blokk adatsora lett), a join sorban ezen a helyen " +
                     joinban + " all");
  } else if (t.nev != joinban) {
    figyelmeztet(inp.nev, sorszama(t.fejpoz),
                 "a relacioblokk neve " + t.nev + ", de a join sorban ezen a helyen " + joinban +
                     " all: a blokkok a fajlbeli sorrendjukben toltodnek be, a nevuktol "
                     "fuggetlenul");
  }
  std::string uresek;
  for (std::size_t k = 0; k < t.fej.size(); ++k) {
    if (!t.fej[k].empty()) continue;
    if (!uresek.empty()) uresek += ", ";
    uresek += std::to_string(k + 1) + ".";
  }
  if (!uresek.empty())
    figyelmeztet(inp.nev, sorszama(t.fejpoz),
                 "ures attributumnev a fejlecben (" + uresek +
                     " oszlop): dupla vesszo, vagy vesszo a zaro zarojel elott?");
}

// The warning of a data row whose number of values is not the number of the
// relation's attributes.
std::string ertekszam_szoveg(const tabla& t, std::size_t ertekszam) {
  const std::string alap = "az adatsorban " + std::to_string(ertekszam) + " ertek van, de a(z) " +
                           t.nev + " relacionak " + std::to_string(t.oszlop) + " attributuma van: ";
  if (ertekszam < static_cast<std::size_t>(t.oszlop))
    return alap +
           "a hianyzo ertekek uresek (szokoz van egy ertekben, es a sor ketteszakadt? hianyzik "
           "egy ertek vagy vesszo?)";
  return alap +
         "a tobbi ertek elveszik (pontosvesszo helyett vesszo, vesszo egy idezett ertekben, "
         "vagy vesszo a sor vegen?)";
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
      else if (ures(static_cast<unsigned char>(s[i])))
        return i;
    }
  }
}

// Finds the next word, [kezd, veg) of the text: a word that holds an opening
// parenthesis begins the next header, any other is a data row.
szo kovetkezo_szo(std::size_t& kezd, std::size_t& veg) {
  const std::size_t p = uresek_utan(inp.poz);
  if (p == inp.szoveg.size()) {
    inp.poz = p;
    return szo::nincs;
  }
  kezd = p;
  bool zarojel = false;
  veg = inp.poz = szo_vege(p, zarojel);
  utolso = veg - 1;
  return zarojel ? szo::fejlec_kezdete : szo::adatsor;
}

// Stores the offsets of the data row [kezd, veg) of the text at `h`, room for
// `oszlop` + 1, and returns the number of its values. A comma ends a value,
// and the byte right after a comma always belongs to the next value; values
// past the last column are counted but not kept. The length of every value
// is ORed into `hosszak`, for the print's fast path (`rovid_ertekei`).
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
      if (++k == kMaxOszlop) bemenet_hibas(kezd, "tul sok ertek az adatsorban (legfeljebb 50)");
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

std::string_view ertek(const tabla& t, int r, int k) {
  if (r < 0 || k < 0 || k >= kMaxOszlop) return "";
  if (r == 0) return k < static_cast<int>(t.fej.size()) ? std::string_view(t.fej[k]) : "";
  if (r >= t.sor || k >= t.oszlop) return "";
  if (!join_eredmeny(t)) {
    if (t.hatarok == nullptr) return "";
    const std::size_t lepes = static_cast<std::size_t>(t.oszlop) + 1;
    return ertek_hatarokbol(t.betoltott.data(),
                            t.hatarok + static_cast<std::size_t>(r - 1) * lepes + k);
  }
  const std::size_t i = static_cast<std::size_t>(r - 1) * t.forrasok.size();
  if (i >= t.forrassorok.size() || k >= static_cast<int>(t.helyek.size())) return "";
  const hely h = t.helyek[k];
  return ertek(*t.forrasok[h.forras], t.forrassorok[i + h.forras], h.oszlop);
}

std::pair<std::string_view, std::string_view> nev_es_tipus(const tabla& t, int k) {
  const std::string_view tarolt = ertek(t, 0, k);
  const std::size_t h = static_cast<std::size_t>(k) < t.nevhossz.size()
                            ? std::min(t.nevhossz[k], tarolt.size())
                            : tarolt.size();
  return {tarolt.substr(0, h), tarolt.substr(h)};
}

std::string megnevezes(const tabla& t) {
  if (!join_eredmeny(t)) return "a(z) " + t.nev + " relacio";
  return "az eddigi eredmeny (" + t.nev + ")";
}

int fejlec_sora(const tabla& t) { return sorszama(t.fejpoz); }

std::size_t forrasszam(const tabla& t) { return join_eredmeny(t) ? t.forrasok.size() : 1; }

namespace {

// Sets up the text and the offsets of the reader's sources.
void forrasokat_kezd(sorolvaso& o) {
  o.szoveg = o.forrasok[0]->betoltott.data();
  for (std::size_t f = 0; f < o.forrasszam; ++f) {
    const tabla& forras = *o.forrasok[f];
    assert(forras.betoltott.data() == o.szoveg);
    o.lepes[f] = static_cast<std::size_t>(forras.oszlop) + 1;
    o.alap[f] = forras.hatarok;
  }
}

}  // namespace

sorolvaso olvaso(const tabla& t) {
  sorolvaso o;
  const int n = std::clamp(t.oszlop, 0, kMaxOszlop);
  if (!join_eredmeny(t)) {
    o.forrasszam = 1;
    o.forrasok[0] = &t;
    for (int k = 0; k < n; ++k) o.helyek[k] = {0, k};
  } else {
    o.forrasszam = std::min<std::size_t>(t.forrasok.size(), kMaxOszlop);
    std::copy_n(t.forrasok.begin(), o.forrasszam, o.forrasok.begin());
    for (std::size_t f = 0; f < o.forrasszam; ++f) o.forrasindex[f] = f;
    std::copy_n(t.helyek.begin(), std::min<std::size_t>(t.helyek.size(), n), o.helyek.begin());
  }
  forrasokat_kezd(o);
  return o;
}

sorolvaso olvaso(const tabla& t, const int* oszlopok, int n) {
  if (!join_eredmeny(t)) {
    sorolvaso o = olvaso(t);
    for (int p = 0; p < n; ++p) o.helyek[p] = {0, oszlopok[p]};
    return o;
  }
  sorolvaso o;
  for (int p = 0; p < n; ++p) {
    const hely h = t.helyek[oszlopok[p]];
    std::size_t f = 0;
    while (f < o.forrasszam && o.forrasindex[f] != static_cast<std::size_t>(h.forras)) ++f;
    if (f == o.forrasszam) {
      o.forrasindex[f] = static_cast<std::size_t>(h.forras);
      o.forrasok[f] = t.forrasok[h.forras];
      ++o.forrasszam;
    }
    o.helyek[p] = {static_cast<int>(f), h.oszlop};
  }
  if (o.forrasszam == 0) {
    // No column: the reader still stands on a row.
    o.forrasszam = 1;
    o.forrasok[0] = t.forrasok[0];
  }
  forrasokat_kezd(o);
  return o;
}

void joint_tarol(tabla& cel, const tabla& bal, const tabla& jobb,
                 const std::vector<oszlopforras>& oszlopok,
                 const std::vector<std::pair<int, int>>& parok) {
  // The sources of the result: those of the left table, then the right's.
  auto forrasai = [](const tabla& t) {
    return join_eredmeny(t) ? t.forrasok : std::vector<const tabla*>{&t};
  };
  const std::vector<const tabla*> bal_forrasai = forrasai(bal);
  const int Fb = static_cast<int>(bal_forrasai.size());
  cel.forrasok = bal_forrasai;
  for (const tabla* f : forrasai(jobb)) cel.forrasok.push_back(f);

  cel.fej.clear();
  cel.nevhossz.clear();
  cel.helyek.clear();
  for (const oszlopforras& o : oszlopok) {
    const tabla& t = o.jobbrol ? jobb : bal;
    cel.fej.emplace_back(ertek(t, 0, o.oszlop));
    cel.nevhossz.push_back(nev_es_tipus(t, o.oszlop).first.size());
    hely h = join_eredmeny(t) ? t.helyek[o.oszlop] : hely{0, o.oszlop};
    if (o.jobbrol) h.forras += Fb;
    cel.helyek.push_back(h);
  }

  // Each row: the source row numbers of the left row, then of the right row.
  const std::size_t F = cel.forrasok.size();
  cel.forrassorok.resize(parok.size() * F);
  std::uint16_t* ide = cel.forrassorok.data();
  auto sorszamai = [&](const tabla& t, int r) {
    if (!join_eredmeny(t)) {
      *ide++ = static_cast<std::uint16_t>(r);
      return;
    }
    const std::size_t Ft = t.forrasok.size();
    std::memcpy(ide, t.forrassorok.data() + static_cast<std::size_t>(r - 1) * Ft,
                Ft * sizeof(std::uint16_t));
    ide += Ft;
  };
  for (const auto& [a, b] : parok) {
    sorszamai(bal, a);
    sorszamai(jobb, b);
  }
  cel.nev = bal.nev + ", " + jobb.nev;
  cel.fejpoz = jobb.fejpoz;
  cel.betoltott = {};
  cel.hatarok = nullptr;
  cel.oszlop = static_cast<int>(cel.helyek.size());
  cel.sor = 1 + static_cast<int>(parok.size());
}

void urit(tabla& t) {
  t.fej.clear();
  t.nev.clear();
  t.nevhossz.clear();
  t.hatarok = nullptr;
  t.forrasok.clear();
  t.forrassorok.clear();
  t.helyek.clear();
}

namespace {

// Writes the header row of `t` as the console shows it.
void fejsort_kiir(const tabla& t, int n) {
  irohely h = helyet(konzol, 1);
  for (int k = 0; k < n; ++k) {
    const std::string_view v = ertek(t, 0, k);
    helyet_biztosit(konzol, h, v.size() + 5);
    szoveget_ir(h, v);
    szokozt_ir(h, k == 0 ? 1 : 5);
  }
  bajtot_ir(h, '\n');
  rogzit(konzol, h);
}

// Writes the data rows of `t`, their first `n` values, to `ki`: each value
// and then one blank after the first one and five after each other one, then
// the line end; with `vesszovel`, the values separated by commas, then the
// line end. The fast path of the print and the result block: with the room
// for a row of short values made at once, the value reads written out and
// every row in one loop, a value costs about 20 instructions where it cost 38
// (callgrind, chain9).
template <bool vesszovel, bool egy_forras, bool rovidek>
void adatsorokat_ir(kimenet& ki, const tabla& t, int n) {
  constexpr std::size_t kTobbi = vesszovel ? 1 : 5;
  constexpr std::size_t kErtekkel = kRovidErtek + kTobbi;
  const char elvalaszto[8] = {
      vesszovel ? ',' : ' ', vesszovel ? ',' : ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  sorolvaso o = olvaso(t);
  // The reader's arrays in locals: a byte written may alias anything, and
  // would make the compiler read them again after every value.
  const char* const szoveg = o.szoveg;
  const hely* const helyek = o.helyek.data();
  const std::uint32_t* const* const sorok = o.sorok.data();
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    irohely h = helyet(ki, static_cast<std::size_t>(n) * kErtekkel + 1);
    // Value k and the separator after it: one blank after the first value on
    // the console. A loaded relation's column k is its value k.
    const std::uint32_t* const sor = sorok[0];
    auto ertekkel = [&](int k, std::size_t utana) {
      const std::uint32_t* hatarok;
      if constexpr (egy_forras) {
        hatarok = sor + k;
      } else {
        const hely hk = helyek[k];
        hatarok = sorok[hk.forras] + hk.oszlop;
      }
      const std::string_view v = ertek_hatarokbol(szoveg, hatarok);
      if (rovidek) {
        rovid_erteket_ir(h, v);
      } else if (v.size() <= kRovidErtek) [[likely]] {
        ertek_ir(h, v);
      } else {
        helyet_biztosit(ki, h, v.size() + static_cast<std::size_t>(n - k) * kErtekkel + 1);
        ertek_ir(h, v);
      }
      std::memcpy(h.p, elvalaszto, 8);
      h.p += utana;
    };
    if (n > 0) ertekkel(0, 1);
    for (int k = 1; k < n; ++k) ertekkel(k, kTobbi);
    if (vesszovel && n > 0) --h.p;
    bajtot_ir(h, '\n');
    rogzit(ki, h);
    if (ki.soronkent) kiurit(ki);
  }
}

// Whether every value of `t` is known to be short: every source's are.
bool rovid_ertekei(const tabla& t) {
  if (!join_eredmeny(t)) return t.rovid_ertekei;
  for (const tabla* f : t.forrasok)
    if (!f->rovid_ertekei) return false;
  return true;
}

// A table whose values are all short has its values written without a
// check of their length each: that took the console report of chain9 from
// 64.7 to 54.4 million instructions (callgrind), for about 2 million more in
// the reader of wide, whose long values never take the fast path.
template <bool vesszovel>
void adatsorokat_ir(kimenet& ki, const tabla& t, int n) {
  const bool rovidek = rovid_ertekei(t);
  if (join_eredmeny(t)) {
    if (rovidek)
      adatsorokat_ir<vesszovel, false, true>(ki, t, n);
    else
      adatsorokat_ir<vesszovel, false, false>(ki, t, n);
  } else {
    if (rovidek)
      adatsorokat_ir<vesszovel, true, true>(ki, t, n);
    else
      adatsorokat_ir<vesszovel, true, false>(ki, t, n);
  }
}

// A run of a result block's columns: `db` columns that come from consecutive
// columns of one source, starting at its column `oszlop`.
struct futam {
  int forras;
  int oszlop;
  int db;
};

// Writes the data rows of `t` as the result block holds them, a run of
// columns at a time: a run's values with their commas stand in the input text
// just as the block holds them, so the run is copied whole. Only when no
// source has a row with fewer values than attributes, whose missing values
// stand apart from the text. On the wide benchmark this took the block from
// 10.5 to about 2.5 million instructions.
bool futamokban_ir(kimenet& ki, const tabla& t, int n) {
  sorolvaso o = olvaso(t);
  for (std::size_t f = 0; f < o.forrasszam; ++f)
    if (o.forrasok[f]->rovid_sora) return false;
  std::vector<futam> futamok;
  for (int k = 0; k < n; ++k) {
    const hely h = o.helyek[k];
    if (!futamok.empty() && futamok.back().forras == h.forras &&
        futamok.back().oszlop + futamok.back().db == h.oszlop)
      ++futamok.back().db;
    else
      futamok.push_back({h.forras, h.oszlop, 1});
  }
  const char* const szoveg = o.szoveg;
  const std::uint32_t* const* const sorok = o.sorok.data();
  const futam* const eleje = futamok.data();
  const std::size_t fdb = futamok.size();
  constexpr std::size_t kFutammal = kRovidErtek + 1;
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    irohely h = helyet(ki, fdb * kFutammal + 1);
    for (std::size_t i = 0; i < fdb; ++i) {
      const futam fu = eleje[i];
      const std::uint32_t* const hatarok = sorok[fu.forras] + fu.oszlop;
      const std::string_view v(szoveg + hatarok[0], hatarok[fu.db] - hatarok[0] - 1);
      if (v.size() > kRovidErtek) helyet_biztosit(ki, h, v.size() + (fdb - i) * kFutammal + 1);
      ertek_ir(h, v);
      bajtot_ir(h, ',');
    }
    if (fdb > 0) --h.p;
    bajtot_ir(h, '\n');
    rogzit(ki, h);
    if (ki.soronkent) kiurit(ki);
  }
  return true;
}

}  // namespace

void adatsorokat_vesszovel(kimenet& ki, const tabla& t) {
  const int n = std::clamp(t.oszlop, 0, kMaxOszlop);
  if (!futamokban_ir(ki, t, n)) adatsorokat_ir<true>(ki, t, n);
}

void kiir(const tabla& t) {
  const int n = std::clamp(t.oszlop, 0, kMaxOszlop);
  if (t.sor > 0) {
    fejsort_kiir(t, n);
    if (konzol.soronkent) kiurit(konzol);
  }
  adatsorokat_ir<false>(konzol, t, n);
}

int sorszama(std::size_t poz) {
  // Line feeds counted 16 bytes at a time: a warning near the end of the
  // wide benchmark's input cost 4.8 million instructions byte by byte.
  poz = std::min(poz, inp.szoveg.size());
  const char* const s = inp.szoveg.data();
  int sorok = 1;
  std::size_t p = 0;
  for (; p + 16 <= poz; p += 16) sorok += std::popcount(bajtkereso::bajtok(s + p, '\n'));
  for (; p < poz; ++p) sorok += s[p] == '\n';
  return sorok;
}

namespace {

// Starts reading `szoveg`, the input file `nev`.
void olvasast_kezd(std::string nev, std::string_view szoveg) {
  inp.nev = std::move(nev);
  inp.szoveg = szoveg;
  inp.poz = 0;
  ch = '\0';
  str.clear();
  utolso = fej_kezd = 0;
  betoltott = 0;
  join_nevek.clear();
  tobbi_elhallgatva = false;
  fejlec = fuggo::nincs;
}

}  // namespace

void inp_szovegbol(std::string nev, std::string_view szoveg) {
  terulet_ujrakezd();
  char* masolat = static_cast<char*>(terulet_foglal(szoveg.size() + kSzovegUtan));
  std::memcpy(masolat, szoveg.data(), szoveg.size());
  std::memset(masolat + szoveg.size(), 0, kSzovegUtan);
  olvasast_kezd(std::move(nev), std::string_view(masolat, szoveg.size()));
}

void inp_megnyit(const std::string& nev) {
  if (nev.empty()) elutasit(kNincsInput, "", 0, "nincs megadva inputfajl");
  // The text may not outgrow 32-bit offsets.
  constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max() - kSzovegUtan;
  terulet_ujrakezd();
  std::string_view szoveg;
  const olvasas o = beolvas(nev, kMax, kSzovegUtan, szoveg);
  if (!o.hiba.empty())
    elutasit(
        kNincsInput, nev, 0,
        (o.megnyilt ? "az inputfajl nem olvashato: " : "az inputfajl nem nyithato meg: ") + o.hiba);
  if (o.tul_nagy) elutasit(kHibasInput, nev, 0, "az inputfajl tul nagy (legfeljebb 4 GiB)");
  olvasast_kezd(nev, szoveg);
}

int nevbeolvas(std::array<std::string, kMaxNev + 1>& nevek) {
  kodolas_ellenoriz();
  for (int i = 0; i < 6; ++i) karakter_kell("a join sorban");
  int n = 0;
  std::string nev;
  for (;;) {
    nev.push_back(ch);
    karakter_kell("a join sorban");
    if (ch == ',' || ch == ')') {
      if (n == kMaxNev) bemenet_hibas(utolso, "tul sok nev a join sorban (legfeljebb 9)");
      join_nevek.push_back(nev);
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
  if (!zarojelig_olvas(1)) bemenet_hibas(utolso, "varatlan fajlvege az elso relacio fejleceben");
  fejlec = fuggo::kesz;
}

void feltolt(tabla& t) {
  ++betoltott;
  if (fejlec == fuggo::nincs)
    bemenet_hibas(utolso, "varatlan fajlvege: hianyzik " + sorszam_szoveg(betoltott));
  if (fejlec == fuggo::hianyos)
    bemenet_hibas(fej_kezd, "varatlan fajlvege " + sorszam_szoveg(betoltott) + " fejleceben");

  t.betoltott = inp.szoveg;
  t.rovid_sora = false;
  fejlec_olvas(t);
  fejlec_figyelmeztetesei(t);

  // Room for as many rows as the rest of the text could hold, each a byte and
  // a line end; each row's offsets are stored in place.
  const std::size_t lepes = static_cast<std::size_t>(t.oszlop) + 1;
  const std::size_t sorok =
      std::min<std::size_t>(kMaxSor - 1, (inp.szoveg.size() - inp.poz) / 2 + 1);
  t.hatarok = static_cast<std::uint32_t*>(terulet_foglal(sorok * lepes * sizeof(std::uint32_t)));
  int r = 1;
  std::size_t kezd = 0;
  std::size_t veg = 0;
  szamlalo elterok;
  szo mi;
  std::size_t hosszak = 0;
  while ((mi = kovetkezo_szo(kezd, veg)) == szo::adatsor) {
    if (r == kMaxSor) {
      // The row beyond the last one that fits: its values are still counted.
      std::array<std::uint32_t, kMaxOszlop + 1> eldobott;
      std::size_t eldobott_hosszak = 0;
      adatsort_tarol(eldobott.data(), 0, kezd, veg, eldobott_hosszak);
      bemenet_hibas(kezd, "tul sok adatsor a relacioban (legfeljebb 9999)");
    }
    const std::size_t ertekszam = adatsort_tarol(
        t.hatarok + static_cast<std::size_t>(r - 1) * lepes, lepes - 1, kezd, veg, hosszak);
    t.rovid_sora |= ertekszam < lepes - 1;
    if (ertekszam != lepes - 1 && elterok.mutat())
      figyelmeztet(inp.nev, sorszama(kezd), ertekszam_szoveg(t, ertekszam));
    ++r;
  }
  t.sor = r;
  t.rovid_ertekei = hosszak < kRovidErtek;
  osszegez(inp.nev, elterok, "a(z) " + t.nev + " relacio eltero ertekszamu sorai kozul a fentiek,");

  fejlec = fuggo::nincs;
  if (mi == szo::fejlec_kezdete) {
    str.assign(inp.szoveg.substr(kezd, veg - kezd));
    fej_kezd = kezd;
    fejlec_kiegeszit();
  }
}
