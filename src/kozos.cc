/*
 * Compares attributes by the text stored in row 0 of each table, scanning pairwise and keeping
 * first occurrences.
 */
#include "kozos.h"

#include <algorithm>

std::vector<int> kozos_attributumok(const tabla& bal, const std::array<int, kMaxKozos>& bal_oszlopok, int n) {
  std::vector<int> ki;
  for (int p = 0; p < n; ++p) {
    bool volt = false;
    // Names are compared, not column numbers: left names A, B, A give pairs 0 and 1.
    for (int q = 0; q < p && !volt; ++q)
      volt = ertek(bal, 0, bal_oszlopok[q]) == ertek(bal, 0, bal_oszlopok[p]);
    if (!volt) ki.push_back(p);
  }
  return ki;
}

bool ketszer_marad(const tabla& bal, const tabla& jobb, const tabla& cel, std::string_view nev) {
  // A name standing twice on the left and once on the right counts only from three times in `cel`.
  return hanyszor(cel, nev) > std::max(hanyszor(bal, nev), hanyszor(jobb, nev));
}

std::vector<ket_tipus> ket_tipusu_nevek(const tabla& bal, const tabla& jobb) {
  std::vector<ket_tipus> ki;
  for (int j = 0; j < bal.oszlop; ++j) {
    for (int k = 0; k < jobb.oszlop; ++k) {
      const auto [bnev, btipus] = nev_es_tipus(bal, j);
      const auto [jnev, jtipus] = nev_es_tipus(jobb, k);
      if (btipus.empty() || jtipus.empty() || bnev != jnev || btipus == jtipus) continue;
      // A repeated column brings the same two stored names again; only the first j, k stays.
      const bool latott = std::any_of(ki.begin(), ki.end(), [&](const ket_tipus& m) {
        return ertek(bal, 0, m.bal) == ertek(bal, 0, j) && ertek(jobb, 0, m.jobb) == ertek(jobb, 0, k);
      });
      if (!latott) ki.push_back({j, k});
    }
  }
  return ki;
}
