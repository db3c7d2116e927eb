#include "magyarazat.h"

#include <algorithm>

#include "bemenet.h"
#include "egesz.h"
#include "join.h"

namespace {

// The data rows of each side of a join that no row of its result `cel` was
// made of, each ascending, from the left and right rows that the result
// keeps (in left row order).
void par_nelkul(const tabla& bal, const tabla& jobb, const tabla& cel, std::vector<int> (&ki)[2]) {
  std::vector<bool> van(static_cast<std::size_t>(std::max(jobb.sor, 1)), false);
  int kovetkezo = 1;  // the next left row that may have no partner
  for (int r = 1; r < cel.sor; ++r) {
    const auto [a, b] = joinolt_sorok(cel, r);
    for (; kovetkezo < a; ++kovetkezo) ki[0].push_back(kovetkezo);
    kovetkezo = a + 1;
    van[static_cast<std::size_t>(b)] = true;
  }
  for (; kovetkezo < bal.sor; ++kovetkezo) ki[0].push_back(kovetkezo);
  for (int r = 1; r < jobb.sor; ++r)
    if (!van[static_cast<std::size_t>(r)]) ki[1].push_back(r);
}

void egyszer(std::vector<std::string>& v, std::string s) {
  if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(std::move(s));
}

}  // namespace

magyarazo magyarazo_kezd(const lanc& l) {
  magyarazo m;
  m.l = &l;
  m.joinok.resize(static_cast<std::size_t>(std::max(l.n - 1, 0)));
  return m;
}

bool egesz_oszlop(const tabla& t, int k) { return egesz_tipus(nev_es_tipus(t, k).second); }

oszlopindex& oszlop_indexe(magyarazo& m, const tabla& t, int k) {
  const auto kulcs = std::make_pair(&t, k);
  auto i = m.indexek.find(kulcs);
  if (i == m.indexek.end())
    i = m.indexek.emplace(kulcs, oszlopindex_kezd(t, k, egesz_oszlop(t, k), szoveg_utf8(*m.l))).first;
  return i->second;
}

std::vector<bemeneti_sor> sor_forrasai(magyarazo& m, const tabla& t, int r) {
  std::vector<bemeneti_sor> ki;
  for (std::size_t f = 0; f < forrasszam(t); ++f) {
    const int j = relacio_szama(*m.l, forrasa(t, f));
    const int sor = forras_sora(t, r, f);
    ki.push_back({j, sor, adatsor_sorszama(*forrasa(t, f), sor)});
  }
  return ki;
}

const tabla& oldala(const magyarazo& m, int k, int oldal) {
  if (oldal == 1) return relacio(*m.l, k + 1);
  return k == 1 ? relacio(*m.l, 1) : eredmeny(*m.l, k - 1);
}

const join_ismerete& joinrol(magyarazo& m, int k) {
  join_ismerete& j = m.joinok[static_cast<std::size_t>(k - 1)];
  if (j.kesz) return j;
  j.kesz = true;
  const tabla& bal = oldala(m, k, 0);
  const tabla& jobb = oldala(m, k, 1);
  // The common pairs, found again as the join found them; an attribute that
  // stands in more than one pair is told once, by its first.
  const int n = std::min(kozosatr(bal, jobb), kMaxKozos);
  for (const int p : kozos_attributumok(bal, kozos1, n)) {
    const std::string_view nev = ertek(bal, 0, kozos1[p]);
    int parja = 0;
    for (int q = 0; q < n; ++q) parja += ertek(bal, 0, kozos1[q]) == nev;
    j.bal_oszlopok.push_back(kozos1[p]);
    j.jobb_oszlopok.push_back(kozos2[p]);
    j.egesz.push_back(egesz_oszlop(bal, kozos1[p]));
    if (parja > 1) j.ketszer.push_back(irva(bal, kozos1[p]));
  }
  for (const ket_tipus& kt : ket_tipusu_nevek(bal, jobb)) {
    const std::string nev(nev_es_tipus(bal, kt.bal).first);
    auto g = std::find_if(j.ket_tipus.begin(), j.ket_tipus.end(),
                          [&](const ket_tipusu_nev& x) { return x.nev == nev; });
    if (g == j.ket_tipus.end()) g = j.ket_tipus.insert(g, {nev, {}, {}});
    egyszer(g->bal, std::string(nev_es_tipus(bal, kt.bal).second));
    egyszer(g->jobb, std::string(nev_es_tipus(jobb, kt.jobb).second));
  }
  par_nelkul(bal, jobb, eredmeny(*m.l, k), j.par_nelkul);
  return j;
}

eredet sor_eredete(magyarazo& m, int k, int r) {
  const lanc& l = *m.l;
  const tabla& cel = eredmeny(l, k);
  eredet e;
  e.forrasok = sor_forrasai(m, cel, r);
  // The rows of the earlier results: each join's left row.
  e.eredmenyek.push_back({k, r});
  std::vector<std::pair<int, int>> korabbiak;
  for (int j = k, s = r; j > 1; --j) {
    s = joinolt_sorok(eredmeny(l, j), s).first;
    korabbiak.push_back({j - 1, s});
  }
  e.eredmenyek.insert(e.eredmenyek.end(), korabbiak.rbegin(), korabbiak.rend());
  // The common attributes of each join, each once: the row holds their values.
  for (int j = 1; j <= k; ++j) {
    const tabla& t = eredmeny(l, j);
    const tabla& bal = oldala(m, j, 0);
    const tabla& jobb = oldala(m, j, 1);
    std::vector<kozos_ertek> egyezes;
    for (int c = 0; c < t.oszlop; ++c) {
      const std::string_view nev = ertek(t, 0, c);
      if (!fejlecben(bal, nev) || !fejlecben(jobb, nev)) continue;
      if (std::any_of(egyezes.begin(), egyezes.end(), [&](const kozos_ertek& x) { return x.tarolt == nev; }))
        continue;
      const int sajat = elso_oszlopa(cel, nev);
      egyezes.push_back({irva(t, c), nev, sajat >= 0 ? ertek(cel, r, sajat) : std::string_view()});
    }
    e.egyezesek.push_back(std::move(egyezes));
  }
  return e;
}

miert_nincs miert_nincs_parja(magyarazo& m, int k, int oldal, int r) {
  const join_ismerete& j = joinrol(m, k);
  const tabla& ez = oldala(m, k, oldal);
  const tabla& masik = oldala(m, k, 1 - oldal);
  const std::vector<int>& sajat_oszlop = oldal == 0 ? j.bal_oszlopok : j.jobb_oszlopok;
  const std::vector<int>& masik_oszlop = oldal == 0 ? j.jobb_oszlopok : j.bal_oszlopok;
  const std::size_t n = sajat_oszlop.size();
  const tabla& bal = oldala(m, k, 0);

  miert_nincs ki;
  ki.masik_sorai = masik.sor - 1;
  ki.ket_tipus = j.ket_tipus;
  std::vector<std::string_view> enyem;
  for (std::size_t p = 0; p < n; ++p) {
    enyem.push_back(ertek(ez, r, sajat_oszlop[p]));
    ki.ertekek.push_back({irva(bal, j.bal_oszlopok[p]), ertek(bal, 0, j.bal_oszlopok[p]), enyem[p]});
  }
  if (n == 0 || ki.masik_sorai == 0) return ki;

  // Row i of the other side: how many attributes agree, how many nearly,
  // and where they part.
  struct jelolt {
    int sor;
    int egyezik = 0;
    int kozel = 0;
    std::vector<kulonbseg> reszek;
  };
  const auto mer = [&](int i) {
    jelolt c{i, 0, 0, {}};
    for (std::size_t p = 0; p < n; ++p) {
      const std::string_view ove = ertek(masik, i, masik_oszlop[p]);
      if (ove == enyem[p]) {
        ++c.egyezik;
        continue;
      }
      const kozel_fajta f = kozelseg(enyem[p], ove, j.egesz[p], szoveg_utf8(*m.l));
      if (f != kozel_fajta::mas) ++c.kozel;
      c.reszek.push_back({ki.ertekek[p].irva, enyem[p], ove, f});
    }
    return c;
  };
  // Only the rows that share a value with this one, or nearly, can be
  // nearer than the rest: they are found by value.
  std::vector<int> sorok;
  for (std::size_t p = 0; p < n; ++p)
    kozeli_sorok(oszlop_indexe(m, masik, masik_oszlop[p]), enyem[p], sorok);
  std::sort(sorok.begin(), sorok.end());
  sorok.erase(std::unique(sorok.begin(), sorok.end()), sorok.end());
  std::vector<jelolt> legjobb;
  int csucs = 0;
  for (const int i : sorok) {
    jelolt c = mer(i);
    const int pont = 2 * c.egyezik + c.kozel;
    if (pont < csucs) continue;
    if (pont > csucs) legjobb.clear();
    csucs = pont;
    legjobb.push_back(std::move(c));
  }
  if (legjobb.empty()) {
    // No row shares a value or nearly: every row is as near as any, and the
    // first ones are named.
    for (int i = 1; i <= std::min(3, ki.masik_sorai); ++i) legjobb.push_back(mer(i));
    ki.legkozelebbi_szama = ki.masik_sorai;
  } else {
    ki.legkozelebbi_szama = static_cast<int>(legjobb.size());
  }
  ki.egyezik_legalabb = static_cast<int>(n);
  for (const jelolt& c : legjobb) {
    ki.egyezik_legalabb = std::min(ki.egyezik_legalabb, c.egyezik);
    ki.egyezik_legfeljebb = std::max(ki.egyezik_legfeljebb, c.egyezik);
  }
  for (std::size_t i = 0; i < legjobb.size() && i < 3; ++i)
    ki.legkozelebbi.push_back(
        {legjobb[i].sor, sor_forrasai(m, masik, legjobb[i].sor), std::move(legjobb[i].reszek)});
  return ki;
}
