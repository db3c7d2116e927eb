#include "join.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "egesz.h"
#include "ertekhash.h"
#include "figyelmeztetes.h"
#include "hiba.h"
#include "illesztes.h"
#include "joinfigyelmeztetes.h"
#include "kozel.h"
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

// Hash of a key of other than one value, the columns 0 to n-1 of the key
// reader `o` (a key of one value is hashed by `ertek_hash` where it is read).
std::uint64_t kulcs_hash(const sorolvaso& o, int n) {
  NJ_ELLENORIZ(n != 1);
  std::uint64_t h = 0;
  for (int p = 0; p < n; ++p) h = kulcs_hashbe(h, ertek(o, p));
  return kulcs_hash_vege(h);
}


// Whether the keys of the rows in hand are equal, byte for byte.
bool egyezik(const sorolvaso& bal, const sorolvaso& jobb, int n) {
  for (int p = 0; p < n; ++p) {
    if (!azonos_ertek(ertek(bal, p), ertek(jobb, p))) return false;
  }
  return true;
}

// Refuses a join that would pass a capacity, at the right table's header of
// the input file.
[[noreturn]] void join_hibas(const tabla& jobb, uzenet_fajta mi, int legfeljebb) {
  elutasit(kHibasInput, "", fejlec_sorszama(jobb), {mi, {szamkent(legfeljebb)}});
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

// The right rows chained by the hash of their common cells, each chain in
// ascending row order.
struct jobb_index {
  std::size_t maszk = 0;
  std::vector<std::uint16_t> lanc_eleje;
  std::vector<std::uint16_t> lanc_kovetkezo;
};


// Chains the right rows; gathers into `ill` for a join on one attribute.
jobb_index indexel(const tabla& jobb, int n, illesztes& ill) {
  jobb_index x;
  std::size_t meret = 1;
  while (meret < 2 * static_cast<std::size_t>(jobb.sor)) meret <<= 1;
  x.maszk = meret - 1;
  // Row numbers fit 16 bits, which halves the chain heads to clear.
  x.lanc_eleje.assign(meret, 0);
  x.lanc_kovetkezo.assign(static_cast<std::size_t>(jobb.sor), 0);
  const bool egyetlen = ill.egyetlen;
  sorolvaso jobb_sor = sorolvaso_kezd(jobb, kozos2.data(), n);
  for (int b = jobb.sor - 1; b >= 1; --b) {
    sorra_all(jobb_sor, jobb, b);
    std::uint64_t h;
    if (n == 1) {
      // One value, read once, for its hash and its first bytes.
      const std::string_view v = ertek(jobb_sor, 0);
      h = ertek_hash(v);
      if (egyetlen && nem_kanonikus_lehet(v)) ill.jobb_mas_alaku.push_back(b);
    } else {
      h = kulcs_hash(jobb_sor, n);
    }
    std::uint16_t& eleje = x.lanc_eleje[h & x.maszk];
    x.lanc_kovetkezo[b] = eleje;
    eleje = static_cast<std::uint16_t>(b);
  }
  std::reverse(ill.jobb_mas_alaku.begin(), ill.jobb_mas_alaku.end());
  if (egyetlen) ill.jobb_szamai = mas_alaku_szamok(jobb, kozos2[0], ill.jobb_mas_alaku);
  return x;
}

// The first right row whose only common cell is `v`, 0 for none: the chain
// of its hash, ascending, its rows compared.
int elso_ertekkel(const jobb_index& x, const tabla& jobb, std::string_view v) {
  const oszlopolvaso o = oszlopolvaso_kezd(jobb, kozos2[0]);
  for (int b = x.lanc_eleje[ertek_hash(v) & x.maszk]; b != 0; b = x.lanc_kovetkezo[b])
    if (ertek(o, b) == v) return b;
  return 0;
}

// Puts `r` at the end of `sorok`, which gets room for the rest of `db` rows
// at its first: none is made where every row has a partner, and no room is
// grown piece by piece.
void sort_jegyez(std::vector<int>& sorok, int r, int db) {
  if (sorok.empty()) sorok.reserve(static_cast<std::size_t>(db - r));
  sorok.push_back(r);
}

// The right rows without a partner, from their first partners: four at a
// time, most of them set where most rows have a partner.
std::vector<int> jobb_par_nelkul(const std::vector<std::uint16_t>& elso_parja) {
  std::vector<int> ki;
  const int sor = static_cast<int>(elso_parja.size());
  const std::uint16_t* const p = elso_parja.data();
  constexpr std::uint64_t kEgyesek = 0x0001000100010001ull;
  constexpr std::uint64_t kFelsok = 0x8000800080008000ull;
  int b = 1;
  for (; b + 4 <= sor; b += 4) {
    std::uint64_t w;
    std::memcpy(&w, p + b, 8);
    // A row number is below 0x8000, so only a zero lane keeps its top bit.
    static_assert(kMaxSor <= 0x8000);
    if (((w - kEgyesek) & ~w & kFelsok) == 0) continue;
    for (int i = b; i < b + 4; ++i)
      if (p[i] == 0) sort_jegyez(ki, i, sor);
  }
  for (; b < sor; ++b)
    if (p[b] == 0) sort_jegyez(ki, b, sor);
  return ki;
}

// The pairs of matching data rows, in left row order and then right row
// order: every left row walks the chain of its hash. When `ill` gathers, the
// first left partner of each right row is noted on the way, and each left
// row whose walk found none.
std::vector<std::pair<int, int>> egyezo_parok(const tabla& bal, const tabla& jobb, int n,
                                              const jobb_index& x, illesztes& ill) {
  // In locals: a pair stored may alias anything, and the chains would be
  // read again after each.
  const std::uint16_t* const lanc_eleje = x.lanc_eleje.data();
  const std::uint16_t* const lanc_kovetkezo = x.lanc_kovetkezo.data();
  const std::size_t maszk = x.maszk;
  const bool gyujt = ill.gyujt;
  if (gyujt) ill.elso_parja.assign(static_cast<std::size_t>(jobb.sor), 0);
  std::uint16_t* const elso_parja = ill.elso_parja.data();
  const bool betu = ill.betu;
  if (betu) {
    ill.jobb_parja.assign(static_cast<std::size_t>(jobb.sor) / 64 + 1, 0);
    ill.bal_betus.reserve(static_cast<std::size_t>(bal.sor));
  }
  std::uint64_t* const jobb_parja = ill.jobb_parja.data();
  const bool szurt = ill.egyetlen && !ill.jobb_szamai.bitek.empty();

  std::vector<std::pair<int, int>> parok;
  sorolvaso bal_sor = sorolvaso_kezd(bal, kozos1.data(), n);
  sorolvaso jobb_sor = sorolvaso_kezd(jobb, kozos2.data(), n);
  for (int a = 1; a < bal.sor; ++a) {
    sorra_all(bal_sor, bal, a);
    const std::string_view v = n == 1 ? ertek(bal_sor, 0) : std::string_view();
    const std::uint64_t h = n == 1 ? ertek_hash(v) : kulcs_hash(bal_sor, n);
    bool van_parja = false;
    for (int b = lanc_eleje[h & maszk]; b != 0; b = lanc_kovetkezo[b]) {
      sorra_all(jobb_sor, jobb, b);
      if (!egyezik(bal_sor, jobb_sor, n)) continue;
      if (parok.size() == kMaxAdatsor)
        join_hibas(jobb, uzenet_fajta::join_tul_sok_par, kMaxAdatsor);
      parok.emplace_back(a, b);
      van_parja = true;
      if (gyujt && elso_parja[b] == 0) elso_parja[b] = static_cast<std::uint16_t>(a);
      if (betu) jobb_parja[b / 64] |= std::uint64_t{1} << (b % 64);
    }
    if (van_parja) continue;
    // A value in hand is asked now; a row of several is read later.
    if (betu && (n != 1 || betut_tarthat(v))) ill.bal_betus.push_back(a);
    if (!gyujt) continue;
    if (!ill.egyetlen)
      sort_jegyez(ill.bal_par_nelkul, a, bal.sor);
    else if (nem_kanonikus_lehet(v))
      ill.bal_mas_alaku.push_back(a);
    else if (szurt && szurheto(ill.jobb_szamai, h))
      ill.bal_szurt.push_back(a);
  }
  if (gyujt && !ill.egyetlen) ill.jobb_par_nelkul = jobb_par_nelkul(ill.elso_parja);
  return parok;
}

}  // namespace


void join(const tabla& bal, const tabla& jobb, tabla& cel, figyelmeztetesek& f) {
  const int n = kozosatr(bal, jobb);
  if (n > kMaxKozos)
    join_hibas(jobb, uzenet_fajta::join_tul_sok_kozos, kMaxKozos);
  if (bal.oszlop + jobb.oszlop > kMaxOszlop)
    join_hibas(jobb, uzenet_fajta::join_tul_sok_oszlop, kMaxOszlop);
  // A run has at most kMaxNev relations, so a result has at most as many
  // sources, well within what a table holds.
  NJ_ELLENORIZ(forrasszam(bal) + forrasszam(jobb) <= static_cast<std::size_t>(kMaxNev));

  // What the integer warning needs is gathered only for a join on an integer
  // attribute.
  illesztes ill;
  for (int p = 0; p < n; ++p)
    if (egesz_tipus(nev_es_tipus(bal, kozos1[p]).second)) ill.egesz_parok.push_back(p);
  ill.gyujt = !ill.egesz_parok.empty();
  ill.egyetlen = ill.gyujt && n == 1;
  ill.betu = static_cast<int>(ill.egesz_parok.size()) < n;
  const jobb_index x = indexel(jobb, n, ill);
  std::vector<std::pair<int, int>> parok = egyezo_parok(bal, jobb, n, x, ill);
  joint_tarol(cel, bal, jobb, oszlopfesules(bal, jobb), std::move(parok));
  join_figyelmeztetesei(
      {bal, jobb, kozos1, kozos2, n, cel, ill, [&](std::string_view v) { return elso_ertekkel(x, jobb, v); }}, f);
}
