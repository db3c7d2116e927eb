#include "egesz.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "ertekhash.h"
#include "kisbetu.h"


namespace {

// The canonical form of `sz`, written in `hely`, zero bytes after it: a hash
// reads 8 bytes past a value's start.
std::string_view kanonikusan(const egesz_szam& sz, std::array<char, 80>& hely) {
  hely.fill('\0');
  std::size_t i = 0;
  if (sz.negativ) hely[i++] = '-';
  sz.jegyek.copy(hely.data() + i, sz.jegyek.size());
  return {hely.data(), i + sz.jegyek.size()};
}

// The hash of a whole number: `ertek_hash` of its canonical form, so that a
// canonical value's hash, which the join made, finds it. The digits stand in
// the input text; only a negative number's form is written apart.
std::uint64_t szam_hash(const egesz_szam& sz) {
  if (!sz.negativ) return ertek_hash(sz.jegyek);
  std::array<char, 80> hely;
  return ertek_hash(kanonikusan(sz, hely));
}

// A value as a key: its bytes, as a number that is not negative.
egesz_szam bajtjai(std::string_view x) { return {false, x, false}; }

// Whole numbers, each with the first value that was put in for it: an
// open-addressing table of canonical forms, at most half full, and the
// filter of their hashes.
struct szamtabla {
  struct hely {
    std::string_view jegyek;  // empty: a free place
    bool negativ = false;
    std::string_view ertek;
    std::uint64_t hash = 0;
  };
  std::vector<hely> helyek;
  std::size_t db = 0;
  szamszuro szuro;

  szamtabla() = default;
  // Room for `varhato` numbers without growing.
  explicit szamtabla(std::size_t varhato) {
    std::size_t meret = 16;
    while (meret < 2 * varhato) meret *= 2;
    helyek.resize(meret);
    szuro = szuro_kezd(meret / 2);
  }

  const hely* keres(const egesz_szam& sz) const {
    return db == 0 ? nullptr : keres(sz, szam_hash(sz));
  }

  // `sz`, whose hash is `h`.
  const hely* keres(const egesz_szam& sz, std::uint64_t h) const {
    if (!szurheto(szuro, h)) return nullptr;
    const std::size_t maszk = helyek.size() - 1;
    for (std::size_t i = h & maszk;; i = (i + 1) & maszk) {
      const hely& e = helyek[i];
      if (e.jegyek.empty()) return nullptr;
      if (e.hash == h && e.negativ == sz.negativ && e.jegyek == sz.jegyek) return &e;
    }
  }

  // Puts `sz` in with `ertek`, unless it is there; whether it was not.
  bool betesz(const egesz_szam& sz, std::string_view ertek) {
    return betesz(sz, ertek, szam_hash(sz));
  }

  bool betesz(const egesz_szam& sz, std::string_view ertek, std::uint64_t h) {
    if (2 * (db + 1) > helyek.size()) noveld();
    const std::size_t maszk = helyek.size() - 1;
    for (std::size_t i = h & maszk;; i = (i + 1) & maszk) {
      hely& e = helyek[i];
      if (e.jegyek.empty()) {
        e = {sz.jegyek, sz.negativ, ertek, h};
        ++db;
        szurobe(szuro, h);
        return true;
      }
      if (e.hash == h && e.negativ == sz.negativ && e.jegyek == sz.jegyek) return false;
    }
  }

  void noveld() {
    std::vector<hely> regi = std::move(helyek);
    helyek.assign(regi.empty() ? 16 : 2 * regi.size(), hely{});
    szuro = szuro_kezd(helyek.size() / 2);
    db = 0;
    for (const hely& e : regi)
      if (!e.jegyek.empty()) betesz({e.negativ, e.jegyek, true}, e.ertek, e.hash);
  }
};

// A value of a column that may be a near miss or a near miss's partner: its
// row, its text, its number and the number's hash.
struct bejegyzes {
  int sor;
  std::string_view ertek;
  egesz_szam sz;
  std::uint64_t hash;

  bejegyzes(int r, std::string_view x, const egesz_szam& s)
      : sor(r), ertek(x), sz(s), hash(szam_hash(s)) {}
};

// In row order. Entries of one row hold one value, so their order is free.
void sorrendben(std::vector<bejegyzes>& v) {
  std::sort(v.begin(), v.end(), [](const bejegyzes& x, const bejegyzes& y) { return x.sor < y.sor; });
}

// The numbers of `bejegyzesek`, each with its first value in row order.
szamtabla szamai(const std::vector<bejegyzes>& bejegyzesek) {
  szamtabla t(bejegyzesek.size());
  for (const bejegyzes& b : bejegyzesek) t.betesz(b.sz, b.ertek, b.hash);
  return t;
}

// The near misses found so far: each whole number once.
struct talalatok {
  szamtabla talalt;
  std::vector<egeszkent_egyenlo> ki;
};

// Notes the value `b` of a row without a partner, on the right side when
// `jobbrol`, when the first values `elsok` of the other side's column hold
// its number in another form and its number is not noted yet.
void egyenlot_jegyez(talalatok& t, const bejegyzes& b, const szamtabla& elsok, bool jobbrol) {
  const szamtabla::hely* w = elsok.keres(b.sz, b.hash);
  if (w == nullptr || w->ertek == b.ertek) return;
  if (t.talalt.betesz(b.sz, b.ertek, b.hash)) t.ki.push_back({jobbrol, b.sor, b.ertek, w->ertek});
}

// The values of rows `sorok` of `o` that are whole numbers written
// otherwise than canonically.
std::vector<bejegyzes> mas_alakuak(const oszlopolvaso& o, const std::vector<int>& sorok) {
  std::vector<bejegyzes> ki;
  egesz_szam sz;
  for (const int r : sorok) {
    const std::string_view x = ertek(o, r);
    if (egeszkent(x, sz) && !sz.kanonikus) ki.emplace_back(r, x, sz);
  }
  return ki;
}

// The values of the rows `sorok` of `o`, written canonically, whose number
// is in `szamok`, found by their hash: a canonical value's hash is its
// number's.
std::vector<bejegyzes> szurt_kanonikusak(const oszlopolvaso& o, const std::vector<int>& sorok,
                                         const szamtabla& szamok) {
  std::vector<bejegyzes> ki;
  if (szamok.db == 0) return ki;
  egesz_szam sz;
  for (const int r : sorok) {
    const std::string_view x = ertek(o, r);
    if (x.empty() || nem_kanonikus_lehet(x) || !szurheto(szamok.szuro, ertek_hash(x))) continue;
    if (egeszkent(x, sz) && szamok.keres(sz) != nullptr) ki.emplace_back(r, x, sz);
  }
  return ki;
}

// --- a join on one attribute ---------------------------------------------------

// The values that may be near misses or their partners, as the join found
// them: the left's written otherwise (of rows without a partner), the left's
// written canonically whose number the right writes otherwise (of rows
// without a partner), the right's written otherwise (of every row), and the
// numbers of these.
struct egy_kulcs_ertekei {
  std::vector<bejegyzes> bal_mas;
  std::vector<bejegyzes> bal_kanonikus;
  std::vector<bejegyzes> jobb_mas;
  szamtabla jobb_szamai;
};

// For each number of `szamok`, the first right row whose value is its
// canonical form, as the join's index finds it, when there is one.
template <typename F>
void kanonikus_jobb_sorai(const egy_kulcs& e, const szamtabla& szamok, F f) {
  std::array<char, 80> hely;
  for (const szamtabla::hely& h : szamok.helyek) {
    if (h.jegyek.empty()) continue;
    const int sor = e.jobb_elso_sora(kanonikusan({h.negativ, h.jegyek, true}, hely));
    if (sor != 0) f(sor, egesz_szam{h.negativ, h.jegyek, true});
  }
}

// The left rows without a partner that may be near misses, in row order, and
// the picture of the right column that they are told against: the right's
// values written otherwise, and for each number that the left writes
// otherwise the first right row of its canonical form. A left value written
// canonically can only miss a right value written otherwise: the same bytes
// would have joined.
void balrol(const egy_kulcs& e, const egy_kulcs_ertekei& v, talalatok& t) {
  std::vector<bejegyzes> kep = v.jobb_mas;
  const oszlopolvaso jobb_oszlop = oszlopolvaso_kezd(e.jobb, e.jobb_oszlop);
  kanonikus_jobb_sorai(e, szamai(v.bal_mas), [&](int sor, const egesz_szam& sz) {
    kep.emplace_back(sor, ertek(jobb_oszlop, sor), sz);
  });
  sorrendben(kep);
  const szamtabla jobb_elsok = szamai(kep);
  std::vector<bejegyzes> sorai = v.bal_mas;
  sorai.insert(sorai.end(), v.bal_kanonikus.begin(), v.bal_kanonikus.end());
  sorrendben(sorai);
  for (const bejegyzes& b : sorai) egyenlot_jegyez(t, b, jobb_elsok, false);
}

// The right rows without a partner that may be near misses, in row order,
// and the picture of the left column that they are told against, made of
// what the join found: the left rows without a partner that may be near
// misses, and the left rows with one, each holding the value of the right
// rows it was joined with (found through the first left partner of a right
// row), for the right's values written otherwise and for the canonical forms
// of their numbers.
void jobbrol(const egy_kulcs& e, const egy_kulcs_ertekei& v, talalatok& t) {
  std::vector<bejegyzes> kep = v.bal_mas;
  kep.insert(kep.end(), v.bal_kanonikus.begin(), v.bal_kanonikus.end());
  std::vector<bejegyzes> sorai;
  for (const bejegyzes& b : v.jobb_mas) {
    const int parja = e.elso_parja[static_cast<std::size_t>(b.sor)];
    if (parja != 0)
      kep.emplace_back(parja, b.ertek, b.sz);
    else
      sorai.push_back(b);
  }
  const oszlopolvaso jobb_oszlop = oszlopolvaso_kezd(e.jobb, e.jobb_oszlop);
  kanonikus_jobb_sorai(e, v.jobb_szamai, [&](int sor, const egesz_szam& sz) {
    const int parja = e.elso_parja[static_cast<std::size_t>(sor)];
    if (parja != 0) kep.emplace_back(parja, ertek(jobb_oszlop, sor), sz);
  });
  sorrendben(kep);
  const szamtabla bal_elsok = szamai(kep);
  // A right value written canonically misses only a left value written
  // otherwise, of a number of the picture; its first row stands for the
  // rest, which hold the same bytes.
  kanonikus_jobb_sorai(e, bal_elsok, [&](int sor, const egesz_szam& sz) {
    if (e.elso_parja[static_cast<std::size_t>(sor)] == 0)
      sorai.emplace_back(sor, ertek(jobb_oszlop, sor), sz);
  });
  sorrendben(sorai);
  for (const bejegyzes& b : sorai) egyenlot_jegyez(t, b, bal_elsok, true);
}

// --- a join on several attributes ---------------------------------------------

// Numbers looked for in a column by their canonical form, and the first row
// found of each. A filter of their hashes, and of the forms' first bytes and
// lengths (63 for any longer), tells most values without a hash; a found
// number leaves it, so that its further rows cost no more than any other's.
struct keresett_szamok {
  const szamtabla& szamok;
  szamtabla talalt;
  std::vector<bejegyzes> sorai;  // the first row of each found, in row order
  szamszuro szuro;
  std::array<std::uint64_t, 4> elso_bajtok{};
  std::uint64_t hosszak = 0;

  explicit keresett_szamok(const szamtabla& sz) : szamok(sz), talalt(sz.db) { frissit(); }

  bool mind_megvan() const { return talalt.db == szamok.db; }

  void frissit() {
    szuro = szuro_kezd(szamok.db);
    elso_bajtok = {};
    hosszak = 0;
    // Once all are found, nothing is let through.
    for (const szamtabla::hely& h : szamok.helyek) {
      if (h.jegyek.empty() || talalt.keres({h.negativ, h.jegyek, true}, h.hash) != nullptr)
        continue;
      szurobe(szuro, h.hash);
      const auto c = static_cast<unsigned char>(h.negativ ? '-' : h.jegyek[0]);
      elso_bajtok[c / 64] |= std::uint64_t{1} << (c % 64);
      hosszak |= std::uint64_t{1} << std::min<std::size_t>(h.jegyek.size() + h.negativ, 63);
    }
  }

  // Whether value `x` may be the canonical form of a number still looked
  // for: most values are told by their length and first byte.
  bool lehet(std::string_view x) const {
    const auto c = static_cast<unsigned char>(x.data()[0]);
    return (hosszak >> std::min<std::size_t>(x.size(), 63) & 1) != 0 &&
           (elso_bajtok[c / 64] >> (c % 64) & 1) != 0;
  }

  // Notes row r of value `x` when it is the canonical form of a number still
  // looked for, which `lehet` let through.
  void nez(int r, std::string_view x) {
    // A canonical value's hash is its number's.
    if (!szurheto(szuro, ertek_hash(x))) return;
    egesz_szam sz;
    if (!egeszkent(x, sz) || !sz.kanonikus || szamok.keres(sz) == nullptr) return;
    if (!talalt.betesz(sz, x)) return;
    sorai.emplace_back(r, x, sz);
    frissit();
  }
};

// The values written otherwise of column `o`: a look at each value's first
// byte tells most of them.
std::vector<bejegyzes> mas_alakuak(const oszlopolvaso& o) {
  // The rows whose first byte may start one, gathered without a capacity
  // check: the loop then keeps its state in registers.
  std::unique_ptr<int[]> gyanusak(new int[static_cast<std::size_t>(std::max(o.sor, 1))]);
  int* ide = gyanusak.get();
  elso_bajtok_szerint(o, [](char c) { return elso_bajtja_gyanus(c); }, [&](int r) { *ide++ = r; });
  std::vector<bejegyzes> ki;
  egesz_szam sz;
  for (const int* r = gyanusak.get(); r != ide; ++r) {
    const std::string_view x = ertek(o, *r);
    if (nem_kanonikus_lehet(x) && egeszkent(x, sz) && !sz.kanonikus) ki.emplace_back(*r, x, sz);
  }
  return ki;
}

// Looks in column `o` for the first row of the canonical form of each
// number of `k`, until all are found: they are few, and a number that stands
// in a column mostly stands in many rows.
void kanonikusokat_keres(const oszlopolvaso& o, keresett_szamok& k) {
  if (k.mind_megvan()) return;
  oszlopon_vegig(o, [&](int r, std::string_view x) {
    if (!k.lehet(x)) return true;
    k.nez(r, x);
    return !k.mind_megvan();
  });
}

// Notes the near misses of the rows of `ez` without a partner against the
// column of `masik`, the other side. A row may find no partner though the
// other column holds its value's very bytes (another common attribute parted
// them): such a value is no near miss. So the other column is asked, for
// each number of a value here, for its first row of the canonical form:
// where it stands, it is the first partner of a value written otherwise, and
// a canonical value here stands there too.
void oldalrol(const egesz_oldal& ez, const egesz_oldal& masik, bool jobbrol, talalatok& t) {
  if (ez.par_nelkul.empty()) return;
  const oszlopolvaso ez_oszlop = oszlopolvaso_kezd(ez.t, ez.oszlop);
  const oszlopolvaso masik_oszlop = oszlopolvaso_kezd(masik.t, masik.oszlop);
  std::vector<int> mas_sorai;
  for (const int r : ez.par_nelkul)
    if (nem_kanonikus_lehet(ertek(ez_oszlop, r))) mas_sorai.push_back(r);
  std::vector<bejegyzes> sorai = mas_alakuak(ez_oszlop, mas_sorai);
  const std::vector<bejegyzes> masik_mas = mas_alakuak(masik_oszlop);
  // A value written canonically here misses only a value written otherwise there.
  const std::vector<bejegyzes> kanonikus =
      szurt_kanonikusak(ez_oszlop, ez.par_nelkul, szamai(masik_mas));
  sorai.insert(sorai.end(), kanonikus.begin(), kanonikus.end());
  if (sorai.empty()) return;
  const szamtabla sorai_szamai = szamai(sorai);
  keresett_szamok keresett(sorai_szamai);
  kanonikusokat_keres(masik_oszlop, keresett);

  std::vector<bejegyzes> kep = masik_mas;
  kep.insert(kep.end(), keresett.sorai.begin(), keresett.sorai.end());
  sorrendben(kep);
  const szamtabla masik_elsok = szamai(kep);
  // The other column's values as bytes: those written otherwise, and the
  // canonical ones found.
  szamtabla ott(kep.size());
  for (const bejegyzes& b : kep) ott.betesz(bajtjai(b.ertek), b.ertek);
  sorrendben(sorai);
  for (const bejegyzes& b : sorai)
    if (ott.keres(bajtjai(b.ertek)) == nullptr) egyenlot_jegyez(t, b, masik_elsok, jobbrol);
}

}  // namespace

bool egesz_tipus(std::string_view tipus) {
  constexpr std::string_view kTipusok[] = {"int", "integer", "smallint", "bigint"};
  for (std::string_view t : kTipusok)
    if (ascii_kisbetusen_egyenlo(t, tipus)) return true;
  return false;
}

bool egeszkent(std::string_view v, egesz_szam& sz) {
  const std::size_t hossz = v.size();
  sz.negativ = false;
  if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
    sz.negativ = v[0] == '-';
    v.remove_prefix(1);
  }
  if (v.empty() || v.size() > 64) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  while (v.size() > 1 && v[0] == '0') v.remove_prefix(1);
  if (v == "0") sz.negativ = false;
  sz.jegyek = v;
  sz.kanonikus = hossz == v.size() + (sz.negativ ? 1 : 0);
  return true;
}

szamszuro mas_alaku_szamok(const tabla& t, int k, const std::vector<int>& sorok) {
  szamszuro ki;
  const oszlopolvaso o = oszlopolvaso_kezd(t, k);
  egesz_szam sz;
  for (const int r : sorok) {
    if (!egeszkent(ertek(o, r), sz) || sz.kanonikus) continue;
    if (ki.bitek.empty()) ki = szuro_kezd(sorok.size());
    szurobe(ki, szam_hash(sz));
  }
  return ki;
}

szamszuro szuro_kezd(std::size_t varhato) {
  szamszuro sz;
  std::size_t bitek = 512;
  unsigned eltolas = 55;
  while (bitek < 32 * varhato) {
    bitek *= 2;
    --eltolas;
  }
  sz.bitek.assign(bitek / 64, 0);
  sz.eltolas = eltolas;
  return sz;
}

void szurobe(szamszuro& sz, std::uint64_t h) {
  const auto bit = static_cast<std::size_t>(h >> sz.eltolas);
  sz.bitek[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

std::vector<egeszkent_egyenlo> egeszkent_egyenlok(const egesz_oldal& bal,
                                                  const egesz_oldal& jobb) {
  talalatok t;
  oldalrol(bal, jobb, false, t);
  oldalrol(jobb, bal, true, t);
  return std::move(t.ki);
}

std::vector<egeszkent_egyenlo> egy_kulcs_egeszkent_egyenloi(const egy_kulcs& e) {
  const oszlopolvaso bal_oszlop = oszlopolvaso_kezd(e.bal, e.bal_oszlop);
  const oszlopolvaso jobb_oszlop = oszlopolvaso_kezd(e.jobb, e.jobb_oszlop);
  egy_kulcs_ertekei v;
  v.bal_mas = mas_alakuak(bal_oszlop, e.bal_mas_alaku);
  v.jobb_mas = mas_alakuak(jobb_oszlop, e.jobb_mas_alaku);
  if (v.bal_mas.empty() && v.jobb_mas.empty()) return {};
  v.jobb_szamai = szamai(v.jobb_mas);
  v.bal_kanonikus = szurt_kanonikusak(bal_oszlop, e.bal_szurt, v.jobb_szamai);
  talalatok t;
  balrol(e, v, t);
  jobbrol(e, v, t);
  return std::move(t.ki);
}
