#include "join.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "figyelmeztetes.h"
#include "hiba.h"
#include "olvaso.h"
#include "tabla.h"

std::array<int, kMaxKozos> kozos1;
std::array<int, kMaxKozos> kozos2;

int kozosatr(const tabla& bal, const tabla& jobb) {
  int n = 0;
  for (int j = 0; j < bal.oszlop; ++j) {
    for (int k = 0; k < jobb.oszlop; ++k) {
      if (ertek(bal, 0, j) != ertek(jobb, 0, k)) continue;
      if (n < kMaxKozos) {
        kozos1[n] = j;
        kozos2[n] = k;
      }
      ++n;
    }
  }
  return n;
}

namespace {

// Eight bytes of the text from `p`, of which the first `n` are kept (n < 8)
// and the rest cleared. A value's text goes on readable for 16 bytes past its
// start and 8 past its end (the input text is followed by that many).
std::uint64_t nyolc_bajt(const char* p, std::size_t n) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::little)
    return n >= 8 ? w : w & ((std::uint64_t{1} << (8 * n)) - 1);
  else
    return n >= 8 ? w : w >> (8 * (8 - n));
}

// Hash of the key, the columns 0 to n-1 of the key reader `o`, eight bytes at
// a time: every row of both sides is hashed, so a byte at a time was a
// noticeable part of a large join.
std::uint64_t kulcs_hash(const sorolvaso& o, int n) {
  constexpr std::uint64_t kSzorzo = 0x9e3779b97f4a7c15ull;
  if (n == 1) {
    // The common key: one short value, its length in the top byte.
    const std::string_view v = ertek(o, 0);
    if (v.size() < 8) {
      std::uint64_t h =
          (nyolc_bajt(v.data(), v.size()) ^ (std::uint64_t{v.size()} << 56)) * kSzorzo;
      h = (h ^ (h >> 32)) * 0xd6e8feb86659fd93ull;  // every byte reaches the low bits
      return h ^ (h >> 32);
    }
  }
  std::uint64_t h = 0;
  for (int p = 0; p < n; ++p) {
    const std::string_view v = ertek(o, p);
    h = (h ^ v.size()) * kSzorzo;  // the length ends the value: "a","b" differs from "ab",""
    for (std::size_t i = 0; i < v.size(); i += 8) {
      h = (h ^ nyolc_bajt(v.data() + i, v.size() - i)) * kSzorzo;
      h ^= h >> 32;
    }
  }
  return h ^ (h >> 29);
}

// Whether the keys of the rows in hand are equal, byte for byte.
bool egyezik(const sorolvaso& bal, const sorolvaso& jobb, int n) {
  for (int p = 0; p < n; ++p) {
    const std::string_view a = ertek(bal, p);
    const std::string_view b = ertek(jobb, p);
    if (a.size() != b.size()) return false;
    if (a.size() <= 8) {
      if (nyolc_bajt(a.data(), a.size()) != nyolc_bajt(b.data(), b.size())) return false;
    } else if (std::memcmp(a.data(), b.data(), a.size()) != 0) {
      return false;
    }
  }
  return true;
}

// Refuses a join that would pass a capacity, at the right table's header.
[[noreturn]] void join_hibas(const tabla& jobb, const std::string& uzenet) {
  elutasit(kHibasInput, bemenet_neve(), fejlec_sorszama(jobb),
           "a join nem vegezheto el: " + uzenet);
}

// Merges the left and the right column lists by name; where equal names meet,
// the right table's column stands for both.
std::vector<oszlopforras> oszlopfesules(const tabla& bal, const tabla& jobb) {
  std::vector<oszlopforras> ki;
  int i = 0;
  int k = 0;
  while (i < bal.oszlop || k < jobb.oszlop) {
    if (k == jobb.oszlop || (i < bal.oszlop && ertek(bal, 0, i) < ertek(jobb, 0, k))) {
      ki.push_back({false, i++});
    } else if (i == bal.oszlop || ertek(bal, 0, i) > ertek(jobb, 0, k)) {
      ki.push_back({true, k++});
    } else {
      ki.push_back({true, k++});
      ++i;
    }
  }
  return ki;
}

// The pairs of matching data rows, in left row order and then right row
// order: the right rows are chained by the hash of their common cells, each
// chain in ascending row order, and every left row walks its chain.
std::vector<std::pair<int, int>> egyezo_parok(const tabla& bal, const tabla& jobb, int n) {
  std::size_t meret = 1;
  while (meret < 2 * static_cast<std::size_t>(jobb.sor)) meret <<= 1;
  // Row numbers fit 16 bits, which halves the chain heads to clear.
  std::vector<std::uint16_t> lanc_eleje(meret, 0);
  std::vector<std::uint16_t> lanc_kovetkezo(static_cast<std::size_t>(jobb.sor), 0);
  sorolvaso jobb_sor = sorolvaso_kezd(jobb, kozos2.data(), n);
  for (int b = jobb.sor - 1; b >= 1; --b) {
    sorra_all(jobb_sor, jobb, b);
    std::uint16_t& eleje = lanc_eleje[kulcs_hash(jobb_sor, n) & (meret - 1)];
    lanc_kovetkezo[b] = eleje;
    eleje = static_cast<std::uint16_t>(b);
  }

  std::vector<std::pair<int, int>> parok;
  sorolvaso bal_sor = sorolvaso_kezd(bal, kozos1.data(), n);
  for (int a = 1; a < bal.sor; ++a) {
    sorra_all(bal_sor, bal, a);
    const std::uint64_t h = kulcs_hash(bal_sor, n);
    for (int b = lanc_eleje[h & (meret - 1)]; b != 0; b = lanc_kovetkezo[b]) {
      sorra_all(jobb_sor, jobb, b);
      if (!egyezik(bal_sor, jobb_sor, n)) continue;
      if (parok.size() == kMaxSor - 1) join_hibas(jobb, "tul sok egyezo sorpar (legfeljebb 9999)");
      parok.emplace_back(a, b);
    }
  }
  return parok;
}

std::string irva(const tabla& t, int k) {
  const auto [nev, tipus] = nev_es_tipus(t, k);
  if (nev.empty() && tipus.empty()) return "(ures nevu)";
  return tipus.empty() ? std::string(nev) : std::string(nev) + " " + std::string(tipus);
}

// Whether `v` is a whole number as written in a data row: an optional sign,
// then digits. `kanonikus` gets it without the plus sign and leading zeros
// (zero without a sign), so that 010, +10 and 10 give the same.
bool egesz_szam(std::string_view v, std::string& kanonikus) {
  bool negativ = false;
  if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
    negativ = v[0] == '-';
    v.remove_prefix(1);
  }
  if (v.empty() || v.size() > 64) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  while (v.size() > 1 && v[0] == '0') v.remove_prefix(1);
  kanonikus.assign(negativ && v != "0" ? "-" : "");
  kanonikus += v;
  return true;
}

// Whether an attribute's type, as written, is an integer type.
bool egesz_tipus(std::string_view tipus) {
  std::string kis;
  for (char c : tipus) kis.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  return kis == "int" || kis == "integer" || kis == "smallint" || kis == "bigint";
}

// A value of an integer-typed common attribute in a row without a partner
// that has no byte-equal value on the other side but one equal as a whole
// number (010 and 10, +30 and 30): the join compares bytes. Each number once,
// from whichever side comes first.
void egesz_figyelmeztetesek(const tabla& bal, const tabla& jobb, int n, const par_nelkuliek& pn,
                            szamlalo& egeszek, const std::function<int()>& sorszam) {
  for (int p = 0; p < n; ++p) {
    if (!egesz_tipus(nev_es_tipus(bal, kozos1[p]).second)) continue;
    std::unordered_set<std::string> szamok;  // the whole numbers warned of
    for (int oldal = 0; oldal < 2; ++oldal) {
      const tabla& ez = oldal == 0 ? bal : jobb;
      const tabla& masik = oldal == 0 ? jobb : bal;
      const int ez_oszlop = oldal == 0 ? kozos1[p] : kozos2[p];
      const int masik_oszlop = oldal == 0 ? kozos2[p] : kozos1[p];
      const std::vector<int>& sorai = oldal == 0 ? pn.bal : pn.jobb;
      if (sorai.empty()) continue;
      // The other side's values: as bytes, and as whole numbers.
      std::unordered_set<std::string_view> bajtra;
      std::unordered_map<std::string, std::string_view> egeszre;
      std::string k;
      sorolvaso masik_sor = sorolvaso_kezd(masik, &masik_oszlop, 1);
      for (int r = 1; r < masik.sor; ++r) {
        sorra_all(masik_sor, masik, r);
        const std::string_view w = ertek(masik_sor, 0);
        bajtra.insert(w);
        if (egesz_szam(w, k)) egeszre.emplace(k, w);
      }
      sorolvaso ez_sor = sorolvaso_kezd(ez, &ez_oszlop, 1);
      for (int r : sorai) {
        sorra_all(ez_sor, ez, r);
        const std::string_view v = ertek(ez_sor, 0);
        if (bajtra.count(v) != 0 || !egesz_szam(v, k)) continue;
        const auto w = egeszre.find(k);
        if (w == egeszre.end() || !szamok.insert(k).second || !egeszek.mutat()) continue;
        figyelmeztet(sorszam(), "a(z) " + irva(bal, kozos1[p]) + " attributumban " +
                                    megnevezes(ez) + " " + std::string(v) + " erteke csak " +
                                    "egesz szamkent egyenlo " + megnevezes(masik) + " " +
                                    std::string(w->second) +
                                    " ertekevel, bajtonkent nem: a join bajtonkent hasonlit, "
                                    "ezert ezek a sorok nem kapcsolodnak ossze");
      }
    }
  }
}

// The warnings of a join: no common attribute (a cross product), one name with
// two types, a common attribute kept twice because the headers are not in
// ascending order of name, and integer values that are equal only as whole
// numbers. All at the right relation's header line.
void join_figyelmeztetesei(const tabla& bal, const tabla& jobb, int n, const tabla& cel,
                           const par_nelkuliek& pn) {
  // The line is counted only for a warning that is shown: counting it costs a
  // walk over the text before it.
  int sorszam_ = 0;
  auto sorszam = [&] { return sorszam_ != 0 ? sorszam_ : (sorszam_ = fejlec_sorszama(jobb)); };
  if (n == 0)
    figyelmeztet(
        sorszam(),
        megnevezes(bal) + " es " + megnevezes(jobb) +
            " kozott nincs kozos attributum: az eredmeny a ket oldal Descartes-szorzata, " +
            std::to_string(cel.sor - 1) + " sor");

  szamlalo tipusok;
  std::vector<std::pair<std::string_view, std::string_view>> latott;
  for (int j = 0; j < bal.oszlop; ++j) {
    for (int k = 0; k < jobb.oszlop; ++k) {
      const auto [bnev, btipus] = nev_es_tipus(bal, j);
      const auto [jnev, jtipus] = nev_es_tipus(jobb, k);
      if (btipus.empty() || jtipus.empty() || bnev != jnev || btipus == jtipus) continue;
      const std::pair<std::string_view, std::string_view> par{ertek(bal, 0, j), ertek(jobb, 0, k)};
      if (std::find(latott.begin(), latott.end(), par) != latott.end()) continue;
      latott.push_back(par);
      if (tipusok.mutat())
        figyelmeztet(sorszam(), "a(z) " + std::string(bnev) +
                                    " attributum tipusa a ket oldalon mas (" + irva(bal, j) +
                                    ", illetve " + irva(jobb, k) +
                                    "): a join nem kapcsolja ossze oket, es mindketto megmarad az "
                                    "eredmenyben");
    }
  }
  osszegez(tipusok, megnevezes(jobb) + " tipusban eltero attributumai kozul a fentiek,");

  szamlalo ketszer;
  auto hanyszor = [](const tabla& t, std::string_view nev) {
    int db = 0;
    for (int k = 0; k < t.oszlop; ++k) db += ertek(t, 0, k) == nev;
    return db;
  };
  for (int p = 0; p < n; ++p) {
    const std::string_view nev = ertek(bal, 0, kozos1[p]);
    bool volt = false;
    for (int q = 0; q < p && !volt; ++q) volt = ertek(bal, 0, kozos1[q]) == nev;
    if (volt || hanyszor(cel, nev) <= std::max(hanyszor(bal, nev), hanyszor(jobb, nev))) continue;
    if (ketszer.mutat())
      figyelmeztet(sorszam(),
                   "a(z) " + irva(bal, kozos1[p]) +
                       " attributum ketszer szerepel az eredmenyben, mert a fejlecek attributumai "
                       "nem nev szerint novekvo sorrendben allnak; ha nev szerint rendezi oket, "
                       "egyszer szerepel");
  }
  osszegez(ketszer, megnevezes(jobb) + " ketszer szereplo attributumai kozul a fentiek,");

  szamlalo egeszek;
  egesz_figyelmeztetesek(bal, jobb, n, pn, egeszek, sorszam);
  osszegez(egeszek, megnevezes(jobb) + " csak egesz szamkent egyezo ertekei kozul a fentiek,");
}

}  // namespace

par_nelkuliek par_nelkul(const tabla& bal, const tabla& jobb, const tabla& cel) {
  par_nelkuliek pn;
  std::vector<std::uint32_t> van(static_cast<std::size_t>(jobb.sor) / 32 + 1, 0);
  int elozo = 0;  // the left row of the row before
  for (int r = 1; r < cel.sor; ++r) {
    const auto [a, b] = joinolt_sorok(cel, r);
    if (a != elozo) {
      for (int s = elozo + 1; s < a; ++s) pn.bal.push_back(s);
      elozo = a;
    }
    van[static_cast<std::size_t>(b) / 32] |= std::uint32_t{1} << (b % 32);
  }
  for (int s = elozo + 1; s < bal.sor; ++s) pn.bal.push_back(s);
  int db = 0;
  for (std::uint32_t szo : van) db += std::popcount(szo);
  if (db < jobb.sor - 1)
    for (int b = 1; b < jobb.sor; ++b)
      if ((van[static_cast<std::size_t>(b) / 32] >> (b % 32) & 1) == 0) pn.jobb.push_back(b);
  return pn;
}

void join(const tabla& bal, const tabla& jobb, tabla& cel) {
  const int n = kozosatr(bal, jobb);
  if (n > kMaxKozos) join_hibas(jobb, "tul sok kozos attributumpar (legfeljebb 50)");
  if (bal.oszlop + jobb.oszlop > kMaxOszlop)
    join_hibas(jobb, "a ket relacionak egyutt tul sok oszlopa van (legfeljebb 50)");
  if (forrasszam(bal) + forrasszam(jobb) > kMaxOszlop)
    join_hibas(jobb, "tul sok relacio egy joinban (legfeljebb 50)");

  std::vector<std::pair<int, int>> parok = egyezo_parok(bal, jobb, n);
  joint_tarol(cel, bal, jobb, oszlopfesules(bal, jobb), std::move(parok));
  // The rows without a partner, found only where a warning may need them.
  bool egesz = false;
  for (int p = 0; p < n && !egesz; ++p) egesz = egesz_tipus(nev_es_tipus(bal, kozos1[p]).second);
  const par_nelkuliek pn = egesz ? par_nelkul(bal, jobb, cel) : par_nelkuliek{};
  join_figyelmeztetesei(bal, jobb, n, cel, pn);
}
