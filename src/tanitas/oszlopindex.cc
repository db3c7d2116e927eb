#include "oszlopindex.h"

#include <algorithm>
#include <cstddef>

#include "egesz.h"
#include "ertekhash.h"
#include "kozel.h"

namespace {

using lancok = oszlopindex::lancok;

// The hash of a whole number's canonical form; false for a value that is
// none.
bool egesz_hash(std::string_view v, std::uint64_t& h) {
  egesz_szam sz;
  if (!egeszkent(v, sz)) return false;
  h = kulcs_hash_vege(kulcs_hashbe(sz.negativ ? 1 : 0, sz.jegyek));
  return true;
}

// The data rows chained by their hash of one form (`hash(v, h)` false: the
// value has none), each chain ascending.
template <typename H>
void epit(const oszlopindex& x, lancok& ki, H hash) {
  std::size_t meret = 16;
  while (meret < 2 * static_cast<std::size_t>(x.t->sor)) meret <<= 1;
  ki.maszk = meret - 1;
  ki.eleje.assign(meret, 0);
  ki.kovetkezo.assign(static_cast<std::size_t>(std::max(x.t->sor, 1)), 0);
  if (x.t->sor <= 1) return;
  const oszlopolvaso o = oszlopolvaso_kezd(*x.t, x.oszlop);
  for (int r = x.t->sor - 1; r >= 1; --r) {
    std::uint64_t h = 0;
    if (!hash(ertek(o, r), h)) continue;
    int& eleje = ki.eleje[h & ki.maszk];
    ki.kovetkezo[static_cast<std::size_t>(r)] = eleje;
    eleje = r;
  }
}

// Calls f(r) for each row of the chain of hash `h` whose value `azonos`
// accepts.
template <typename A, typename F>
void sorai(const oszlopindex& x, const lancok& l, std::uint64_t h, A azonos, F f) {
  if (l.eleje.empty()) return;
  const oszlopolvaso o = oszlopolvaso_kezd(*x.t, x.oszlop);
  for (int r = l.eleje[h & l.maszk]; r != 0; r = l.kovetkezo[static_cast<std::size_t>(r)])
    if (azonos(ertek(o, r))) f(r);
}

void ertekek_kellenek(oszlopindex& x) {
  if (x.ertekek_kesz) return;
  x.ertekek_kesz = true;
  epit(x, x.ertekek, [](std::string_view v, std::uint64_t& h) {
    h = ertek_hash(v);
    return true;
  });
}

}  // namespace

oszlopindex oszlopindex_kezd(const tabla& t, int k, bool egesz, bool utf8) {
  oszlopindex x;
  x.t = &t;
  x.oszlop = k;
  x.egesz = egesz;
  x.utf8 = utf8;
  return x;
}

bool van_ilyen(oszlopindex& x, std::string_view v) {
  ertekek_kellenek(x);
  bool van = false;
  sorai(x, x.ertekek, ertek_hash(v), [&](std::string_view w) { return !van && w == v; },
        [&](int) { van = true; });
  return van;
}

void pontos_sorai(oszlopindex& x, std::string_view v, const std::function<void(int)>& f) {
  ertekek_kellenek(x);
  sorai(x, x.ertekek, ertek_hash(v), [&](std::string_view w) { return w == v; }, f);
}

void kozeli_sorok(oszlopindex& x, std::string_view v, std::vector<int>& ki) {
  const auto tesz = [&](int r) { ki.push_back(r); };
  ertekek_kellenek(x);
  sorai(x, x.ertekek, ertek_hash(v), [&](std::string_view w) { return w == v; }, tesz);
  std::uint64_t h = 0;
  if (x.egesz && egesz_hash(v, h)) {
    if (!x.egeszek_kesz) {
      x.egeszek_kesz = true;
      epit(x, x.egeszek, egesz_hash);
    }
    sorai(x, x.egeszek, h, [&](std::string_view w) { return kozelseg(v, w, true, x.utf8) == kozel_fajta::egesz; },
          tesz);
  }
  // Only a value that may hold a letter has another spelling, and only of
  // such values.
  if (!betut_tarthat(v)) return;
  if (!x.kisbetusek_kesz) {
    x.kisbetusek_kesz = true;
    epit(x, x.kisbetusek, [&](std::string_view w, std::uint64_t& hw) {
      if (!betut_tarthat(w)) return false;
      hw = kisbetus_hash(w, x.utf8);
      return true;
    });
  }
  sorai(x, x.kisbetusek, kisbetus_hash(v, x.utf8),
        [&](std::string_view w) { return kisbetusen_egyenlo(v, w, x.utf8); }, tesz);
}
