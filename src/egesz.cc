#include "egesz.h"

#include <algorithm>
#include <array>
#include <cstdint>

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
// open-addressing table of canonical forms, at most half full, and a 512-bit
// filter of their hashes that tells most numbers that are not in it by one
// bit, without a look at the value.
struct szamtabla {
  struct hely {
    std::string_view jegyek;  // empty: a free place
    bool negativ = false;
    std::string_view ertek;
    std::uint64_t hash = 0;
  };
  std::vector<hely> helyek;
  std::size_t db = 0;
  std::array<std::uint64_t, 8> szuro{};

  // The filter's bit of hash `h`: its top 9 bits.
  static unsigned szurobit(std::uint64_t h) { return static_cast<unsigned>(h >> 55); }

  // Whether a number of hash `h` may be in the table.
  bool lehet(std::uint64_t h) const {
    return (szuro[szurobit(h) / 64] >> (szurobit(h) % 64) & 1) != 0;
  }

  const hely* keres(const egesz_szam& sz) const {
    if (db == 0) return nullptr;
    const std::uint64_t h = szam_hash(sz);
    if (!lehet(h)) return nullptr;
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
        szuro[szurobit(h) / 64] |= std::uint64_t{1} << (szurobit(h) % 64);
        return true;
      }
      if (e.hash == h && e.negativ == sz.negativ && e.jegyek == sz.jegyek) return false;
    }
  }

  void noveld() {
    std::vector<hely> regi = std::move(helyek);
    helyek.assign(regi.empty() ? 16 : 2 * regi.size(), hely{});
    db = 0;
    for (const hely& e : regi)
      if (!e.jegyek.empty()) betesz({e.negativ, e.jegyek, true}, e.ertek, e.hash);
  }
};

// A row without a partner; one found as a number looked for is to be read.
using sora = par_nelkuli_sor;

// The rows of `o` without a partner, their values read.
std::vector<sora> olvasott_sorai(const egesz_oldal& o) {
  std::vector<sora> ki;
  ki.reserve(o.par_nelkul.size());
  const oszlopolvaso oszlop = oszlopolvaso_kezd(o.t, o.oszlop);
  for (const int r : o.par_nelkul) {
    const std::string_view x = ertek(oszlop, r);
    if (x.empty()) continue;
    const bool g = nem_kanonikus_lehet(x);
    ki.push_back({r, g, g ? 0 : ertek_hash(x)});
  }
  return ki;
}

// The numbers of the rows `sorok` of `o` written otherwise than canonically:
// the other side may hold them in any form.
szamtabla keresettek(const egesz_oldal& o, const std::vector<sora>& sorok) {
  szamtabla t;
  const oszlopolvaso oszlop = oszlopolvaso_kezd(o.t, o.oszlop);
  egesz_szam sz;
  for (const sora& s : sorok) {
    if (!s.olvasando) continue;
    const std::string_view x = ertek(oszlop, s.sor);
    if (egeszkent(x, sz) && !sz.kanonikus) t.betesz(sz, x);
  }
  return t;
}

// Whether row `s` of `oszlop` holds a whole number that `t` may hold, read
// into `x` and `sz`: a row that may be written otherwise is read, any other
// only when its hash may be in `t`.
bool szama(const sora& s, const oszlopolvaso& oszlop, const szamtabla& t, std::string_view& x,
           egesz_szam& sz) {
  if (!s.olvasando && !t.lehet(s.hash)) return false;
  x = ertek(oszlop, s.sor);
  return egeszkent(x, sz);
}

// A value of a column that may be a near miss's partner: a whole number
// written otherwise than canonically, or a canonical one that is looked for.
struct bejegyzes {
  int sor;
  std::string_view ertek;
  egesz_szam sz;
};

// The values of every data row of the column of `o`, in row order, that may
// be a near miss's partner.
std::vector<bejegyzes> oszlop_bejegyzesei(const egesz_oldal& o, const szamtabla& keresett) {
  std::vector<bejegyzes> ki;
  const oszlopolvaso oszlop = oszlopolvaso_kezd(o.t, o.oszlop);
  egesz_szam sz;
  for (int r = 1; r < o.t.sor; ++r) {
    const std::string_view x = ertek(oszlop, r);
    if (x.empty()) continue;
    if (nem_kanonikus_lehet(x)) {
      if (!egeszkent(x, sz)) continue;
      if (!sz.kanonikus || keresett.keres(sz) != nullptr) ki.push_back({r, x, sz});
    } else if (keresett.db != 0 && keresett.lehet(ertek_hash(x)) && egeszkent(x, sz) &&
               keresett.keres(sz) != nullptr) {
      ki.push_back({r, x, sz});
    }
  }
  return ki;
}

// What the finder knows of one side's column: for each number of its values
// that may be a partner, the first value of that number, whatever its form;
// and its values that are not written canonically, as bytes.
struct oszlopkep {
  szamtabla elsok;
  szamtabla nem_kanonikusak;
};

// The picture of a column from its values that may be a partner, in row order.
oszlopkep kepet_keszit(const std::vector<bejegyzes>& bejegyzesek) {
  oszlopkep k;
  for (const bejegyzes& b : bejegyzesek) {
    k.elsok.betesz(b.sz, b.ertek);
    if (!b.sz.kanonikus) k.nem_kanonikusak.betesz(bajtjai(b.ertek), b.ertek);
  }
  return k;
}

// The values of `jeloltek` that stand in the column of `o`, as bytes. The
// reading stops once all are found: they are few, and a value that stands in
// the column mostly stands in many rows.
szamtabla oszlopban(const egesz_oldal& o, const szamtabla& jeloltek) {
  szamtabla ki;
  const oszlopolvaso oszlop = oszlopolvaso_kezd(o.t, o.oszlop);
  for (int r = 1; r < o.t.sor && ki.db < jeloltek.db; ++r) {
    const std::string_view x = ertek(oszlop, r);
    if (!x.empty() && jeloltek.keres(bajtjai(x)) != nullptr) ki.betesz(bajtjai(x), x);
  }
  return ki;
}

// Adds to `ki` the values of the rows `sorai` of `ez` without a partner that
// are equal only as a whole number to one in the picture `kep` of the other
// side's column, each number of `talalt` once. `bajtra_nem_lehet`: a row
// without a partner has no byte-equal value on the other side.
void hozzaad(const egesz_oldal& ez, const std::vector<sora>& sorai, const egesz_oldal& masik,
             const oszlopkep& kep, bool bajtra_nem_lehet, bool jobbrol, szamtabla& talalt,
             std::vector<egeszkent_egyenlo>& ki) {
  // With no value written otherwise on either side, every whole number is
  // written alike on both.
  if (kep.elsok.db == 0) return;
  struct jelolt {
    std::string_view v;
    egesz_szam sz;
    std::string_view w;
  };
  std::vector<jelolt> jeloltek;
  // The canonical ones, whose bytes the other side may still hold where
  // another common attribute parted the rows.
  szamtabla kanonikusak;
  const oszlopolvaso oszlop = oszlopolvaso_kezd(ez.t, ez.oszlop);
  std::string_view v;
  egesz_szam sz;
  for (const sora& s : sorai) {
    if (!szama(s, oszlop, kep.elsok, v, sz)) continue;
    const szamtabla::hely* w = kep.elsok.keres(sz);
    if (w == nullptr || w->ertek == v) continue;
    if (!sz.kanonikus && kep.nem_kanonikusak.keres(bajtjai(v)) != nullptr) continue;
    if (sz.kanonikus && !bajtra_nem_lehet) kanonikusak.betesz(bajtjai(v), v);
    jeloltek.push_back({v, sz, w->ertek});
  }
  const szamtabla bajtra = kanonikusak.db == 0 ? szamtabla{} : oszlopban(masik, kanonikusak);
  for (const jelolt& j : jeloltek) {
    if (j.sz.kanonikus && bajtra.keres(bajtjai(j.v)) != nullptr) continue;
    if (talalt.betesz(j.sz, j.v)) ki.push_back({jobbrol, j.v, j.w});
  }
}

void sorrendben(std::vector<bejegyzes>& v) {
  std::stable_sort(v.begin(), v.end(),
                   [](const bejegyzes& x, const bejegyzes& y) { return x.sor < y.sor; });
}

}  // namespace

bool egesz_tipus(std::string_view tipus) {
  constexpr std::string_view kTipusok[] = {"int", "integer", "smallint", "bigint"};
  for (std::string_view t : kTipusok)
    if (kisbetusen_egyenlo(t, tipus)) return true;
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

std::vector<egeszkent_egyenlo> egeszkent_egyenlok(const egesz_oldal& bal,
                                                  const egesz_oldal& jobb,
                                                  const egy_kulcs* egyetlen) {
  std::vector<egeszkent_egyenlo> ki;
  szamtabla talalt;  // the whole numbers found, each once
  if (egyetlen == nullptr) {
    // Each side's column is read whole for the other side's rows.
    const std::vector<sora> bal_sorai = olvasott_sorai(bal);
    const std::vector<sora> jobb_sorai = olvasott_sorai(jobb);
    if (!bal_sorai.empty())
      hozzaad(bal, bal_sorai, jobb,
              kepet_keszit(oszlop_bejegyzesei(jobb, keresettek(bal, bal_sorai))), false, false,
              talalt, ki);
    if (!jobb_sorai.empty())
      hozzaad(jobb, jobb_sorai, bal,
              kepet_keszit(oszlop_bejegyzesei(bal, keresettek(jobb, jobb_sorai))), false, true,
              talalt, ki);
    return ki;
  }

  // One common attribute: no column is read whole. What the join read tells
  // the rows without a partner.
  const std::vector<sora>& bal_sorai = egyetlen->bal_sorai;
  if (bal_sorai.empty() && jobb.par_nelkul.empty()) return ki;
  const szamtabla bal_keresett = keresettek(bal, bal_sorai);

  // The right rows without a partner that may be written otherwise.
  std::vector<sora> jobb_sorai;
  {
    auto u = jobb.par_nelkul.begin();
    for (const int b : egyetlen->jobb_nem_kanonikus) {
      while (u != jobb.par_nelkul.end() && *u < b) ++u;
      if (u != jobb.par_nelkul.end() && *u == b) jobb_sorai.push_back({b, true, 0});
    }
  }
  const szamtabla jobb_keresett = keresettek(jobb, jobb_sorai);

  // The right column's values written otherwise than canonically, as the
  // join found them.
  const oszlopolvaso jobb_oszlop = oszlopolvaso_kezd(jobb.t, jobb.oszlop);
  std::vector<bejegyzes> jobbrol;
  egesz_szam sz;
  for (const int b : egyetlen->jobb_nem_kanonikus) {
    const std::string_view x = ertek(jobb_oszlop, b);
    if (egeszkent(x, sz) && !sz.kanonikus) jobbrol.push_back({b, x, sz});
  }
  // The first right row of each number of `keresett`, written canonically.
  auto kanonikus_sorai = [&](const szamtabla& keresett) {
    std::vector<bejegyzes> sorok;
    std::array<char, 80> hely;
    for (const szamtabla::hely& h : keresett.helyek) {
      if (h.jegyek.empty()) continue;
      const std::vector<int> b = egyetlen->jobb_sorai(kanonikusan({h.negativ, h.jegyek, true}, hely));
      if (b.empty()) continue;
      const std::string_view x = ertek(jobb_oszlop, b[0]);
      sorok.push_back({b[0], x, {h.negativ, x.substr(h.negativ ? 1 : 0), true}});
    }
    return sorok;
  };

  // The right column's picture for the left rows: its values written
  // otherwise, and the first right row of each number looked for.
  if (!bal_sorai.empty()) {
    std::vector<bejegyzes> kep = jobbrol;
    for (const bejegyzes& b : kanonikus_sorai(bal_keresett)) kep.push_back(b);
    sorrendben(kep);
    hozzaad(bal, bal_sorai, jobb, kepet_keszit(kep), true, false, talalt, ki);
  }
  if (jobb.par_nelkul.empty()) return ki;

  // The left column's picture for the right rows: its rows without a partner
  // as they stand, and its rows with one as the right rows they were joined
  // with, where those hold a value written otherwise or a number looked
  // for. Each such right row is joined with every left row of its value.
  std::vector<bejegyzes> balrol;
  const oszlopolvaso bal_oszlop = oszlopolvaso_kezd(bal.t, bal.oszlop);
  std::string_view x;
  for (const sora& s : bal_sorai)
    if (szama(s, bal_oszlop, jobb_keresett, x, sz) &&
        (!sz.kanonikus || jobb_keresett.keres(sz) != nullptr))
      balrol.push_back({s.sor, x, sz});
  auto par_nelkul = [&](int b) {
    return std::binary_search(jobb.par_nelkul.begin(), jobb.par_nelkul.end(), b);
  };
  std::vector<int> parosak;
  for (const bejegyzes& b : jobbrol)
    if (!par_nelkul(b.sor)) parosak.push_back(b.sor);
  for (const bejegyzes& b : kanonikus_sorai(jobb_keresett))
    if (!par_nelkul(b.sor)) parosak.push_back(b.sor);
  if (!parosak.empty()) {
    std::sort(parosak.begin(), parosak.end());
    const tabla& cel = egyetlen->cel;
    for (int r = 1; r < cel.sor; ++r) {
      const auto [a, b] = joinolt_sorok(cel, r);
      if (!std::binary_search(parosak.begin(), parosak.end(), b)) continue;
      x = ertek(jobb_oszlop, b);
      if (egeszkent(x, sz)) balrol.push_back({a, x, sz});
    }
    sorrendben(balrol);
  }
  const oszlopkep kep = kepet_keszit(balrol);
  // The right rows without a partner that may be near misses: those written
  // otherwise, and those that hold a number of the picture written
  // canonically, which the join finds by value.
  std::array<char, 80> hely;
  for (const szamtabla::hely& h : kep.elsok.helyek) {
    if (h.jegyek.empty()) continue;
    for (const int b : egyetlen->jobb_sorai(kanonikusan({h.negativ, h.jegyek, true}, hely)))
      if (par_nelkul(b)) jobb_sorai.push_back({b, true, 0});
  }
  std::sort(jobb_sorai.begin(), jobb_sorai.end(),
            [](const sora& p, const sora& q) { return p.sor < q.sor; });
  jobb_sorai.erase(std::unique(jobb_sorai.begin(), jobb_sorai.end(),
                               [](const sora& p, const sora& q) { return p.sor == q.sor; }),
                   jobb_sorai.end());
  hozzaad(jobb, jobb_sorai, bal, kep, true, true, talalt, ki);
  return ki;
}
