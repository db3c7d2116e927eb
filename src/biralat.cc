#include "biralat.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "bemenet.h"
#include "egesz.h"
#include "ertekhash.h"

namespace {

int elso_oszlopa(const tabla& t, std::string_view nev) {
  for (int k = 0; k < t.oszlop; ++k)
    if (ertek(t, 0, k) == nev) return k;
  return -1;
}

int hanyszor(const tabla& t, std::string_view nev) {
  int db = 0;
  for (int k = 0; k < t.oszlop; ++k) db += ertek(t, 0, k) == nev;
  return db;
}

// The stored names of an answer's columns and their values in one row, each
// name once, in the answer's order.
using ertekek_nev_szerint = std::vector<std::pair<std::string_view, std::string_view>>;

// What an extra row is told against: the loaded relations.
struct bemenet_nezet {
  magyarazo& m;
  const lanc& l;
};

// The attribute stored as `nev` as the first relation that has it writes
// it; the stored name when none has it.
std::string irva_valahol(const bemenet_nezet& b, std::string_view nev) {
  for (int j = 1; j <= b.l.n; ++j) {
    const int c = elso_oszlopa(relacio(b.l, j), nev);
    if (c >= 0) return irva(relacio(b.l, j), c);
  }
  return std::string(nev);
}

// Whether a loaded relation has the attribute stored as `nev` with an
// integer type.
bool egesz_nev(const bemenet_nezet& b, std::string_view nev) {
  for (int j = 1; j <= b.l.n; ++j) {
    const tabla& t = relacio(b.l, j);
    for (int k = 0; k < t.oszlop; ++k)
      if (ertek(t, 0, k) == nev && egesz_oszlop(t, k)) return true;
  }
  return false;
}

// The data row of relation j that agrees with `ertekek` on the most of its
// attributes, a near miss counted half; the first of them; 0 for an empty
// relation. Only rows that share a value, or nearly, can score: they are
// found by value.
int legkozelebbi_sora(const bemenet_nezet& b, int j, const ertekek_nev_szerint& ertekek) {
  const tabla& t = relacio(b.l, j);
  if (t.sor <= 1) return 0;
  std::vector<std::pair<int, std::string_view>> oszlopok;  // column, the answer's value
  for (int k = 0; k < t.oszlop; ++k)
    for (const auto& [nev, v] : ertekek)
      if (ertek(t, 0, k) == nev) oszlopok.push_back({k, v});
  std::vector<int> sorok;
  for (const auto& [k, v] : oszlopok) kozeli_sorok(oszlop_indexe(b.m, t, k), v, sorok);
  std::sort(sorok.begin(), sorok.end());
  sorok.erase(std::unique(sorok.begin(), sorok.end()), sorok.end());
  int legjobb = 1;
  int csucs = 0;
  for (const int r : sorok) {
    int pont = 0;
    for (const auto& [k, v] : oszlopok) {
      const std::string_view e = ertek(t, r, k);
      if (e == v) pont += 2;
      else if (kozelseg(v, e, egesz_oszlop(t, k), szoveg_utf8(b.l)) != kozel_fajta::mas) pont += 1;
    }
    if (pont > csucs) {
      csucs = pont;
      legjobb = r;
    }
  }
  return legjobb;
}

// Why the answer's extra row, `ertekek` by stored name, cannot be in the
// result.
void miert_folosleges(const bemenet_nezet& b, const ertekek_nev_szerint& ertekek, lelet& f) {
  const lanc& l = b.l;
  // The values found in no input row that has the attribute.
  for (const auto& [nev, v] : ertekek) {
    bool van_oszlopa = false;
    bool megvan = false;
    for (int j = 1; j <= l.n && !megvan; ++j) {
      const int c = elso_oszlopa(relacio(l, j), nev);
      if (c < 0) continue;
      van_oszlopa = true;
      megvan = van_ilyen(oszlop_indexe(b.m, relacio(l, j), c), v);
    }
    if (van_oszlopa && !megvan) f.sehol.push_back({irva_valahol(b, nev), v});
  }
  // The nearest combination: a row of each relation.
  std::vector<int> valasztott(static_cast<std::size_t>(l.n) + 1, 0);
  for (int j = 1; j <= l.n; ++j) {
    valasztott[static_cast<std::size_t>(j)] = legkozelebbi_sora(b, j, ertekek);
    if (valasztott[static_cast<std::size_t>(j)] != 0) {
      const int r = valasztott[static_cast<std::size_t>(j)];
      f.legkozelebbi.push_back(sor_forrasai(b.m, relacio(l, j), r).front());
    }
  }
  const auto erteke = [&](int j, std::string_view nev) -> std::optional<std::string_view> {
    const int c = elso_oszlopa(relacio(l, j), nev);
    const int r = valasztott[static_cast<std::size_t>(j)];
    if (c < 0 || r == 0) return std::nullopt;
    return ertek(relacio(l, j), r, c);
  };
  const auto elso_erteke = [&](int utolso, std::string_view nev) {
    std::optional<std::string_view> v;
    for (int j = 1; j <= utolso && !v; ++j) v = erteke(j, nev);
    return v;
  };
  const auto resz = [&](std::string_view nev, std::string_view enyem, std::string_view ove) {
    return kulonbseg{irva_valahol(b, nev), enyem, ove, kozelseg(enyem, ove, egesz_nev(b, nev), szoveg_utf8(l))};
  };
  // The first join whose two sides part on a common attribute drops them.
  for (int k = 1; k < l.n; ++k) {
    const join_ismerete& j = joinrol(b.m, k);
    const tabla& bal = oldala(b.m, k, 0);
    for (const int c : j.bal_oszlopok) {
      const std::string_view nev = ertek(bal, 0, c);
      const auto balrol = elso_erteke(k, nev);
      const auto jobbrol = erteke(k + 1, nev);
      if (balrol && jobbrol && *balrol != *jobbrol) f.reszek.push_back(resz(nev, *balrol, *jobbrol));
    }
    if (!f.reszek.empty()) {
      f.ejto_join = k;
      return;
    }
  }
  // They pass every join: where the answer's row parts from what they make.
  for (const auto& [nev, v] : ertekek) {
    const auto bemenet = elso_erteke(l.n, nev);
    if (bemenet && *bemenet != v) f.reszek.push_back(resz(nev, v, *bemenet));
  }
}

lelet uj_lelet(lelet_fajta f, std::string attributum = {}) {
  lelet x;
  x.fajta = f;
  x.attributum = std::move(attributum);
  return x;
}

// A row of the bag: its values are `n` of the bag's, from `eleje` on.
struct bejegyzes {
  std::uint64_t hash = 0;
  std::size_t eleje = 0;
  int valaszban = 0;
  int eredmenyben = 0;
  int eredmeny_sora = 0;
  int valasz_sora = 0;
};

// The rows of the result and of the answer as a bag, each distinct row once,
// in the order they first came, found again by the hash of its values
// through an open-addressing table: a row is read once, and nothing is
// made of it but its place.
struct zsak {
  int n = 0;                                // values a row
  std::vector<std::string_view> ertekek;    // each distinct row's, one after the other
  std::vector<bejegyzes> sorok;
  std::vector<int> helyek;  // a power of two of slots: an index into `sorok`, or -1
  std::size_t maszk = 0;
};

zsak zsak_kezd(int n, std::size_t legfeljebb) {
  zsak z;
  z.n = n;
  std::size_t meret = 16;
  while (meret < 2 * legfeljebb) meret <<= 1;
  z.helyek.assign(meret, -1);
  z.maszk = meret - 1;
  return z;
}

// The bag's row of the values `v` (`z.n` of them), made when new.
bejegyzes& zsakba(zsak& z, const std::string_view* v) {
  std::uint64_t h = 0;
  for (int i = 0; i < z.n; ++i) h = kulcs_hashbe(h, v[i]);
  h = kulcs_hash_vege(h);
  for (std::size_t i = h & z.maszk;; i = (i + 1) & z.maszk) {
    const int hely = z.helyek[i];
    if (hely < 0) {
      z.helyek[i] = static_cast<int>(z.sorok.size());
      bejegyzes uj;
      uj.hash = h;
      uj.eleje = z.ertekek.size();
      z.ertekek.insert(z.ertekek.end(), v, v + z.n);
      z.sorok.push_back(uj);
      return z.sorok.back();
    }
    bejegyzes& b = z.sorok[static_cast<std::size_t>(hely)];
    if (b.hash != h) continue;
    bool egyezik = true;
    for (int k = 0; k < z.n && egyezik; ++k) egyezik = azonos_ertek(z.ertekek[b.eleje + static_cast<std::size_t>(k)], v[k]);
    if (egyezik) return b;
  }
}

// Whether the answer `a` holds the result `e`'s rows in the result's own
// order, as natjoin writes them: row r of the one the same values as row r of
// the other. A right answer is most often a copy of the result block, and so
// told right without the bag, whose hashing would cost a wide check about a
// second run (wide: 101.5 -> 64.5 M instructions). Precondition: every
// column of each is matched (`oszlopai` the answer's and the result's, in
// pairs).
bool sorrendben_azonos(const tabla& e, const tabla& a, const std::vector<int>& valasz_oszlopai,
                       const std::vector<int>& eredmeny_oszlopai) {
  const int n = static_cast<int>(valasz_oszlopai.size());
  NJ_ELLENORIZ(n == a.oszlop && n == e.oszlop && eredmeny_oszlopai.size() == valasz_oszlopai.size());
  if (a.sor != e.sor) return false;
  if (a.sor <= 1) return true;
  sorolvaso ov = sorolvaso_kezd(a, valasz_oszlopai.data(), n);
  sorolvaso oe = sorolvaso_kezd(e, eredmeny_oszlopai.data(), n);
  for (int r = 1; r < a.sor; ++r) {
    sorra_all(ov, a, r);
    sorra_all(oe, e, r);
    for (int i = 0; i < n; ++i)
      if (!azonos_ertek(ertek(ov, i), ertek(oe, i))) return false;
  }
  return true;
}

// Which column of the result each column of the answer is (-1 for none):
// the first one not yet taken with its stored name; else, for a column
// written without a type, the result's one column of that name, where the
// result has one.
std::vector<int> oszlopokat_part(const tabla& e, const tabla& a) {
  std::vector<int> hol(static_cast<std::size_t>(a.oszlop), -1);
  std::vector<bool> hasznalt(static_cast<std::size_t>(e.oszlop), false);
  const auto vesz = [&](int i, int k) {
    hasznalt[static_cast<std::size_t>(k)] = true;
    hol[static_cast<std::size_t>(i)] = k;
  };
  for (int i = 0; i < a.oszlop; ++i)
    for (int k = 0; k < e.oszlop; ++k)
      if (!hasznalt[static_cast<std::size_t>(k)] && ertek(e, 0, k) == ertek(a, 0, i)) {
        vesz(i, k);
        break;
      }
  for (int i = 0; i < a.oszlop; ++i) {
    const auto [neve, tipusa] = nev_es_tipus(a, i);
    if (hol[static_cast<std::size_t>(i)] >= 0 || !tipusa.empty()) continue;
    int talalt = -1;
    int db = 0;
    for (int k = 0; k < e.oszlop; ++k) {
      if (nev_es_tipus(e, k).first != neve) continue;
      ++db;
      talalt = k;
    }
    if (db == 1 && !hasznalt[static_cast<std::size_t>(talalt)]) vesz(i, talalt);
  }
  return hol;
}

// A value's place in a column's bag: the hash of its bytes, spread so that
// a sum of them tells a bag of values (in any order) from another.
std::uint64_t bagba(std::string_view v) {
  std::uint64_t h = kulcs_hash_vege(kulcs_hashbe(0, v));
  h ^= h >> 29;
  return h * 0xbf58476d1ce4e5b9ULL;
}

// Without a header: which column of the result each column of the answer
// holds, where they are the result's columns in another order; empty where
// they are in the result's order, or their order cannot be told. A column
// is known by its bag of values (the sum of their spread hashes): equal bags
// pair, the answer's column with its own place first; a column whose values
// differ somewhere pairs with the free column of the result that holds most
// of its first values. Reads each value of both tables once.
std::vector<int> oszlopok_sorrendje(const tabla& e, const tabla& a) {
  const int n = e.oszlop;
  if (a.oszlop != n || n < 2) return {};
  const auto zsakjai = [n](const tabla& t) {
    std::vector<std::uint64_t> z(static_cast<std::size_t>(n), 0);
    if (t.sor <= 1) return z;
    sorolvaso o = sorolvaso_kezd(t);
    for (int r = 1; r < t.sor; ++r) {
      sorra_all(o, t, r);
      for (int k = 0; k < n; ++k) z[static_cast<std::size_t>(k)] += bagba(ertek(o, k));
    }
    return z;
  };
  const std::vector<std::uint64_t> ze = zsakjai(e);
  const std::vector<std::uint64_t> za = zsakjai(a);
  if (ze == za) return {};
  std::vector<int> hol(static_cast<std::size_t>(n), -1);
  std::vector<bool> foglalt(static_cast<std::size_t>(n), false);
  const auto vesz = [&](int i, int k) {
    hol[static_cast<std::size_t>(i)] = k;
    foglalt[static_cast<std::size_t>(k)] = true;
  };
  for (int i = 0; i < n; ++i)
    if (za[static_cast<std::size_t>(i)] == ze[static_cast<std::size_t>(i)]) vesz(i, i);
  for (int i = 0; i < n; ++i) {
    if (hol[static_cast<std::size_t>(i)] >= 0) continue;
    for (int k = 0; k < n; ++k)
      if (!foglalt[static_cast<std::size_t>(k)] && za[static_cast<std::size_t>(i)] == ze[static_cast<std::size_t>(k)]) {
        vesz(i, k);
        break;
      }
  }
  // The columns whose values differ: by the first values that they share.
  // The order found is taken only where it explains more of those values
  // than the result's own order does.
  constexpr int kMinta = 32;
  const int minta = std::min(kMinta, a.sor - 1);
  const auto kozos_ertekek = [&](const std::vector<std::string_view>& ertekei, int i) {
    int pont = 0;
    for (int r = 1; r <= minta; ++r) pont += std::binary_search(ertekei.begin(), ertekei.end(), ertek(a, r, i));
    return pont;
  };
  std::vector<std::vector<std::string_view>> rendezve(static_cast<std::size_t>(n));  // a column's values
  for (int k = 0; k < n; ++k) {
    std::vector<std::string_view>& ertekei = rendezve[static_cast<std::size_t>(k)];
    for (int r = 1; r < e.sor; ++r) ertekei.push_back(ertek(e, r, k));
    std::sort(ertekei.begin(), ertekei.end());
  }
  for (int i = 0; i < n; ++i) {
    if (hol[static_cast<std::size_t>(i)] >= 0) continue;
    int legjobb = -1;
    int csucs = -1;
    for (int k = 0; k < n; ++k) {
      if (foglalt[static_cast<std::size_t>(k)]) continue;
      const int pont = kozos_ertekek(rendezve[static_cast<std::size_t>(k)], i);
      if (pont > csucs || (pont == csucs && k == i)) {
        csucs = pont;
        legjobb = k;
      }
    }
    vesz(i, legjobb);
  }
  int sajat = 0;
  int talalt = 0;
  for (int i = 0; i < n; ++i) {
    sajat += kozos_ertekek(rendezve[static_cast<std::size_t>(i)], i);
    talalt += kozos_ertekek(rendezve[static_cast<std::size_t>(hol[static_cast<std::size_t>(i)])], i);
  }
  if (talalt <= sajat) return {};
  return hol;
}

// Whether the attribute stored as `nev` is a common attribute of a join.
bool kozos_attributum(magyarazo& m, std::string_view nev) {
  for (int k = 1; k < m.l->n; ++k) {
    const join_ismerete& j = joinrol(m, k);
    for (const int c : j.bal_oszlopok)
      if (ertek(oldala(m, k, 0), 0, c) == nev) return true;
  }
  return false;
}

// The column findings, an attribute at a time: how many times the answer
// has it (its columns that stand for it) against the result's.
void oszlopok_leletei(const bemenet_nezet& bn, const tabla& e, const tabla& a, const std::vector<int>& hol,
                      biralat& b) {
  // Each attribute once, in the result's order, then the answer's others.
  std::vector<std::string_view> nevek;
  const auto felvesz = [&](std::string_view nev) {
    if (std::find(nevek.begin(), nevek.end(), nev) == nevek.end()) nevek.push_back(nev);
  };
  for (int k = 0; k < e.oszlop; ++k) felvesz(ertek(e, 0, k));
  for (int i = 0; i < a.oszlop; ++i)
    felvesz(hol[static_cast<std::size_t>(i)] >= 0 ? ertek(e, 0, hol[static_cast<std::size_t>(i)]) : ertek(a, 0, i));
  for (const std::string_view nev : nevek) {
    int valaszban = 0;
    int elso = -1;  // the answer's first column of it
    for (int i = 0; i < a.oszlop; ++i) {
      const int k = hol[static_cast<std::size_t>(i)];
      if ((k >= 0 ? ertek(e, 0, k) : ertek(a, 0, i)) != nev) continue;
      if (elso < 0) elso = i;
      ++valaszban;
    }
    const int eredmenyben = hanyszor(e, nev);
    if (valaszban == eredmenyben) continue;
    lelet f = uj_lelet(lelet_fajta::hianyzo_oszlop, elso >= 0 ? irva(a, elso) : irva(e, elso_oszlopa(e, nev)));
    f.valaszban = valaszban;
    f.eredmenyben = eredmenyben;
    if (eredmenyben > 0 && elso >= 0) f.attributum = irva(e, elso_oszlopa(e, nev));
    if (valaszban == 0) {
      f.fajta = lelet_fajta::hianyzo_oszlop;
    } else if (valaszban < eredmenyben) {
      f.fajta = lelet_fajta::kevesebb_oszlop;
    } else if (eredmenyben > 0) {
      f.fajta = lelet_fajta::ketszeres_oszlop;
      f.kozos = kozos_attributum(bn.m, nev);
    } else {
      bool ismert = false;
      for (int j = 1; j <= bn.l.n && !ismert; ++j) ismert = elso_oszlopa(relacio(bn.l, j), nev) >= 0;
      f.fajta = ismert ? lelet_fajta::folosleges_oszlop : lelet_fajta::ismeretlen_oszlop;
    }
    if (f.fajta == lelet_fajta::ismeretlen_oszlop) {
      // The same name with another type, or a name that stands for more
      // than one column.
      const std::string_view neve = nev_es_tipus(a, elso).first;
      for (int j = 1; j <= bn.l.n; ++j) {
        const tabla& t = relacio(bn.l, j);
        for (int k = 0; k < t.oszlop; ++k) {
          const auto [n, tipus] = nev_es_tipus(t, k);
          if (n != neve || tipus.empty()) continue;
          if (std::find(f.tipusok.begin(), f.tipusok.end(), tipus) == f.tipusok.end())
            f.tipusok.emplace_back(tipus);
        }
      }
    }
    b.leletek.push_back(std::move(f));
  }
}

}  // namespace

bool tipp_szint_neve(std::string_view nev, tipp_szint& sz) {
  if (nev == "verdict") sz = tipp_szint::itelet;
  else if (nev == "kinds") sz = tipp_szint::fajtak;
  else if (nev == "rows") sz = tipp_szint::sorok;
  else if (nev == "all") sz = tipp_szint::minden;
  else return false;
  return true;
}

namespace {

bool sor_lelete(const lelet& f) {
  return f.fajta == lelet_fajta::hianyzo_sor || f.fajta == lelet_fajta::folosleges_sor ||
         f.fajta == lelet_fajta::darabszam;
}

// An extra row's parts as the rows level tells them: where a join drops its
// nearest rows, both values are the input's; where they pass every join, the
// other value is the input's, and the answer's own is kept only for a near
// miss, which it names.
void reszek_ertekek_nelkul(lelet& f) {
  f.reszek_ertekei = false;
  for (kulonbseg& k : f.reszek) {
    k.ove = {};
    if (f.ejto_join != 0 || k.fajta == kozel_fajta::mas) k.enyem = {};
  }
}

}  // namespace

biralat szinten(biralat b, tipp_szint sz) {
  b.szint = sz;
  if (sz == tipp_szint::itelet) {
    b.leletek.clear();
    b.elteresek = b.hianyzo = b.folosleges = b.darabszam = b.oszlop = 0;
    if (!b.helyes) b.sorrend.clear();
  } else if (sz == tipp_szint::fajtak) {
    std::erase_if(b.leletek, sor_lelete);
  } else if (sz == tipp_szint::sorok) {
    for (lelet& f : b.leletek) {
      if (f.fajta == lelet_fajta::hianyzo_sor) f.ertekek.clear();
      if (f.fajta == lelet_fajta::folosleges_sor) reszek_ertekek_nelkul(f);
    }
  }
  return b;
}

int pontszam(const biralat& b) {
  if (b.hiba != valasz_hiba::nincs || b.oszlop > 0) return 0;
  if (b.helyes) return 100;
  const long long tobb = std::max(b.valasz_sorai, b.eredmeny_sorai);
  if (tobb == 0) return 0;
  return static_cast<int>(std::min<long long>(99, 100LL * b.kozos_sorok / tobb));
}

biralat valaszt_biral(magyarazo& m, const valasz& v) {
  biralat b;
  if (v.hiba != valasz_hiba::nincs) {
    b.hiba = v.hiba;
    b.sorszam = v.sorszam;
    return b;
  }
  const lanc& l = *m.l;
  const tabla& e = vegso(l);
  const tabla& a = v.t;
  const bemenet_nezet bn{m, l};

  if (v.oszlopszam != 0) {
    // Without a header, rows of another number of values than the result's
    // columns: which value is which column is not known.
    lelet f = uj_lelet(lelet_fajta::oszlopszam);
    f.valaszban = v.oszlopszam;
    f.eredmenyben = e.oszlop;
    b.leletek.push_back(std::move(f));
    b.oszlop = b.elteresek = 1;
    b.eredmeny_sorai = std::max(0, e.sor - 1);
    return b;
  }
  std::vector<int> hol = oszlopokat_part(e, a);
  oszlopok_leletei(bn, e, a, hol, b);
  b.oszlop = static_cast<int>(b.leletek.size());

  // The rows as a bag: the answer's matched columns, in its order.
  std::vector<int> valasz_oszlopai;
  std::vector<int> eredmeny_oszlopai;
  const auto parok = [&] {
    valasz_oszlopai.clear();
    eredmeny_oszlopai.clear();
    for (int i = 0; i < a.oszlop; ++i) {
      if (hol[static_cast<std::size_t>(i)] < 0) continue;
      valasz_oszlopai.push_back(i);
      eredmeny_oszlopai.push_back(hol[static_cast<std::size_t>(i)]);
    }
  };
  parok();
  const int n = static_cast<int>(valasz_oszlopai.size());
  b.valasz_sorai = std::max(0, a.sor - 1);
  b.eredmeny_sorai = std::max(0, e.sor - 1);
  if (b.leletek.empty() && sorrendben_azonos(e, a, valasz_oszlopai, eredmeny_oszlopai)) {
    b.helyes = true;
    b.kozos_sorok = b.eredmeny_sorai;
    return b;
  }
  if (n == 0) {
    // No column in common: no row to compare.
    b.elteresek = static_cast<int>(b.leletek.size());
    return b;
  }
  if (!v.fejleces && b.leletek.empty()) {
    // Without a header, columns that are the result's in another order.
    if (std::vector<int> sorrend = oszlopok_sorrendje(e, a); !sorrend.empty()) {
      b.sorrend = sorrend;
      hol = std::move(sorrend);
      parok();
    }
  }
  zsak z = zsak_kezd(n, static_cast<std::size_t>(e.sor + a.sor));
  const auto sor = [&](const tabla& t, const std::vector<int>& oszlopok, bool valaszbol) {
    if (t.sor <= 1) return;
    sorolvaso o = sorolvaso_kezd(t, oszlopok.data(), n);
    std::vector<std::string_view> ertekek(static_cast<std::size_t>(n));
    for (int r = 1; r < t.sor; ++r) {
      sorra_all(o, t, r);
      for (int i = 0; i < n; ++i) ertekek[static_cast<std::size_t>(i)] = ertek(o, i);
      bejegyzes& zs = zsakba(z, ertekek.data());
      if (valaszbol && zs.valaszban++ == 0) zs.valasz_sora = r;
      if (!valaszbol && zs.eredmenyben++ == 0) zs.eredmeny_sora = r;
    }
  };
  sor(e, eredmeny_oszlopai, false);
  sor(a, valasz_oszlopai, true);
  for (const bejegyzes& zs : z.sorok) b.kozos_sorok += std::min(zs.valaszban, zs.eredmenyben);

  for (const lelet_fajta fajta : {lelet_fajta::hianyzo_sor, lelet_fajta::folosleges_sor, lelet_fajta::darabszam}) {
    for (const bejegyzes& zs : z.sorok) {
      const lelet_fajta f = zs.valaszban == 0   ? lelet_fajta::hianyzo_sor
                            : zs.eredmenyben == 0 ? lelet_fajta::folosleges_sor
                                                  : lelet_fajta::darabszam;
      if (f != fajta || (f == lelet_fajta::darabszam && zs.valaszban == zs.eredmenyben)) continue;
      lelet x = uj_lelet(f);
      x.ertekek.assign(z.ertekek.begin() + static_cast<std::ptrdiff_t>(zs.eleje),
                       z.ertekek.begin() + static_cast<std::ptrdiff_t>(zs.eleje) + n);
      x.valaszban = zs.valaszban;
      x.eredmenyben = zs.eredmenyben;
      x.eredmeny_sora = zs.eredmeny_sora;
      x.valasz_sora = zs.valasz_sora;
      if (zs.valasz_sora != 0) x.valasz_sorszama = adatsor_sorszama(a, zs.valasz_sora);
      if (f == lelet_fajta::hianyzo_sor) {
        ++b.hianyzo;
        x.forrasai = sor_forrasai(m, e, zs.eredmeny_sora);
      } else if (f == lelet_fajta::darabszam) {
        ++b.darabszam;
      } else {
        ++b.folosleges;
        // All of the answer's values of the row, and each stored name's first.
        x.ertekek.clear();
        ertekek_nev_szerint nev_szerint;
        for (int i = 0; i < a.oszlop; ++i) {
          const std::string_view sajat = ertek(a, zs.valasz_sora, i);
          x.ertekek.push_back(sajat);
          const int k = hol[static_cast<std::size_t>(i)];
          const std::string_view nev = k >= 0 ? ertek(e, 0, k) : ertek(a, 0, i);
          if (std::none_of(nev_szerint.begin(), nev_szerint.end(),
                           [&](const auto& p) { return p.first == nev; }))
            nev_szerint.push_back({nev, sajat});
        }
        miert_folosleges(bn, nev_szerint, x);
      }
      b.leletek.push_back(std::move(x));
    }
  }
  b.elteresek = static_cast<int>(b.leletek.size());
  b.helyes = b.elteresek == 0;
  return b;
}
