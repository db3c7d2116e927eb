/*
 * Looks up the rows of one table column that match a value exactly, as a whole number or after
 * `kisbetusen`. Each kind of match has its own map from key to row numbers, filled by one pass
 * over the column at the first lookup that needs it. Later lookups reuse the maps, so changes to
 * the table after that go unseen.
 */
#include "oszlopindex.h"

#include "egesz.h"
#include "kozel.h"

namespace {

// The canonical form of a whole number: its sign and digits.
bool egesz_kulcs(std::string_view v, std::string& kulcs) {
  egesz_szam sz;
  if (!egeszkent(v, sz)) return false;
  // `assign` drops the old content, so a caller can reuse one string for many rows.
  kulcs.assign(sz.negativ ? "-" : "");
  kulcs += sz.jegyek;
  return true;
}

template <typename F>
void oszlop_ertekei(const oszlopindex& x, F f) {
  if (x.t->sor <= 1) return;
  oszlopon_vegig(oszlopolvaso_kezd(*x.t, x.oszlop), [&](int r, std::string_view v) {
    f(r, v);
    return true;
  });
}

void hozzaad(const std::vector<int>* sorok, std::vector<int>& ki) {
  if (sorok != nullptr) ki.insert(ki.end(), sorok->begin(), sorok->end());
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

// Returns null when no row matches; otherwise the list belongs to `x`.
const std::vector<int>* azonos_sorok(oszlopindex& x, std::string_view v) {
  if (!x.ertekek_kesz) {
    x.ertekek_kesz = true;
    oszlop_ertekei(x, [&](int r, std::string_view e) { x.ertekek[e].push_back(r); });
  }
  const auto i = x.ertekek.find(v);
  return i == x.ertekek.end() ? nullptr : &i->second;
}

// Appends to `ki` without clearing it or removing duplicates: a row equal to `v` comes at least
// twice, from the exact and the `kisbetusen` map.
void kozeli_sorok(oszlopindex& x, std::string_view v, std::vector<int>& ki) {
  hozzaad(azonos_sorok(x, v), ki);
  std::string kulcs;
  if (x.egesz && egesz_kulcs(v, kulcs)) {
    if (!x.egeszek_kesz) {
      x.egeszek_kesz = true;
      std::string k;
      oszlop_ertekei(x, [&](int r, std::string_view e) {
        if (egesz_kulcs(e, k)) x.egeszek[k].push_back(r);
      });
    }
    const auto i = x.egeszek.find(kulcs);
    if (i != x.egeszek.end()) hozzaad(&i->second, ki);
  }
  kulcs = kisbetusen(v, x.utf8);
  if
 (!x.kisbetusek_kesz) {
    x.kisbetusek_kesz = true;
    oszlop_ertekei(x, [&](int r, std::string_view e) { x.kisbetusek[kisbetusen(e, x.utf8)].push_back(r); });
  }
  const auto i = x.kisbetusek.find(kulcs);
  if (i != x.kisbetusek.end()) hozzaad(&i->second, ki);
}
