#include "javitas.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "bemenet.h"
#include "csvmezo.h"
#include "eredmeny.h"
#include "futas.h"
#include "hiba.h"
#include "konzol.h"
#include "magyarazat.h"
#include "platform.h"
#include "tevhit.h"
#include "utf8.h"
#include "valasz.h"

namespace {

// An answer to check: the name it is told by, the file it is read from,
// and why it cannot be read when that is known before it is opened (a
// folder that holds no file, or that cannot be read).
struct valaszfajl {
  std::string nev;
  std::string ut;
  std::optional<uzenet> hiba;
};

// An answer as checked: its file, and what it came to.
struct javitott {
  std::string nev;
  bool olvashato_fajl = true;
  uzenet fajl_hibaja{};  // why the file cannot be read
  biralat b;             // everything found, whatever the level tells
  tevhitek t;            // the misconceptions that explain it
};

// The path of `nev`, a path inside the folder `mappa`.
std::string mappaban(const std::string& mappa, const std::string& nev) {
  if (mappa.empty()) return nev;
  const char utolso = mappa.back();
  const bool elvalasztva = utolso == '/' || kUtvonalElvalaszto.find(utolso) != std::string_view::npos;
  return elvalasztva ? mappa + nev : mappa + std::string(kUtvonalElvalaszto) + nev;
}

// The answers that the arguments stand for, in order: a file as it is
// named; a pattern's files and folders (on Windows) in the order of their
// names' bytes; a folder's files by their paths inside it, in the order of
// those paths' bytes, the summary's own file left out.
std::vector<valaszfajl> valaszfajlok(const javitas_beallitas& b) {
  std::vector<valaszfajl> ki;
  for (const std::string& argumentum : b.valaszok) {
    std::vector<std::string> nevek = mintat_kifejt(argumentum);
    std::sort(nevek.begin(), nevek.end());
    for (const std::string& nev : nevek) {
      if (!mappa_e(nev)) {
        ki.push_back({nev, nev, std::nullopt});
        continue;
      }
      std::vector<mappabeli> benne = mappa_fajljai(nev);
      std::sort(benne.begin(), benne.end(), [](const mappabeli& x, const mappabeli& y) { return x.nev < y.nev; });
      std::size_t fajlok = 0;
      for (const mappabeli& m : benne) {
        if (!m.hiba.empty()) {
          ki.push_back({m.nev.empty() ? nev : m.nev, "",
                        uzenet{uzenet_fajta::mappa_nem_olvashato, {szovegkent(m.hiba)}}});
          continue;
        }
        const std::string ut = mappaban(nev, m.nev);
        if (!b.osszesites.empty() && azonos_fajl(ut, b.osszesites)) continue;
        ki.push_back({m.nev, ut, std::nullopt});
        ++fajlok;
      }
      if (benne.empty() || (fajlok == 0 && std::all_of(benne.begin(), benne.end(),
                                                       [](const mappabeli& m) { return m.hiba.empty(); })))
        ki.push_back({nev, "", uzenet{uzenet_fajta::ures_mappa, {}}});
    }
  }
  return ki;
}

// What the output says, in its language.
struct szavak {
  const lanc& l;
  nyelv ny;
};

std::string sz(const szavak& s, uzenet u) { return szovegge(u, s.ny); }

std::string fajlnev(const std::string& nev) { return megjelenitett(nev, false); }

std::string sor_ertekei(const szavak& s, const std::vector<std::string_view>& ertekek) {
  std::string lista;
  for (std::size_t i = 0; i < ertekek.size(); ++i) {
    if (i > 0) lista += sz(s, {uzenet_fajta::lista_elvalaszto, {}});
    lista += ertekek[i];
  }
  return sz(s, {uzenet_fajta::sor_ertekei, {szovegkent(lista)}});
}

std::string bemeneti_sorok(const szavak& s, const std::vector<bemeneti_sor>& sorok) {
  std::string ki;
  for (const bemeneti_sor& b : sorok) {
    if (!ki.empty()) ki += "; ";
    ki += sz(s, {uzenet_fajta::bemeneti_sor,
                 {szovegkent(tabla_neve(relacio(s.l, b.relacio))), szamkent(b.relacio),
                  szamkent(b.sor), szamkent(b.sorszam)}});
  }
  return ki;
}

// Where an extra row's nearest rows part, in `fajta`'s words; where the
// level hides the input's values, the attribute alone, and a near miss of
// the answer's value with that value.
std::string reszek(const szavak& s, const lelet& f, uzenet_fajta fajta) {
  std::string ki;
  for (const kulonbseg& e : f.reszek) {
    if (!ki.empty()) ki += "; ";
    if (f.reszek_ertekei)
      ki += sz(s, {fajta, {szovegkent(e.irva), szovegkent(std::string(e.enyem)), szovegkent(std::string(e.ove))}});
    else if (f.ejto_join == 0 && e.fajta != kozel_fajta::mas)
      ki += sz(s, {uzenet_fajta::resz_valasz_kozel, {szovegkent(e.irva), szovegkent(std::string(e.enyem))}});
    else
      ki += e.irva;
    if (e.fajta == kozel_fajta::egesz) ki += sz(s, {uzenet_fajta::kozel_egesz, {}});
    if (e.fajta == kozel_fajta::kisbetu) ki += sz(s, {uzenet_fajta::kozel_kisbetu, {}});
  }
  return ki;
}

// A finding: its first line, in its kind's words (leletek.json), then the
// lines that tell what it holds, alike for every kind.
std::vector<std::string> lelet_sorai(const szavak& s, const lelet& f) {
  std::vector<std::string> ki;
  ki.push_back(sz(s, {szavai(f.fajta, lelet_esetei(f)),
                      {szovegkent(f.attributum), szamkent(f.valaszban), szamkent(f.eredmenyben),
                       szovegkent(sor_ertekei(s, f.ertekek)), szamkent(f.valasz_sorszama)}}));
  if (!f.tipusok.empty()) {
    std::string tipusok;
    for (const std::string& t : f.tipusok)
      tipusok += (tipusok.empty() ? "" : sz(s, {uzenet_fajta::lista_elvalaszto, {}})) + t;
    const std::string nev = f.attributum.substr(0, f.attributum.find(' '));
    ki.push_back(sz(s, {uzenet_fajta::lelet_mas_tipus, {szovegkent(nev), szovegkent(tipusok)}}));
  }
  if (!f.forrasai.empty())
    ki.push_back(sz(s, {uzenet_fajta::lelet_forrasai, {szovegkent(bemeneti_sorok(s, f.forrasai))}}));
  for (const auto& [attributum, v] : f.sehol)
    ki.push_back(sz(s, {uzenet_fajta::lelet_sehol, {szovegkent(attributum), szovegkent(std::string(v))}}));
  if (!f.legkozelebbi.empty())
    ki.push_back(sz(s, {uzenet_fajta::lelet_legkozelebbi, {szovegkent(bemeneti_sorok(s, f.legkozelebbi))}}));
  if (f.ejto_join != 0)
    ki.push_back(sz(s, {f.reszek_ertekei ? uzenet_fajta::lelet_ejto_join : uzenet_fajta::lelet_ejto_join_rejtett,
                        {szamkent(f.ejto_join), szovegkent(reszek(s, f, uzenet_fajta::resz_join))}}));
  else if (!f.reszek.empty())
    ki.push_back(sz(s, {f.reszek_ertekei ? uzenet_fajta::lelet_mas_sor : uzenet_fajta::lelet_mas_sor_rejtett,
                        {szovegkent(reszek(s, f, uzenet_fajta::resz_valasz))}}));
  return ki;
}

// What a misconception's learner did, in its catalogue's words.
uzenet tevhit_mondata(tevhit t) { return {szavai(t), {}}; }

// Why an answer cannot be read.
uzenet olvashatatlan_oka(const valasz& v, nyelv ny) {
  switch (v.hiba) {
    case valasz_hiba::elutasitva:
      return {uzenet_fajta::valasz_elutasitva, {szovegkent(szovegge(v.elutasitas.mit, ny))}};
    case valasz_hiba::masik_fejlec:
      return {uzenet_fajta::valasz_masik_fejlec, {}};
    case valasz_hiba::terkoz:
      return {uzenet_fajta::valasz_terkoz, {szovegkent(idezve(v.hibas))}};
    case valasz_hiba::ertekszam:
    case valasz_hiba::nincs:
      break;
  }
  return {v.fejleces ? uzenet_fajta::valasz_ertekszam : uzenet_fajta::valasz_ertekszam_fejlec_nelkul,
          {szamkent(static_cast<long long>(v.ertekszam)), szamkent(static_cast<long long>(v.vart)),
           szovegkent(idezve(v.hibas))}};
}

// Checks one answer file and writes its verdict and findings.
javitott javit(magyarazo& m, const tabla& eredmeny, const valaszfajl& vf,
               const javitas_beallitas& b, const szavak& s) {
  const std::string& nev = vf.nev;
  javitott j;
  j.nev = nev;
  std::string_view szoveg;
  try {
    if (vf.hiba) throw hiba{kNincsInput, vf.nev, 0, *vf.hiba};
    szoveg = valaszfajlt_tolt(vf.ut);
  } catch (const hiba& h) {
    j.olvashato_fajl = false;
    j.fajl_hibaja = h.mit;
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_fajl_olvashatatlan,
                                 {szovegkent(fajlnev(nev)), szovegkent(sz(s, h.mit))}}));
    return j;
  }
  valasz v;
  valaszt_olvas(v, nev, szoveg, eredmeny);
  j.b = valaszt_biral(m, v);
  j.t = tevhiteket_keres(m, v, j.b);
  if (j.b.hiba != valasz_hiba::nincs) {
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_olvashatatlan,
                                 {szovegkent(fajlnev(nev)), szamkent(j.b.sorszam),
                                  szovegkent(sz(s, olvashatatlan_oka(v, s.ny)))}}));
    return j;
  }
  const biralat latszik = szinten(j.b, b.szint);
  if (latszik.helyes)
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_helyes, {szovegkent(fajlnev(nev))}}));
  else if (latszik.szint == tipp_szint::itelet)
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_hibas_itelet, {szovegkent(fajlnev(nev))}}));
  else
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_hibas,
                                 {szovegkent(fajlnev(nev)), szamkent(latszik.elteresek)}}));
  // Columns in another order than the result's, without a header: said of
  // a right answer, and of a wrong one where the level tells more than
  // the verdict.
  if (!latszik.sorrend.empty() && (latszik.helyes || latszik.szint != tipp_szint::itelet)) {
    std::string oszlopok;
    for (const int k : latszik.sorrend)
      oszlopok += (oszlopok.empty() ? "" : sz(s, {uzenet_fajta::lista_elvalaszto, {}})) + irva(eredmeny, k);
    szovegsort_ir(konzol, "  " + sz(s, {uzenet_fajta::mas_sorrend, {szovegkent(oszlopok)}}));
  }
  // The misconceptions, which name no row, from the kinds up.
  if (latszik.szint != tipp_szint::itelet) {
    for (const auto& [tevhitek, mi] : {std::pair(&j.t.biztos, uzenet_fajta::tevhit_biztos),
                                      std::pair(&j.t.valoszinu, uzenet_fajta::tevhit_valoszinu)})
      for (const tevhit t : *tevhitek)
        szovegsort_ir(konzol, "  " + sz(s, {mi, {szovegkent(std::string(tevhit_kulcsa(t))), uzenetkent(tevhit_mondata(t))}}));
  }
  if (latszik.szint == tipp_szint::fajtak)
    szovegsort_ir(konzol, "  " + sz(s, {uzenet_fajta::lelet_fajtak,
                                        {szamkent(latszik.hianyzo), szamkent(latszik.folosleges),
                                         szamkent(latszik.darabszam)}}));
  // Each finding; after the rows of a kind that are told, how many more.
  const auto tobbi = [&](lelet_fajta fajta) {
    const auto [db, mi] = fajta == lelet_fajta::hianyzo_sor ? std::pair(latszik.tobbi_hianyzo, uzenet_fajta::lelet_tobbi_hianyzo)
                          : fajta == lelet_fajta::folosleges_sor
                              ? std::pair(latszik.tobbi_folosleges, uzenet_fajta::lelet_tobbi_folosleges)
                              : std::pair(latszik.tobbi_darabszam, uzenet_fajta::lelet_tobbi_darabszam);
    if (db > 0) szovegsort_ir(konzol, "  " + sz(s, {mi, {szamkent(db)}}));
  };
  for (std::size_t n = 0; n < latszik.leletek.size(); ++n) {
    const lelet& f = latszik.leletek[n];
    const std::vector<std::string> sorok = lelet_sorai(s, f);
    for (std::size_t i = 0; i < sorok.size(); ++i)
      szovegsort_ir(konzol, (i == 0 ? "  " : "    ") + sorok[i]);
    if (n + 1 == latszik.leletek.size() || latszik.leletek[n + 1].fajta != f.fajta) tobbi(f.fajta);
  }
  return j;
}

bool helyes(const javitott& j) { return j.olvashato_fajl && j.b.hiba == valasz_hiba::nincs && j.b.helyes; }

// The gradebook's fields after the answer and its verdict, in order: the
// score, the missing rows, the extra rows, the rows counted otherwise, the
// column findings, and an unreadable answer's line.
constexpr uzenet_fajta kOsztalyzatMezoi[] = {uzenet_fajta::mezo_pontszam,   uzenet_fajta::mezo_hianyzo,
                                             uzenet_fajta::mezo_folosleges, uzenet_fajta::mezo_darabszam,
                                             uzenet_fajta::mezo_oszlop,     uzenet_fajta::mezo_sor,
                                             uzenet_fajta::mezo_tevhit};
constexpr std::size_t kMezok = std::size(kOsztalyzatMezoi);

// An answer's line of the gradebook: its verdict, its fields' values (empty
// where it has none), and whether its file cannot be read.
struct osztalyzat {
  uzenet_fajta itelet;
  std::array<std::string, kMezok> ertekek;
  bool olvashatatlan_fajl = false;
};

osztalyzat osztalyzata(const javitott& j) {
  const auto szam = [](int n) { return std::to_string(n); };
  if (!j.olvashato_fajl || j.b.hiba != valasz_hiba::nincs)
    return {uzenet_fajta::itelet_olvashatatlan, {"0", "", "", "", "", j.olvashato_fajl ? szam(j.b.sorszam) : "", ""},
            !j.olvashato_fajl};
  // The misconceptions' keys, a probable one marked with a question mark.
  std::string tevhitek;
  for (const auto& [lista, jel] : {std::pair(&j.t.biztos, ""), std::pair(&j.t.valoszinu, "?")})
    for (const tevhit t : *lista) tevhitek += (tevhitek.empty() ? "" : ";") + std::string(tevhit_kulcsa(t)) + jel;
  return {j.b.helyes ? uzenet_fajta::itelet_helyes : uzenet_fajta::itelet_hibas,
          {szam(pontszam(j.b)), szam(j.b.hianyzo), szam(j.b.folosleges), szam(j.b.darabszam), szam(j.b.oszlop), "",
           tevhitek}};
}

// The summary: a line an answer, its verdict and, in parentheses, the
// gradebook's fields that have a value (of a right answer, only its score).
void osszesitest_ir(const std::vector<javitott>& jk, const szavak& s) {
  sorvege(konzol);
  szovegsort_ir(konzol, sz(s, {uzenet_fajta::osszesites, {}}));
  int jo = 0;
  const std::string vesszo = sz(s, {uzenet_fajta::lista_elvalaszto, {}});
  for (const javitott& j : jk) {
    jo += helyes(j);
    const osztalyzat o = osztalyzata(j);
    const std::size_t mezok = o.itelet == uzenet_fajta::itelet_helyes ? 1 : kMezok;
    std::string zarojelben;
    for (std::size_t i = 0; i < mezok; ++i) {
      if (o.ertekek[i].empty()) continue;
      if (!zarojelben.empty()) zarojelben += vesszo;
      zarojelben += sz(s, {uzenet_fajta::osszesites_mezo,
                           {uzenetkent({kOsztalyzatMezoi[i], {}}), szovegkent(o.ertekek[i])}});
    }
    if (o.olvashatatlan_fajl) zarojelben += vesszo + sz(s, {uzenet_fajta::osszesites_fajl_olvashatatlan, {}});
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::osszesites_sor,
                                 {szovegkent(fajlnev(j.nev)), uzenetkent({o.itelet, {}}), szovegkent(zarojelben)}}));
  }
  szovegsort_ir(konzol, sz(s, {uzenet_fajta::osszesites_vege,
                               {szamkent(static_cast<long long>(jk.size())), szamkent(jo)}}));
}

// The gradebook as CSV, in the summary's words: the answers' names as they
// are told, then the verdict and the fields; after a byte-order mark, as
// --csv writes one, where the names are UTF-8, so that a spreadsheet shows
// their letters.
void csv_osszesitest_ir(const std::vector<javitott>& jk, const javitas_beallitas& b, const szavak& s) {
  eredmenyfajl f;
  megnyit(f, b.be_nev, b.osszesites);
  if (std::all_of(jk.begin(), jk.end(), [](const javitott& j) { return utf8_e(j.nev); })) ir(f.ki, kUtf8Bom);
  const auto mezo = [&](std::size_t i, std::string_view v) {
    if (i > 0) ir(f.ki, ",");
    mezot_ir(f.ki, v, false);
  };
  const auto szo = [&](uzenet_fajta fajta) { return sz(s, {fajta, {}}); };
  mezo(0, szo(uzenet_fajta::mezo_valasz));
  mezo(1, szo(uzenet_fajta::mezo_itelet));
  for (std::size_t i = 0; i < kMezok; ++i) mezo(i + 2, szo(kOsztalyzatMezoi[i]));
  ir(f.ki, kCrLf);
  for (const javitott& j : jk) {
    const osztalyzat o = osztalyzata(j);
    mezo(0, j.nev);
    mezo(1, szo(o.itelet));
    for (std::size_t i = 0; i < kMezok; ++i) mezo(i + 2, o.ertekek[i]);
    ir(f.ki, kCrLf);
  }
  lezar(f);
}

}  // namespace

int valaszokat_javit(const javitas_beallitas& b) {
  if (b.valaszok.empty()) elutasit(kHibasInput, "", 0, {uzenet_fajta::nincs_valaszfajl, {}});
  const std::vector<valaszfajl> valaszok = valaszfajlok(b);
  // The summary may replace no file it reads.
  if (!b.osszesites.empty()) {
    bool olvasott = azonos_fajl(b.be_nev, b.osszesites);
    for (const valaszfajl& v : valaszok) olvasott = olvasott || (!v.hiba && azonos_fajl(v.ut, b.osszesites));
    if (olvasott) elutasit(kHibasOutput, b.osszesites, 0, {uzenet_fajta::osszesites_azonos, {}});
  }
  lanc l;
  futas_beallitas fb{b.be_nev};
  fb.ny = b.ny;
  lanc_megtarto megtarto(l);
  futtat(fb, fajlt_betolt(b.be_nev), {&megtarto});

  magyarazo m = magyarazo_kezd(l);
  const tabla& eredmeny = vegso(l);
  const szavak s{l, b.ny};
  std::vector<javitott> jk;
  for (const valaszfajl& v : valaszok) jk.push_back(javit(m, eredmeny, v, b, s));
  if (jk.size() > 1) osszesitest_ir(jk, s);
  if (!b.osszesites.empty()) csv_osszesitest_ir(jk, b, s);
  bool mind_helyes = true;
  for (const javitott& j : jk) mind_helyes = mind_helyes && helyes(j);
  return mind_helyes ? 0 : 1;
}
