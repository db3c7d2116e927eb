#include "biralat.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "bemenet.h"
#include "egesz.h"
#include "ertekhash.h"

namespace {

// The stored names of an answer's columns and their values in one row, each
// name once, in the answer's order.
using ertekek_nev_szerint = std::vector<std::pair<std::string_view, std::string_view>>;

// What an extra row is told against: the loaded relations.
struct bemenet_nezet {
  magyarazo& m;
  const lanc& l;
  // Per data row of a relation, the scratch of `legkozelebbi_sora`: how many
  // of the answer's values it holds, whether it is scored; all zero between
  // two calls, so that a call clears only the rows it touched.
  std::vector<int>& db;
  std::vector<char>& pontozott;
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
// relation. Only rows that share a value, or nearly, can score. The
// columns are taken one at a time, through their indexes, each row that
// holds the answer's value there counted up; the rows that lead are scored
// whole (two points a column whose value they hold, one a near miss), and
// the search stops once no other row could score more than the best: one
// not yet met holds none of the values taken, one met at most its count of
// them. So a wrong row costs the rows that share its first few values, and
// indexes only those few columns; across a column's near values it looks
// only where a row with no value in common could still win.
int legkozelebbi_sora(const bemenet_nezet& b, int j, const ertekek_nev_szerint& ertekek) {
  const tabla& t = relacio(b.l, j);
  if (t.sor <= 1) return 0;
  struct oszlopa {
    int k;
    std::string_view v;  // the answer's value
    bool egesz;
  };
  std::vector<oszlopa> oszlopok;
  for (int k = 0; k < t.oszlop; ++k)
    for (const auto& [nev, v] : ertekek)
      if (ertek(t, 0, k) == nev) oszlopok.push_back({k, v, egesz_oszlop(t, k)});
  const int c = static_cast<int>(oszlopok.size());
  const bool utf8 = szoveg_utf8(b.l);
  std::vector<int>& db = b.db;  // the values taken that a row holds
  std::vector<char>& pontozott = b.pontozott;
  if (db.size() < static_cast<std::size_t>(t.sor)) {
    db.resize(static_cast<std::size_t>(t.sor), 0);
    pontozott.resize(static_cast<std::size_t>(t.sor), 0);
  }
  std::vector<int> latott;
  // The rows touched are cleared for the next call, whichever way this one ends.
  struct torlo {
    std::vector<int>& latott;
    std::vector<int>& db;
    std::vector<char>& pontozott;
    ~torlo() {
      for (const int r : latott) db[static_cast<std::size_t>(r)] = pontozott[static_cast<std::size_t>(r)] = 0;
    }
  } torol{latott, db, pontozott};
  int legjobb = 1;
  int csucs = 0;
  // Row r scored whole: the columns whose value it holds, then its near
  // misses where they could make it the best.
  const auto pontoz = [&](int r) {
    if (pontozott[static_cast<std::size_t>(r)]) return;
    if (db[static_cast<std::size_t>(r)] == 0) latott.push_back(r);  // a near row, to be cleared
    pontozott[static_cast<std::size_t>(r)] = 1;
    int p = 0;
    for (const oszlopa& o : oszlopok) p += ertek(t, r, o.k) == o.v ? 2 : 0;
    const int legfeljebb = p + (c - p / 2);
    if (legfeljebb < csucs || (legfeljebb == csucs && r > legjobb)) return;
    for (const oszlopa& o : oszlopok) {
      const std::string_view e = ertek(t, r, o.k);
      p += e != o.v && kozelseg(o.v, e, o.egesz, utf8) != kozel_fajta::mas;
    }
    if (p > csucs || (p == csucs && p > 0 && r < legjobb)) {
      csucs = p;
      legjobb = r;
    }
  };
  int legtobb = 0;  // the most values taken that a row holds
  for (int i = 0; i < c; ++i) {
    std::vector<int> elol;  // the rows that lead after this column
    pontos_sorai(oszlop_indexe(b.m, t, oszlopok[static_cast<std::size_t>(i)].k),
                 oszlopok[static_cast<std::size_t>(i)].v, [&](int r) {
                   if (db[static_cast<std::size_t>(r)]++ == 0) latott.push_back(r);
                   if (db[static_cast<std::size_t>(r)] > legtobb) {
                     legtobb = db[static_cast<std::size_t>(r)];
                     elol.clear();
                   }
                   if (db[static_cast<std::size_t>(r)] == legtobb) elol.push_back(r);
                 });
    // The leaders scored once they are few, so that a real score stands
    // against what the others could reach.
    constexpr std::size_t kKevesen = 8;
    if (elol.size() > kKevesen) continue;
    for (const int r : elol) pontoz(r);
    const int vette = i + 1;
    int tobbi = 0;  // the most values taken that a row not scored holds
    for (const int r : latott)
      if (!pontozott[static_cast<std::size_t>(r)]) tobbi = std::max(tobbi, db[static_cast<std::size_t>(r)]);
    const int nem_latott = 2 * (c - vette) + vette;       // a row holding none of the values taken
    const int latott_legfeljebb = tobbi + 2 * c - vette;  // a row holding `tobbi` of them
    if (csucs > std::max(nem_latott, latott_legfeljebb)) return legjobb;
  }
  for (const int r : latott) pontoz(r);
  if (c >= std::max(csucs, 1)) {
    // A row with no value in common, all near misses, could win.
    std::vector<int> kozel;
    for (const oszlopa& o : oszlopok) kozeli_sorok(oszlop_indexe(b.m, t, o.k), o.v, kozel);
    for (const int r : kozel) pontoz(r);
  }
  return legjobb;
}

// Why the answer's extra row, `ertekek` by stored name, cannot be in the
// result.
void miert_folosleges(const bemenet_nezet& b, const ertekek_nev_szerint& ertekek, lelet& f) {
  const lanc& l = b.l;
  // The nearest combination: a row of each relation.
  std::vector<int> valasztott(static_cast<std::size_t>(l.n) + 1, 0);
  for (int j = 1; j <= l.n; ++j) {
    valasztott[static_cast<std::size_t>(j)] = legkozelebbi_sora(b, j, ertekek);
    if (valasztott[static_cast<std::size_t>(j)] != 0) {
      const int r = valasztott[static_cast<std::size_t>(j)];
      f.legkozelebbi.push_back(sor_forrasai(b.m, relacio(l, j), r).front());
    }
  }
  // The values found in no input row that has the attribute: one that a
  // nearest row holds needs no search.
  for (const auto& [nev, v] : ertekek) {
    bool van_oszlopa = false;
    bool megvan = false;
    for (int j = 1; j <= l.n && !megvan; ++j) {
      const int c = elso_oszlopa(relacio(l, j), nev);
      if (c < 0) continue;
      van_oszlopa = true;
      const int r = valasztott[static_cast<std::size_t>(j)];
      megvan = r != 0 && ertek(relacio(l, j), r, c) == v;
    }
    for (int j = 1; j <= l.n && van_oszlopa && !megvan; ++j) {
      const int c = elso_oszlopa(relacio(l, j), nev);
      if (c >= 0) megvan = van_ilyen(oszlop_indexe(b.m, relacio(l, j), c), v);
    }
    if (van_oszlopa && !megvan) f.sehol.push_back({irva_valahol(b, nev), v});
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
  z.sorok.reserve(legfeljebb);
  z.ertekek.reserve(legfeljebb * static_cast<std::size_t>(n));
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

// The smallest distinct hashes of a column's values: a sample that two
// columns share the more, the more values they share.
struct oszlop_mintaja {
  static constexpr int kMeret = 16;
  std::array<std::uint64_t, kMeret> h{};  // ascending
  int db = 0;

  void vesz(std::uint64_t x) {
    if (db == kMeret && x >= h[kMeret - 1]) return;
    int i = db;
    while (i > 0 && h[static_cast<std::size_t>(i - 1)] > x) --i;
    if (i > 0 && h[static_cast<std::size_t>(i - 1)] == x) return;
    const int vege = std::min(db, kMeret - 1);
    for (int j = vege; j > i; --j) h[static_cast<std::size_t>(j)] = h[static_cast<std::size_t>(j - 1)];
    h[static_cast<std::size_t>(i)] = x;
    db = std::min(db + 1, kMeret);
  }
};

// How many hashes two samples share.
int kozos_minta(const oszlop_mintaja& x, const oszlop_mintaja& y) {
  int db = 0;
  for (int i = 0, j = 0; i < x.db && j < y.db;) {
    const std::uint64_t a = x.h[static_cast<std::size_t>(i)];
    const std::uint64_t b = y.h[static_cast<std::size_t>(j)];
    if (a < b) ++i;
    else if (b < a) ++j;
    else ++db, ++i, ++j;
  }
  return db;
}

// Per column of `t` (its first `n`) the sum of its values' spread hashes,
// its bag in any order; and where `minta` marks a column, its sample.
std::vector<std::uint64_t> oszlopok_zsakjai(const tabla& t, int n, const std::vector<bool>* minta = nullptr,
                                            std::vector<oszlop_mintaja>* mintak = nullptr) {
  std::vector<std::uint64_t> z(static_cast<std::size_t>(n), 0);
  if (t.sor <= 1) return z;
  sorolvaso o = sorolvaso_kezd(t);
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    for (int k = 0; k < n; ++k) {
      const std::uint64_t h = bagba(ertek(o, k));
      if (minta == nullptr) z[static_cast<std::size_t>(k)] += h;
      else if ((*minta)[static_cast<std::size_t>(k)]) (*mintak)[static_cast<std::size_t>(k)].vesz(h);
    }
  }
  return z;
}

// Without a header: which column of the result each column of the answer
// holds, where they are the result's columns in another order; empty where
// they are in the result's order, or their order cannot be told. Equal
// bags pair, the answer's column with its own place first; a column whose
// values differ somewhere pairs with the free column of the result whose
// sample it shares most. The order found is taken where it pairs more
// columns by their bags than the result's own order does, or as many and
// shares more samples. Reads each value of both tables once.
// Without a header, an answer's columns in another order where its rows are
// in the result's order (the result block copied, its columns moved): which
// result column each answer column is, by the values that row r of the two
// tables share in their first rows, each column paired with the one it
// shares most with, its own place first among equals; empty where no order
// stands out (the rows are in another order too, or the columns in the
// result's). It exists because this is the most common way an answer's
// columns move, and it reads a few rows where the bags read every value.
std::vector<int> sorok_szerinti_sorrend(const tabla& e, const tabla& a) {
  const int n = e.oszlop;
  const int minta = std::min({64, a.sor - 1, e.sor - 1});
  if (minta < 4) return {};
  std::vector<int> szavazat(static_cast<std::size_t>(n * n), 0);  // [i * n + k]
  sorolvaso oa = sorolvaso_kezd(a);
  sorolvaso oe = sorolvaso_kezd(e);
  for (int r = 1; r <= minta; ++r) {
    sorra_all(oa, a, r);
    sorra_all(oe, e, r);
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < n; ++k) szavazat[static_cast<std::size_t>(i * n + k)] += azonos_ertek(ertek(oa, i), ertek(oe, k));
  }
  std::vector<int> hol(static_cast<std::size_t>(n), -1);
  std::vector<bool> foglalt(static_cast<std::size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    int legjobb = -1;
    int csucs = 0;
    for (int k = 0; k < n; ++k) {
      const int sz = szavazat[static_cast<std::size_t>(i * n + k)];
      if (!foglalt[static_cast<std::size_t>(k)] && (sz > csucs || (sz == csucs && k == i && sz > 0))) {
        csucs = sz;
        legjobb = k;
      }
    }
    // A column that most of the rows do not hold in one place tells nothing.
    if (legjobb < 0 || 2 * csucs <= minta) return {};
    hol[static_cast<std::size_t>(i)] = legjobb;
    foglalt[static_cast<std::size_t>(legjobb)] = true;
  }
  for (int i = 0; i < n; ++i)
    if (hol[static_cast<std::size_t>(i)] != i) return hol;
  return {};
}

std::vector<int> oszlopok_sorrendje(const tabla& e, const tabla& a) {
  const int n = e.oszlop;
  if (a.oszlop != n || n < 2) return {};
  if (std::vector<int> hol = sorok_szerinti_sorrend(e, a); !hol.empty()) return hol;
  const std::vector<std::uint64_t> ze = oszlopok_zsakjai(e, n);
  const std::vector<std::uint64_t> za = oszlopok_zsakjai(a, n);
  if (ze == za) return {};
  const auto zsakja = [&](int i, int k) { return za[static_cast<std::size_t>(i)] == ze[static_cast<std::size_t>(k)]; };
  std::vector<int> hol(static_cast<std::size_t>(n), -1);
  std::vector<bool> foglalt(static_cast<std::size_t>(n), false);
  const auto vesz = [&](int i, int k) {
    hol[static_cast<std::size_t>(i)] = k;
    foglalt[static_cast<std::size_t>(k)] = true;
  };
  for (int i = 0; i < n; ++i)
    if (zsakja(i, i)) vesz(i, i);
  for (int i = 0; i < n; ++i) {
    if (hol[static_cast<std::size_t>(i)] >= 0) continue;
    for (int k = 0; k < n; ++k)
      if (!foglalt[static_cast<std::size_t>(k)] && zsakja(i, k)) {
        vesz(i, k);
        break;
      }
  }
  std::vector<int> szabad;  // the answer's columns that no bag paired
  for (int i = 0; i < n; ++i)
    if (hol[static_cast<std::size_t>(i)] < 0) szabad.push_back(i);
  // The samples of those columns and of the result's free ones, and of
  // the result's own columns in their places, to weigh the result's order.
  std::vector<bool> mintaja_a(static_cast<std::size_t>(n), false);
  std::vector<bool> mintaja_e(static_cast<std::size_t>(n), false);
  for (const int i : szabad) mintaja_a[static_cast<std::size_t>(i)] = mintaja_e[static_cast<std::size_t>(i)] = true;
  for (int k = 0; k < n; ++k) mintaja_e[static_cast<std::size_t>(k)] = mintaja_e[static_cast<std::size_t>(k)] || !foglalt[static_cast<std::size_t>(k)];
  std::vector<oszlop_mintaja> me(static_cast<std::size_t>(n));
  std::vector<oszlop_mintaja> ma(static_cast<std::size_t>(n));
  if (!szabad.empty()) {
    oszlopok_zsakjai(e, n, &mintaja_e, &me);
    oszlopok_zsakjai(a, n, &mintaja_a, &ma);
  }
  const auto minta = [&](int i, int k) { return kozos_minta(ma[static_cast<std::size_t>(i)], me[static_cast<std::size_t>(k)]); };
  for (const int i : szabad) {
    int legjobb = -1;
    int csucs = -1;
    for (int k = 0; k < n; ++k) {
      if (foglalt[static_cast<std::size_t>(k)]) continue;
      const int pont = minta(i, k);
      if (pont > csucs || (pont == csucs && k == i)) {
        csucs = pont;
        legjobb = k;
      }
    }
    vesz(i, legjobb);
  }
  int zsak_szerint = 0;
  int sajat_zsak = 0;
  for (int i = 0; i < n; ++i) {
    zsak_szerint += zsakja(i, hol[static_cast<std::size_t>(i)]);
    sajat_zsak += zsakja(i, i);
  }
  bool jobb = zsak_szerint > sajat_zsak;
  if (zsak_szerint == sajat_zsak && !szabad.empty()) {
    int talalt = 0;
    int sajat = 0;
    for (const int i : szabad) {
      talalt += minta(i, hol[static_cast<std::size_t>(i)]);
      sajat += minta(i, i);
    }
    jobb = talalt > sajat;
  }
  bool sajat_rend = true;
  for (int i = 0; i < n; ++i) sajat_rend = sajat_rend && hol[static_cast<std::size_t>(i)] == i;
  if (!jobb || sajat_rend) return {};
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

// Per data row of the answer, the result's row that holds the same values
// where the two stand against each other in order, or 0: row r against row
// r, a row dropped from one side or added to the other stepped over. An
// answer is most often the result block with a few rows changed, dropped or
// added, and such a row counts for its result row's entry in the bag
// without its values hashed and compared again: a wide answer with 100 rows
// changed costs about a sixth fewer instructions. Rows are compared on
// their `n` matched columns.
std::vector<int> szemben_allo_sorok(const tabla& e, const tabla& a, const std::vector<int>& valasz_oszlopai,
                                    const std::vector<int>& eredmeny_oszlopai) {
  const int n = static_cast<int>(valasz_oszlopai.size());
  std::vector<int> szemben(static_cast<std::size_t>(std::max(a.sor, 1)), 0);
  if (a.sor <= 1 || e.sor <= 1) return szemben;
  sorolvaso oa = sorolvaso_kezd(a, valasz_oszlopai.data(), n);
  sorolvaso oe = sorolvaso_kezd(e, eredmeny_oszlopai.data(), n);
  const auto azonos = [&](int ra, int re) {
    if (ra >= a.sor || re >= e.sor) return false;
    sorra_all(oa, a, ra);
    sorra_all(oe, e, re);
    for (int i = 0; i < n; ++i)
      if (!azonos_ertek(ertek(oa, i), ertek(oe, i))) return false;
    return true;
  };
  for (int ra = 1, re = 1; ra < a.sor && re < e.sor;) {
    if (azonos(ra, re)) {
      szemben[static_cast<std::size_t>(ra++)] = re++;
    } else if (azonos(ra, re + 1)) {
      ++re;  // a result row the answer leaves out
    } else if (azonos(ra + 1, re)) {
      ++ra;  // an answer row the result does not have
    } else {
      ++ra;
      ++re;
    }
  }
  return szemben;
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

// Whether `f` is a row's finding, as its kind's shape says (leletek.json).
bool sor_lelete(const lelet& f) { return kLeletAlakjai[static_cast<int>(f.fajta)] == "row"; }

}  // namespace

unsigned lelet_esetei(const lelet& f) {
  unsigned ki = 0;
  if (f.eredmenyben > 1) ki |= lelet_fajta_tobbszor;
  if (sor_lelete(f) && f.ertekek.empty()) ki |= lelet_fajta_rejtett;
  // Twice where the result has a common attribute once: where the two sides
  // meet, it is kept once.
  if (f.kozos && f.valaszban == 2 && f.eredmenyben == 1) ki |= lelet_fajta_kozos_ketszer;
  return ki;
}

namespace {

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
    b.tobbi_hianyzo = b.tobbi_folosleges = b.tobbi_darabszam = 0;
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
  std::vector<int> sorok_db;
  std::vector<char> sorok_pontozva;
  const bemenet_nezet bn{m, l, sorok_db, sorok_pontozva};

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
  // Each result row into the bag, and where it went.
  std::vector<int> bejegyzese(static_cast<std::size_t>(std::max(e.sor, 1)), -1);
  if (e.sor > 1) {
    sorolvaso o = sorolvaso_kezd(e, eredmeny_oszlopai.data(), n);
    std::vector<std::string_view> ertekek(static_cast<std::size_t>(n));
    for (int r = 1; r < e.sor; ++r) {
      sorra_all(o, e, r);
      for (int i = 0; i < n; ++i) ertekek[static_cast<std::size_t>(i)] = ertek(o, i);
      bejegyzes& zs = zsakba(z, ertekek.data());
      if (zs.eredmenyben++ == 0) zs.eredmeny_sora = r;
      bejegyzese[static_cast<std::size_t>(r)] = static_cast<int>(&zs - z.sorok.data());
    }
  }
  // Each answer row: one that holds the values of the result row it stands
  // against counts for that row's entry unhashed (see `szemben_allo_sorok`).
  const std::vector<int> szemben = szemben_allo_sorok(e, a, valasz_oszlopai, eredmeny_oszlopai);
  if (a.sor > 1) {
    sorolvaso o = sorolvaso_kezd(a, valasz_oszlopai.data(), n);
    std::vector<std::string_view> ertekek(static_cast<std::size_t>(n));
    for (int r = 1; r < a.sor; ++r) {
      const int szembeni = szemben[static_cast<std::size_t>(r)];
      bejegyzes* zs = nullptr;
      if (szembeni > 0) {
        zs = &z.sorok[static_cast<std::size_t>(bejegyzese[static_cast<std::size_t>(szembeni)])];
      } else {
        sorra_all(o, a, r);
        for (int i = 0; i < n; ++i) ertekek[static_cast<std::size_t>(i)] = ertek(o, i);
        zs = &zsakba(z, ertekek.data());
      }
      if (zs->valaszban++ == 0) zs->valasz_sora = r;
    }
  }
  for (const bejegyzes& zs : z.sorok) b.kozos_sorok += std::min(zs.valaszban, zs.eredmenyben);

  for (const lelet_fajta fajta : {lelet_fajta::hianyzo_sor, lelet_fajta::folosleges_sor, lelet_fajta::darabszam}) {
    for (const bejegyzes& zs : z.sorok) {
      const lelet_fajta f = zs.valaszban == 0   ? lelet_fajta::hianyzo_sor
                            : zs.eredmenyben == 0 ? lelet_fajta::folosleges_sor
                                                  : lelet_fajta::darabszam;
      if (f != fajta || (f == lelet_fajta::darabszam && zs.valaszban == zs.eredmenyben)) continue;
      // Past the rows of a kind that are told, a row is counted.
      int& tobbi = f == lelet_fajta::hianyzo_sor ? b.tobbi_hianyzo
                   : f == lelet_fajta::folosleges_sor ? b.tobbi_folosleges
                                                       : b.tobbi_darabszam;
      int& db = f == lelet_fajta::hianyzo_sor ? b.hianyzo : f == lelet_fajta::folosleges_sor ? b.folosleges : b.darabszam;
      if (db - tobbi >= kMaxReszletezett) {
        ++tobbi;
        ++db;
        continue;
      }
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
  b.elteresek = static_cast<int>(b.leletek.size()) + b.tobbi_hianyzo + b.tobbi_folosleges + b.tobbi_darabszam;
  b.helyes = b.elteresek == 0;
  return b;
}
