#include "joinfigyelmeztetes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "betukozel.h"
#include "egesz.h"
#include "kisbetu.h"
#include "kozel.h"
#include "kozos.h"
#include "utf8.h"

namespace {

// How a message names `t`: a relation by its name, or a join result, whose
// rows come from more than one relation, as the result so far.
uzenet_ertek megnevezes(const tabla& t) {
  return uzenetkent({forrasszam(t) == 1 ? uzenet_fajta::relacio : uzenet_fajta::eddigi_eredmeny,
                     {szovegkent(tabla_neve(t))}});
}

// How a message names attribute k of `t`: as written, or as one without a
// name.
uzenet_ertek attributum(const tabla& t, int k) {
  const std::string irt = irva(t, k);
  return irt.empty() ? uzenetkent({uzenet_fajta::ures_nevu, {}}) : szovegkent(irt);
}

// Warns of a near miss in common pair p: the value `ertek` of row `sor` of
// one side (the right with `jobbrol`) that the other side writes `parja`,
// at the line of its row.
void kozeli_erteket_jelez(const joinolt& j, figyelmeztetesek& f, int p, bool jobbrol, int sor,
                          std::string_view ertek, std::string_view parja, uzenet_fajta fajta) {
  const tabla& ez = jobbrol ? j.jobb : j.bal;
  const tabla& masik = jobbrol ? j.bal : j.jobb;
  figyelmeztet(f, ertek_sorszama(ez, sor, jobbrol ? j.jobb_oszlopok[p] : j.bal_oszlopok[p]),
               {fajta,
                {attributum(j.bal, j.bal_oszlopok[p]), megnevezes(ez), szovegkent(std::string(ertek)),
                 megnevezes(masik), szovegkent(std::string(parja))}});
}

// The values of an integer-typed common attribute in rows without a partner
// that have no byte-equal value on the other side but one equal as a whole
// number (010 and 10, +30 and 30): the join compares bytes. Each number once
// per attribute, from whichever side comes first, at the line of its row.
void egesz_figyelmeztetesek(const joinolt& j, figyelmeztetesek& f, szamlalo& egeszek) {
  const illesztes& ill = j.ill;
  for (const int p : ill.egesz_parok) {
    const std::vector<egeszkent_egyenlo> egyenlok =
        ill.egyetlen
            ? egy_kulcs_egeszkent_egyenloi(
                  {j.bal, j.bal_oszlopok[p], j.jobb, j.jobb_oszlopok[p],
                   j.elso_ertekkel, ill.elso_parja,
                   ill.jobb_mas_alaku, ill.bal_mas_alaku, ill.bal_szurt})
            : egeszkent_egyenlok({j.bal, j.bal_oszlopok[p], ill.bal_par_nelkul},
                                 {j.jobb, j.jobb_oszlopok[p], ill.jobb_par_nelkul});
    for (const egeszkent_egyenlo& e : egyenlok) {
      if (!egeszek.mutat()) continue;
      kozeli_erteket_jelez(j, f, p, e.jobbrol, e.sor, e.ertek, e.parja, uzenet_fajta::egesz_kozel);
    }
  }
}

// A left and a right attribute whose stored names differ only in letter
// case (and not one name with two types, which has a warning of its own):
// the join takes them for two.

struct kisbetus_par {
  int bal;
  int jobb;
};

// Each such pair of two tables once per pair of stored names, in left column
// and then right column order.
std::vector<kisbetus_par> csak_betuben_eltero_nevek(const tabla& bal, const tabla& jobb) {
  std::vector<kisbetus_par> ki;
  int utf8 = -1;  // whether the text is UTF-8, read once a name beyond ASCII asks it
  for (int j = 0; j < bal.oszlop; ++j) {
    for (int k = 0; k < jobb.oszlop; ++k) {
      const std::string_view a = ertek(bal, 0, j);
      const std::string_view b = ertek(jobb, 0, k);
      if (a == b || a.size() != b.size()) continue;
      // One name with two types has a warning of its own.
      const auto [bnev, btipus] = nev_es_tipus(bal, j);
      const auto [jnev, jtipus] = nev_es_tipus(jobb, k);
      if (bnev == jnev && !btipus.empty() && !jtipus.empty()) continue;

      if (!ascii_kisbetusen_egyenlo(a, b)) {
        const auto ascii = [](std::string_view v) {
          return std::all_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        };
        if (ascii(a) || ascii(b)) continue;
        if (utf8 < 0) utf8 = utf8_e(tabla_szovege(bal)) ? 1 : 0;
        if (kozelseg(a, b, false, utf8 == 1) != kozel_fajta::kisbetu) continue;
      }
      const bool latott = std::any_of(ki.begin(), ki.end(), [&](const kisbetus_par& m) {
        return ertek(bal, 0, m.bal) == a && ertek(jobb, 0, m.jobb) == b;
      });
      if (!latott) ki.push_back({j, k});
    }
  }
  return ki;
}

// The values of a common attribute not of an integer type in rows without a
// partner that have no byte-equal value on the other side but one that
// differs only in letter case (db1 and DB1): the join compares bytes. Each spelling once per
// attribute, at the line of its row.
void betu_figyelmeztetesek(const joinolt& j, figyelmeztetesek& f, szamlalo& betuk) {
  const illesztes& ill = j.ill;
  if (!ill.betu) return;
  // The right rows without a partner, from their bits.
  std::vector<int> jobb_nelkul;
  std::vector<std::uint64_t> van = ill.jobb_parja;
  van[0] |= 1;  // row 0, the header
  van.back() |= ~std::uint64_t{0} << (j.jobb.sor % 64);  // past the last row
  for (std::size_t w = 0; w < van.size(); ++w)
    for (std::uint64_t m = ~van[w]; m != 0; m &= m - 1)
      jobb_nelkul.push_back(static_cast<int>(64 * w) + std::countr_zero(m));
  if (ill.bal_betus.empty() && jobb_nelkul.empty()) return;
  for (const int p : kozos_attributumok(j.bal, j.bal_oszlopok, j.n)) {
    // An integer attribute's values are whole numbers, whose near misses
    // have a warning of their own.
    if (egesz_tipus(nev_es_tipus(j.bal, j.bal_oszlopok[p]).second)) continue;
    for (const betuvel_egyenlo& e : csak_betuben_elteroek({j.bal, j.bal_oszlopok[p], ill.bal_betus},
                                                          {j.jobb, j.jobb_oszlopok[p], jobb_nelkul})) {
      if (!betuk.mutat()) continue;
      kozeli_erteket_jelez(j, f, p, e.jobbrol, e.sor, e.ertek, e.parja, uzenet_fajta::kisbetu_kozel);
    }
  }
}

}  // namespace

// The warnings of a join: no common attribute (a cross product), one name with
// two types, a common attribute kept twice because the headers are not in
// ascending order of name, and integer values that are equal only as whole
// numbers. All at the right relation's header line.
void join_figyelmeztetesei(const joinolt& j, figyelmeztetesek& f) {
  const tabla& bal = j.bal;
  const tabla& jobb = j.jobb;
  const int sorszam = fejlec_sorszama(jobb);
  if (j.n == 0)
    figyelmeztet(f, sorszam,
                 {uzenet_fajta::nincs_kozos,
                  {megnevezes(bal), megnevezes(jobb), szamkent(j.cel.sor - 1)}});

  szamlalo tipusok;
  for (const ket_tipus& kt : ket_tipusu_nevek(bal, jobb))
    if (tipusok.mutat())
      figyelmeztet(f, sorszam,
                   {uzenet_fajta::ket_tipus,
                    {szovegkent(std::string(nev_es_tipus(bal, kt.bal).first)),
                     attributum(bal, kt.bal), attributum(jobb, kt.jobb)}});
  osszegez(f, tipusok, {uzenet_fajta::ket_tipus_osszeg, {megnevezes(jobb)}});

  szamlalo ketszer;
  // The headers to sort: those whose attributes are not in ascending order
  // of name, as the columns are merged (oszlopfesules).
  auto rendezetlen = [](const tabla& t) {
    for (int k = 1; k < t.oszlop; ++k)
      if (ertek(t, 0, k) < ertek(t, 0, k - 1)) return true;
    return false;
  };
  std::vector<uzenet> rendezendok;
  for (const tabla* t : {&jobb, &bal})
    if (rendezetlen(*t) || (t == &bal && rendezendok.empty())) rendezendok.push_back(megnevezes(*t).uzenetek[0]);
  for (const int p : kozos_attributumok(bal, j.bal_oszlopok, j.n)) {
    if (!ketszer_marad(bal, jobb, j.cel, ertek(bal, 0, j.bal_oszlopok[p]))) continue;
    if (ketszer.mutat())
      figyelmeztet(f, sorszam, {uzenet_fajta::ketszer, {attributum(bal, j.bal_oszlopok[p]), listakent(rendezendok)}});
  }
  osszegez(f, ketszer, {uzenet_fajta::ketszer_osszeg, {megnevezes(jobb)}});

  szamlalo betunevek;
  for (const kisbetus_par& kp : csak_betuben_eltero_nevek(bal, jobb))
    if (betunevek.mutat())
      figyelmeztet(f, sorszam,
                   {uzenet_fajta::kisbetu_nev, {attributum(bal, kp.bal), attributum(jobb, kp.jobb)}});
  osszegez(f, betunevek, {uzenet_fajta::kisbetu_nev_osszeg, {megnevezes(jobb)}});

  szamlalo egeszek;
  if (j.ill.gyujt) egesz_figyelmeztetesek(j, f, egeszek);
  osszegez(f, egeszek, {uzenet_fajta::egesz_kozel_osszeg, {megnevezes(jobb)}});

  szamlalo betuk;
  betu_figyelmeztetesek(j, f, betuk);
  osszegez(f, betuk, {uzenet_fajta::kisbetu_kozel_osszeg, {megnevezes(jobb)}});
}
