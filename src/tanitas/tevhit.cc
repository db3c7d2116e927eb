#include "tevhit.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "egesz.h"
#include "ertekhash.h"
#include "join.h"
#include "kisbetu.h"
#include "kozel.h"

namespace {

// A table as a learner holding a misconception makes it: its attributes
// (stored names, and their names' lengths as written), which relations each
// column stands for (a bit a relation), and its rows, each value a run of
// the input's bytes or a text of the learner's own ("NULL"); or a table of
// the run, read in place.
struct tabla_k {
  std::vector<std::string> fej;
  std::vector<std::size_t> nevhossz;
  std::vector<std::uint64_t> relaciok;
  const tabla* alap = nullptr;
  std::vector<std::vector<std::string_view>> sorok;

  std::size_t sorszam() const { return alap != nullptr ? static_cast<std::size_t>(std::max(alap->sor - 1, 0)) : sorok.size(); }
  std::string_view erteke(std::size_t r, std::size_t c) const {
    return alap != nullptr ? ertek(*alap, static_cast<int>(r) + 1, static_cast<int>(c)) : sorok[r][c];
  }
};

// The texts an outer join puts where a row has no partner. A value is hashed
// eight bytes at a time, so, like the input text, they go on readable for 16
// bytes.
constexpr char kHianyzoSzoveg[16] = "NULL";
constexpr std::string_view kNull(kHianyzoSzoveg, 4);
constexpr std::string_view kUres(kHianyzoSzoveg, 0);

tabla_k tablabol(const tabla& t, std::uint64_t relaciok) {
  tabla_k k;
  for (int c = 0; c < t.oszlop; ++c) {
    k.fej.emplace_back(ertek(t, 0, c));
    k.nevhossz.push_back(nev_es_tipus(t, c).first.size());
    k.relaciok.push_back(relaciok);
  }
  k.alap = &t;
  return k;
}

std::string_view neve(const tabla_k& t, std::size_t c) {
  return std::string_view(t.fej[c]).substr(0, std::min(t.nevhossz[c], t.fej[c].size()));
}

// How a misconception joins.
struct szabaly {
  enum class kulcs { tipussal, nevvel, kisbetus_nevvel } kulcs_ = kulcs::tipussal;
  enum class ertek { bajt, kisbetu, egesz, ures_nem } ertek_ = ertek::bajt;
  enum class par { mind, elso, bal_kulso, teljes_kulso } par_ = par::mind;
  std::string_view hianyzo = kUres;  // what an outer join puts for no partner: "" or NULL
  bool elozohoz = false;     // relation j joins only on what relation j-1 has
  bool ures_ha_nincs = false;  // no common attribute: no row
  bool mindkettot = false;   // both copies of each common attribute kept
  int egy_join = 0;          // join k joins on common pair `egy_par` alone
  int egy_par = -1;
  bool par_nelkul = false;   // no pair: every row with every row
};


// A value's hash as the rule compares values: its bytes, its letters made
// small, its whole number's canonical form (an integer attribute's).
std::uint64_t ertek_hasha(std::string_view v, szabaly::ertek e, bool egesz_attr, bool utf8) {
  switch (e) {
    case szabaly::ertek::kisbetu:
      return kisbetus_hash(v, utf8);
    case szabaly::ertek::egesz: {
      egesz_szam sz;
      if (egesz_attr && egeszkent(v, sz)) return kulcs_hash_vege(kulcs_hashbe(sz.negativ ? 1 : 2, sz.jegyek));
      return ertek_hash(v);
    }
    default:
      return ertek_hash(v);
  }
}

// Whether the rule takes two values for equal.
bool egyenlok(std::string_view a, std::string_view b, szabaly::ertek e, bool egesz_attr, bool utf8) {
  switch (e) {
    case szabaly::ertek::kisbetu:
      return kisbetusen_egyenlo(a, b, utf8);
    case szabaly::ertek::egesz: {
      egesz_szam x;
      egesz_szam y;
      if (egesz_attr && egeszkent(a, x) && egeszkent(b, y)) return x.negativ == y.negativ && x.jegyek == y.jegyek;
      return a == b;
    }
    case szabaly::ertek::ures_nem:
      return !a.empty() && a == b;
    default:
      return a == b;
  }
}

// The common pairs of `bal` and `jobb` by the rule, left column then right.
std::vector<std::pair<std::size_t, std::size_t>> kozos_parok(const tabla_k& bal, const tabla_k& jobb, const szabaly& sz,
                                                           int join_k, int jobb_relacio) {
  std::vector<std::pair<std::size_t, std::size_t>> ki;
  for (std::size_t i = 0; i < bal.fej.size(); ++i)
    for (std::size_t k = 0; k < jobb.fej.size(); ++k) {
      bool egyezik = false;
      switch (sz.kulcs_) {
        case szabaly::kulcs::tipussal:
          egyezik = bal.fej[i] == jobb.fej[k];
          break;
        case szabaly::kulcs::nevvel:
          egyezik = neve(bal, i) == neve(jobb, k);
          break;
        case szabaly::kulcs::kisbetus_nevvel:
          egyezik = ascii_kisbetusen_egyenlo(bal.fej[i], jobb.fej[k]);
          break;
      }
      if (egyezik && sz.elozohoz && jobb_relacio >= 2 && (bal.relaciok[i] & (std::uint64_t{1} << (jobb_relacio - 2))) == 0)
        egyezik = false;
      if (egyezik) ki.push_back({i, k});
    }
  if (sz.par_nelkul) return {};
  if (sz.egy_join == join_k && sz.egy_par >= 0 && static_cast<std::size_t>(sz.egy_par) < ki.size())
    ki = {ki[static_cast<std::size_t>(sz.egy_par)]};
  return ki;
}

bool egesz_tipusu(const tabla_k& t, std::size_t c) {
  return egesz_tipus(std::string_view(t.fej[c]).substr(std::min(t.nevhossz[c], t.fej[c].size())));
}

// Joins two tables by the rule: the result, or with `szamol` only its
// rows' number (its `sorok` left empty, and `szamlalt` set); nothing where
// the result would hold more rows than a table does.
struct kapcsolt {
  tabla_k t;
  std::size_t szamlalt = 0;
};
std::optional<kapcsolt> osszekapcsol(const tabla_k& bal, const tabla_k& jobb, const szabaly& sz, int join_k,
                                     int jobb_relacio, bool utf8, bool szamol) {
  const auto parok = kozos_parok(bal, jobb, sz, join_k, jobb_relacio);
  kapcsolt ki;
  tabla_k& t = ki.t;
  // The columns: the left's, then the right's that no pair holds (both
  // copies where the rule keeps them, and all where no pair is).
  std::vector<bool> parban(jobb.fej.size(), false);
  for (const auto& [i, k] : parok) parban[k] = !sz.mindkettot;
  t.fej = bal.fej;
  t.nevhossz = bal.nevhossz;
  t.relaciok = bal.relaciok;
  for (const auto& [i, k] : parok) t.relaciok[i] |= jobb.relaciok[k];
  std::vector<std::size_t> jobb_oszlopai;
  for (std::size_t k = 0; k < jobb.fej.size(); ++k) {
    if (parban[k]) continue;
    jobb_oszlopai.push_back(k);
    t.fej.push_back(jobb.fej[k]);
    t.nevhossz.push_back(jobb.nevhossz[k]);
    t.relaciok.push_back(jobb.relaciok[k]);
  }
  if (parok.empty() && sz.ures_ha_nincs) return ki;
  std::vector<bool> bal_egesz;
  for (const auto& [i, k] : parok) bal_egesz.push_back(egesz_tipusu(bal, i));
  // Each row's key hash by the rule, read a row at a time; 0 marks a key
  // that joins nothing (an empty value where empty values do not join).
  const auto hashek = [&](const tabla_k& x, bool balrol) {
    std::vector<std::uint64_t> ki_h(x.sorszam(), 0);
    std::vector<int> oszlopok;
    for (const auto& [i, k] : parok) oszlopok.push_back(static_cast<int>(balrol ? i : k));
    const auto sorbol = [&](std::size_t r, auto erteke) {
      std::uint64_t h = 0;
      for (std::size_t p = 0; p < parok.size(); ++p) {
        const std::string_view v = erteke(p);
        if (sz.ertek_ == szabaly::ertek::ures_nem && v.empty()) return;
        h = (h ^ ertek_hasha(v, sz.ertek_, bal_egesz[p], utf8)) * kHashSzorzo;
        h ^= h >> 32;
      }
      ki_h[r] = h | 1;
    };
    if (x.alap != nullptr && x.alap->sor > 1 && !parok.empty()) {
      sorolvaso o = sorolvaso_kezd(*x.alap, oszlopok.data(), static_cast<int>(oszlopok.size()));
      for (std::size_t r = 0; r < x.sorszam(); ++r) {
        sorra_all(o, *x.alap, static_cast<int>(r) + 1);
        sorbol(r, [&](std::size_t p) { return ertek(o, static_cast<int>(p)); });
      }
    } else {
      for (std::size_t r = 0; r < x.sorszam(); ++r)
        sorbol(r, [&](std::size_t p) { return x.erteke(r, static_cast<std::size_t>(oszlopok[p])); });
    }
    return ki_h;
  };
  const auto egyezik = [&](std::size_t b, std::size_t j) {
    for (std::size_t p = 0; p < parok.size(); ++p)
      if (!egyenlok(bal.erteke(b, parok[p].first), jobb.erteke(j, parok[p].second), sz.ertek_, bal_egesz[p], utf8))
        return false;
    return true;
  };
  // The right rows chained by their keys' hashes, each chain ascending.
  const std::vector<std::uint64_t> jobb_h = hashek(jobb, false);
  const std::vector<std::uint64_t> bal_h = hashek(bal, true);
  std::unordered_map<std::uint64_t, std::size_t> lanc_eleje;
  lanc_eleje.reserve(jobb.sorszam());
  std::vector<std::size_t> kovetkezo(jobb.sorszam(), SIZE_MAX);
  for (std::size_t r = jobb.sorszam(); r-- > 0;) {
    const std::uint64_t h = jobb_h[r];
    if (h == 0) continue;
    const auto [i, uj] = lanc_eleje.try_emplace(h, r);
    if (!uj) {
      kovetkezo[r] = i->second;
      i->second = r;
    }
  }
  std::vector<bool> jobb_parja(jobb.sorszam(), false);
  const auto tesz = [&](std::size_t b, std::size_t j, bool van_b, bool van_j) {
    ++ki.szamlalt;
    if (szamol) return;
    std::vector<std::string_view> sor;
    for (std::size_t c = 0; c < bal.fej.size(); ++c) sor.push_back(van_b ? bal.erteke(b, c) : sz.hianyzo);
    // Where the left has no row, a column that a pair holds has the right's value.
    if (!van_b)
      for (const auto& [i, kk] : parok) sor[i] = jobb.erteke(j, kk);
    for (const std::size_t c : jobb_oszlopai) sor.push_back(van_j ? jobb.erteke(j, c) : sz.hianyzo);
    t.sorok.push_back(std::move(sor));
  };
  for (std::size_t r = 0; r < bal.sorszam(); ++r) {
    std::size_t db = 0;
    if (const std::uint64_t h = bal_h[r]; h != 0)
      if (const auto i = lanc_eleje.find(h); i != lanc_eleje.end())
        for (std::size_t j = i->second; j != SIZE_MAX; j = kovetkezo[j]) {
          if (!egyezik(r, j)) continue;
          jobb_parja[j] = true;
          tesz(r, j, true, true);
          if (ki.szamlalt > static_cast<std::size_t>(kMaxAdatsor)) return std::nullopt;
          if (++db == 1 && sz.par_ == szabaly::par::elso) break;
        }
    if (db == 0 && (sz.par_ == szabaly::par::bal_kulso || sz.par_ == szabaly::par::teljes_kulso))
      tesz(r, 0, true, false);
  }
  if (sz.par_ == szabaly::par::teljes_kulso)
    for (std::size_t r = 0; r < jobb.sorszam(); ++r)
      if (!jobb_parja[r]) tesz(0, r, false, true);
  if (ki.szamlalt > static_cast<std::size_t>(kMaxAdatsor)) return std::nullopt;
  return ki;
}

// The chain of the run's relations joined from left to right by the rule;
// with `szamol`, only the last join's rows counted.
std::optional<kapcsolt> lancot_kapcsol(const lanc& l, const szabaly& sz, bool szamol = false) {
  const bool utf8 = szoveg_utf8(l);
  kapcsolt t{tablabol(relacio(l, 1), 1), static_cast<std::size_t>(std::max(relacio(l, 1).sor - 1, 0))};
  for (int j = 2; j <= l.n; ++j) {
    auto k = osszekapcsol(t.t, tablabol(relacio(l, j), std::uint64_t{1} << (j - 1)), sz, j - 1, j, utf8,
                          szamol && j == l.n);
    if (!k) return std::nullopt;
    t = std::move(*k);
  }
  return t;
}

// Whether the answer's table `a` is the table `t`: its columns the same
// attributes (a column written without a type by its name, where `t` has
// one column of that name), its rows the same as a bag.
bool ugyanaz(const tabla& a, const tabla_k& t) {
  if (static_cast<std::size_t>(a.oszlop) != t.fej.size() || static_cast<std::size_t>(std::max(a.sor - 1, 0)) != t.sorszam())
    return false;
  std::vector<int> hol(static_cast<std::size_t>(a.oszlop), -1);
  std::vector<bool> foglalt(t.fej.size(), false);
  for (int i = 0; i < a.oszlop; ++i)
    for (std::size_t c = 0; c < t.fej.size(); ++c)
      if (!foglalt[c] && t.fej[c] == ertek(a, 0, i)) {
        foglalt[c] = true;
        hol[static_cast<std::size_t>(i)] = static_cast<int>(c);
        break;
      }
  for (int i = 0; i < a.oszlop; ++i) {
    if (hol[static_cast<std::size_t>(i)] >= 0) continue;
    const std::string_view nev = nev_es_tipus(a, i).first;
    int talalt = -1;
    int db = 0;
    for (std::size_t c = 0; c < t.fej.size(); ++c)
      if (neve(t, c) == nev) {
        ++db;
        if (!foglalt[c]) talalt = static_cast<int>(c);
      }
    if (db != 1 || talalt < 0) return false;
    foglalt[static_cast<std::size_t>(talalt)] = true;
    hol[static_cast<std::size_t>(i)] = talalt;
  }
  std::unordered_map<std::string, int> zsak;
  std::string k;
  const auto kulcsa = [&](const auto& ertekei) {
    k.clear();
    for (std::size_t c = 0; c < t.fej.size(); ++c) {
      const std::string_view v = ertekei(c);
      k += std::to_string(v.size());
      k += ':';
      k += v;
    }
    return k;
  };
  for (std::size_t r = 0; r < t.sorszam(); ++r) ++zsak[kulcsa([&](std::size_t c) { return t.erteke(r, c); })];
  std::vector<int> oszlopa(t.fej.size(), 0);  // the answer's column of each
  for (int i = 0; i < a.oszlop; ++i) oszlopa[static_cast<std::size_t>(hol[static_cast<std::size_t>(i)])] = i;
  for (int r = 1; r < a.sor; ++r) {
    const auto i = zsak.find(kulcsa([&](std::size_t c) { return ertek(a, r, oszlopa[c]); }));
    if (i == zsak.end() || i->second == 0) return false;
    --i->second;
  }
  return true;
}

// What a common column of a join's side holds that a mistaken rule would
// take otherwise: a whole number written otherwise than canonically, a
// capital letter or a byte beyond ASCII (where folding letters could change
// a value), an empty value.
struct oszlop_ertekei {
  bool mas_iras = false;
  bool betu = false;
  bool ures = false;
};

oszlop_ertekei ertekei(const tabla& t, int c, bool egesz) {
  oszlop_ertekei x;
  const oszlopolvaso o = oszlopolvaso_kezd(t, c);
  for (int r = 1; r < t.sor && !(x.ures && (egesz ? x.mas_iras : x.betu)); ++r) {
    const std::string_view v = ertek(o, r);
    x.ures = x.ures || v.empty();
    if (egesz) x.mas_iras = x.mas_iras || (!v.empty() && nem_kanonikus_lehet(v));
    else x.betu = x.betu || std::any_of(v.begin(), v.end(), [](char ch) {
                    const auto b = static_cast<unsigned char>(ch);
                    return (b >= 'A' && b <= 'Z') || b >= 0x80;
                  });
  }
  return x;
}

}  // namespace

std::string_view tevhit_kulcsa(tevhit t) { return kTevhitNevek[static_cast<int>(t)]; }

tevhitek tevhiteket_keres(magyarazo& m, const valasz& v, const biralat& b) {
  tevhitek ki;
  if (b.helyes || b.hiba != valasz_hiba::nincs || v.oszlopszam != 0) return ki;
  const lanc& l = *m.l;
  const tabla& a = v.t;
  const tabla& e = vegso(l);
  const int valasz_sorai = std::max(a.sor - 1, 0);
  const auto biztos = [&](tevhit t) {
    if (std::find(ki.biztos.begin(), ki.biztos.end(), t) == ki.biztos.end()) ki.biztos.push_back(t);
  };
  // A rule's chain, where its last join gives as many rows as the answer has.
  const auto probal = [&](tevhit t, const szabaly& sz) {
    const auto db = lancot_kapcsol(l, sz, true);
    if (!db || db->szamlalt != static_cast<std::size_t>(valasz_sorai)) return;
    if (auto k = lancot_kapcsol(l, sz); k && ugyanaz(a, k->t)) biztos(t);
  };

  // What the joins are: their common attributes and what their sides hold.
  struct join_kepe {
    int kozos = 0;
    bool ket_tipus = false;
    bool kisbetu_nev = false;
    bool egesz_mas_iras = false;  // a common integer value written otherwise
    bool betu = false;            // a common text value with a letter
    bool ures = false;            // an empty common value
    bool par_nelkul = false;
    bool bal_par_nelkul = false;
    bool tobb_par = false;        // a left row with more than one partner
    bool nem_elozo = false;       // a common attribute not of the relation before
  };
  std::vector<join_kepe> joinok(static_cast<std::size_t>(std::max(l.n - 1, 0)));
  for (int k = 1; k < l.n; ++k) {
    join_kepe& jk = joinok[static_cast<std::size_t>(k - 1)];
    const join_ismerete& ji = joinrol(m, k);
    const tabla& bal = oldala(m, k, 0);
    const tabla& jobb = oldala(m, k, 1);
    jk.kozos = static_cast<int>(ji.bal_oszlopok.size());
    jk.ket_tipus = !ji.ket_tipus.empty();
    for (int i = 0; i < bal.oszlop; ++i)
      for (int c = 0; c < jobb.oszlop; ++c)
        if (ertek(bal, 0, i) != ertek(jobb, 0, c) && ascii_kisbetusen_egyenlo(ertek(bal, 0, i), ertek(jobb, 0, c)))
          jk.kisbetu_nev = true;
    jk.par_nelkul = !ji.par_nelkul[0].empty() || !ji.par_nelkul[1].empty();
    jk.bal_par_nelkul = !ji.par_nelkul[0].empty();
    const tabla& ered = eredmeny(l, k);
    for (int r = 1; r < ered.sor && !jk.tobb_par; ++r)
      jk.tobb_par = r > 1 && joinolt_sorok(ered, r).first == joinolt_sorok(ered, r - 1).first;
    for (std::size_t p = 0; p < ji.bal_oszlopok.size(); ++p) {
      for (const auto& x : {ertekei(bal, ji.bal_oszlopok[p], ji.egesz[p]), ertekei(jobb, ji.jobb_oszlopok[p], ji.egesz[p])}) {
        jk.egesz_mas_iras = jk.egesz_mas_iras || x.mas_iras;
        jk.betu = jk.betu || x.betu;
        jk.ures = jk.ures || x.ures;
      }
    }
    // Pairwise: a common attribute that relation k (the one before) lacks.
    if (k >= 2) {
      const tabla& elozo = relacio(l, k);
      for (const int bc : ji.bal_oszlopok) {
        bool van = false;
        for (int c = 0; c < elozo.oszlop && !van; ++c) van = ertek(elozo, 0, c) == ertek(bal, 0, bc);
        jk.nem_elozo = jk.nem_elozo || !van;
      }
    }
  }
  const auto valamelyik = [&](auto f) { return std::any_of(joinok.begin(), joinok.end(), f); };

  // The column findings alone, each the same kind.
  bool csak_oszlop = b.hianyzo == 0 && b.folosleges == 0 && b.darabszam == 0 && b.oszlop > 0;
  const auto oszlop_leletek = [&](auto f) {
    return csak_oszlop && std::all_of(b.leletek.begin(), b.leletek.end(), f);
  };
  if (oszlop_leletek([](const lelet& f) { return f.fajta == lelet_fajta::ketszeres_oszlop && f.kozos && f.eredmenyben == 1; }))
    biztos(tevhit::kept_twice);
  if (oszlop_leletek([](const lelet& f) { return f.fajta == lelet_fajta::kevesebb_oszlop; })) biztos(tevhit::kept_once);

  // The result's distinct rows.
  if (b.oszlop == 0 && b.hianyzo == 0 && b.folosleges == 0 && b.darabszam > 0) {
    tabla_k t = tablabol(e, 0);
    for (std::size_t r = 0; r < t.sorszam(); ++r) {
      t.sorok.emplace_back();
      for (std::size_t c = 0; c < t.fej.size(); ++c) t.sorok.back().push_back(t.erteke(r, c));
    }
    t.alap = nullptr;
    std::sort(t.sorok.begin(), t.sorok.end());
    t.sorok.erase(std::unique(t.sorok.begin(), t.sorok.end()), t.sorok.end());
    if (ugyanaz(a, t)) biztos(tevhit::set_semantics);
  }
  // No row where a join has no common attribute.
  if (valasz_sorai == 0 && e.sor > 1 && valamelyik([](const join_kepe& j) { return j.kozos == 0; }))
    biztos(tevhit::no_common_empty);
  // Stopped after join k: its result's columns and rows.
  for (int k = 1; k + 1 < l.n; ++k) {
    const tabla& t = eredmeny(l, k);
    if (t.oszlop == a.oszlop && t.sor == a.sor && ugyanaz(a, tablabol(t, 0))) biztos(tevhit::first_two_only);
  }
  // Every row with every row, where as many rows.
  {
    std::uint64_t szorzat = 1;
    for (int j = 1; j <= l.n && szorzat <= static_cast<std::uint64_t>(kMaxAdatsor); ++j)
      szorzat *= static_cast<std::uint64_t>(std::max(relacio(l, j).sor - 1, 0));
    if (szorzat == static_cast<std::uint64_t>(valasz_sorai) && l.n >= 2) {
      // No pair, and so every column of both sides.
      szabaly sz;
      sz.par_nelkul = true;
      sz.mindkettot = true;
      const std::optional<kapcsolt> k = lancot_kapcsol(l, sz);
      if (k && ugyanaz(a, k->t)) biztos(tevhit::cross_product);
      // A learner may keep each common attribute once.
      if (k) {
        const tabla_k& egyszer = k->t;
        std::vector<bool> marad(egyszer.fej.size(), true);
        for (std::size_t c = 0; c < egyszer.fej.size(); ++c)
          for (std::size_t d = 0; d < c; ++d)
            if (marad[d] && egyszer.fej[d] == egyszer.fej[c]) marad[c] = false;
        tabla_k u;
        for (std::size_t c = 0; c < egyszer.fej.size(); ++c)
          if (marad[c]) {
            u.fej.push_back(egyszer.fej[c]);
            u.nevhossz.push_back(egyszer.nevhossz[c]);
            u.relaciok.push_back(egyszer.relaciok[c]);
          }
        for (const auto& sor : egyszer.sorok) {
          u.sorok.emplace_back();
          for (std::size_t c = 0; c < sor.size(); ++c)
            if (marad[c]) u.sorok.back().push_back(sor[c]);
        }
        if (ugyanaz(a, u)) biztos(tevhit::cross_product);
      }
    }
  }
  // The rules of the join, where the input gives them room, and where the
  // answer is as the rule's must be: a rule that joins on more attributes,
  // or lets fewer values meet, gives fewer rows (a join only ever keeps
  // what its sides give it); one that joins on fewer, or lets more values
  // meet, more; one that keeps two attributes as one, fewer columns.
  const int eredmeny_sorai = std::max(e.sor - 1, 0);
  const bool tobb_sor = valasz_sorai > eredmeny_sorai;
  const bool kevesebb_sor = valasz_sorai < eredmeny_sorai;
  const bool kevesebb_oszlop = a.oszlop < e.oszlop;
  // Each rule that changes what meets in a join: the answer's shape that it
  // gives, what of a join gives it room, and the rule.
  struct szabaly_probaja {
    tevhit t;
    bool alakja;
    bool join_kepe::*helye;
    void (*allit)(szabaly&);
  };
  const szabaly_probaja kProbak[] = {
      {tevhit::names_only, kevesebb_oszlop, &join_kepe::ket_tipus,
       [](szabaly& sz) { sz.kulcs_ = szabaly::kulcs::nevvel; }},
      {tevhit::name_case_blind, kevesebb_oszlop, &join_kepe::kisbetu_nev,
       [](szabaly& sz) { sz.kulcs_ = szabaly::kulcs::kisbetus_nevvel; }},
      {tevhit::value_case_blind, tobb_sor, &join_kepe::betu,
       [](szabaly& sz) { sz.ertek_ = szabaly::ertek::kisbetu; }},
      {tevhit::numeric_compare, tobb_sor, &join_kepe::egesz_mas_iras,
       [](szabaly& sz) { sz.ertek_ = szabaly::ertek::egesz; }},
      {tevhit::empty_as_null, kevesebb_sor, &join_kepe::ures,
       [](szabaly& sz) { sz.ertek_ = szabaly::ertek::ures_nem; }},
      {tevhit::first_partner_only, kevesebb_sor, &join_kepe::tobb_par,
       [](szabaly& sz) { sz.par_ = szabaly::par::elso; }},
  };
  for (const szabaly_probaja& p : kProbak) {
    if (!p.alakja || !valamelyik([&](const join_kepe& j) { return j.*p.helye; })) continue;
    szabaly sz;
    p.allit(sz);
    probal(p.t, sz);
  }
  if (tobb_sor && valamelyik([](const join_kepe& j) { return j.par_nelkul; })) {
    for (const std::string_view hianyzo : {kUres, kNull}) {
      szabaly sz;
      sz.hianyzo = hianyzo;
      if (valamelyik([](const join_kepe& j) { return j.bal_par_nelkul; })) {
        sz.par_ = szabaly::par::bal_kulso;
        probal(tevhit::outer_left, sz);
      }
      sz.par_ = szabaly::par::teljes_kulso;
      probal(tevhit::outer_full, sz);
    }
  }
  if (tobb_sor && valamelyik([](const join_kepe& j) { return j.nem_elozo; })) {
    szabaly sz;
    sz.elozohoz = true;
    probal(tevhit::pairwise_chain, sz);
  }
  for (int k = 1; k < l.n; ++k) {
    const join_kepe& jk = joinok[static_cast<std::size_t>(k - 1)];
    for (int p = 0; tobb_sor && jk.kozos >= 2 && p < jk.kozos; ++p) {
      szabaly sz;
      sz.egy_join = k;
      sz.egy_par = p;
      probal(tevhit::one_common_only, sz);
    }
  }
  if (!ki.biztos.empty()) return ki;

  // The findings' shape.
  const auto valoszinu = [&](tevhit t) {
    if (std::find(ki.valoszinu.begin(), ki.valoszinu.end(), t) == ki.valoszinu.end()) ki.valoszinu.push_back(t);
  };
  // Duplicates removed: a row that the result has more than once is in the
  // answer once, and no such row is there another number of times.
  bool egyszer = false;
  bool nem_egyszer = false;
  for (const lelet& f : b.leletek) {
    if (f.fajta == lelet_fajta::darabszam) (f.valaszban == 1 && f.eredmenyben > 1 ? egyszer : nem_egyszer) = true;
    if (f.fajta == lelet_fajta::hianyzo_sor && f.eredmenyben > 1) nem_egyszer = true;
  }
  if (egyszer && !nem_egyszer) valoszinu(tevhit::set_semantics);
  for (const lelet& f : b.leletek) {
    if (f.fajta == lelet_fajta::ketszeres_oszlop && f.kozos) valoszinu(tevhit::kept_twice);
    if (f.fajta == lelet_fajta::kevesebb_oszlop) valoszinu(tevhit::kept_once);
    if (f.fajta != lelet_fajta::folosleges_sor) continue;
    // Input rows that a join keeps apart by a near miss, joined: the values
    // are the input's own (an answer's value written otherwise is a slip,
    // and a row with a value that no input row has is made up).
    for (const kulonbseg& k : f.ejto_join != 0 && f.sehol.empty() ? f.reszek : std::vector<kulonbseg>{}) {
      if (k.fajta == kozel_fajta::egesz) valoszinu(tevhit::numeric_compare);
      if (k.fajta == kozel_fajta::kisbetu) valoszinu(tevhit::value_case_blind);
    }
    if (std::any_of(f.ertekek.begin(), f.ertekek.end(), [](std::string_view x) { return x == kNull; }))
      valoszinu(tevhit::outer_left);
  }
  return ki;
}
