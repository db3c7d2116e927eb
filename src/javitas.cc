/*
 * Marks answer files against the result of one run. The join is run once over the input, then each
 * answer is loaded, read against the final table's header and judged, and its findings are printed
 * at the level asked for. The whole judgement is kept beside what is shown, so the summaries and
 * the returned status do not depend on that level. An answer that cannot be loaded or read is
 * recorded and the next one is taken, while a refusal from any other step ends the whole check.
 */
#include "javitas.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "bemenet.h"
#include "csv.h"
#include "eredmeny.h"
#include "futas.h"
#include "hiba.h"
#include "konzol.h"
#include "magyarazat.h"
#include "platform.h"
#include "utf8.h"
#include "valasz.h"

namespace {

// An answer as checked: its file, and what it came to.
struct javitott {
  // Kept as given: the console shows it through `fajlnev`, while the CSV summary writes it
  // unchanged.
  std::string nev;
  // When false, `b` was never filled in, so this has to be asked before anything in `b`.
  bool olvashato_fajl = true;
  uzenet fajl_hibaja{};  // why the file cannot be read
  biralat b;             // everything found, whatever the level tells
};

// What the output says, in its language.
struct szavak {
  // Held by reference, so the kept run must outlive every `szavak` made from it.
  const lanc& l;
  nyelv ny;
};

std::string sz(const szavak& s, uzenet u) { return szovegge(u, s.ny); }

std::string fajlnev(const std::string& nev) { return megjelenitett(nev, false); }

std::string sor_ertekei(const szavak& s, const std::vector<std::string_view>& ertekek) {
  std::string lista;
  for (std::size_t i = 0; i < ertekek.size(); ++i) {
    // The separator is a worded message too, so it follows the output's language; no values give
    // an empty list.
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

// `fajta` picks the wording of each difference, so the same list serves a join's differences and
// an answer's. A near match adds its note straight after its own part, before the next "; ".
std::string reszek(const szavak& s, const std::vector<kulonbseg>& r, uzenet_fajta fajta) {
  std::string ki;
  for (const kulonbseg& e : r) {
    if (!ki.empty()) ki += "; ";
    ki += sz(s, {fajta, {szovegkent(e.irva), szovegkent(std::string(e.enyem)),
                         szovegkent(std::string(e.ove))}});
    if (e.fajta == kozel_fajta::egesz) ki += sz(s, {uzenet_fajta::kozel_egesz, {}});
    if (e.fajta == kozel_fajta::kisbetu) ki += sz(s, {uzenet_fajta::kozel_kisbetu, {}});
  }
  return ki;
}

// A finding: its first line, then the lines that tell it.
std::vector<std::string> lelet_sorai(const szavak& s, const lelet& f) {
  std::vector<std::string> ki;
  switch (f.fajta) {
    case lelet_fajta::hianyzo_oszlop:
      ki.push_back(sz(s, {uzenet_fajta::lelet_hianyzo_oszlop, {szovegkent(f.attributum)}}));
      break;
    case lelet_fajta::folosleges_oszlop:
      ki.push_back(sz(s, {uzenet_fajta::lelet_folosleges_oszlop, {szovegkent(f.attributum)}}));
      break;
    case lelet_fajta::ketszeres_oszlop:
      ki.push_back(sz(s, {uzenet_fajta::lelet_ketszeres_oszlop, {szovegkent(f.attributum)}}));
      break;
    case lelet_fajta::ismeretlen_oszlop: {
      ki.push_back(sz(s, {uzenet_fajta::lelet_ismeretlen_oszlop, {szovegkent(f.attributum)}}));
      if (!f.tipusok.empty()) {
        std::string tipusok;
        for (const std::string& t : f.tipusok)
          tipusok += (tipusok.empty() ? "" : sz(s, {uzenet_fajta::lista_elvalaszto, {}})) + t;
        // The attribute is a name and a type with a space between, and only the name goes into
        // this line: "kor int" gives "kor". Without a space `find` returns npos and `substr` keeps
        // the whole text.
        const std::string nev = f.attributum.substr(0, f.attributum.find(' '));
        ki.push_back(sz(s, {uzenet_fajta::lelet_mas_tipus, {szovegkent(nev), szovegkent(tipusok)}}));
      }
      break;
    }
    case lelet_fajta::hianyzo_sor:
      // A missing row that comes without values gets the wording that tells only its count in the
      // result; the input rows it comes from are told in both cases.
      if (f.ertekek.empty())
        ki.push_back(sz(s, {uzenet_fajta::lelet_hianyzo_sor_rejtett, {szamkent(f.eredmenyben)}}));
      else
        ki.push_back(sz(s, {uzenet_fajta::lelet_hianyzo_sor,
                            {szovegkent(sor_ertekei(s, f.ertekek)), szamkent(f.eredmenyben)}}));
      ki.push_back(sz(s, {uzenet_fajta::lelet_forrasai, {szovegkent(bemeneti_sorok(s, f.forrasai))}}));
      break;
    case lelet_fajta::folosleges_sor:
      ki.push_back(sz(s, {uzenet_fajta::lelet_folosleges_sor,
                          {szovegkent(sor_ertekei(s, f.ertekek)), szamkent(f.valasz_sorszama)}}));
      for (const auto& [attributum, v] : f.sehol)
        ki.push_back(sz(s, {uzenet_fajta::lelet_sehol,
                            {szovegkent(attributum), szovegkent(std::string(v))}}));
      if (!f.legkozelebbi.empty())
        ki.push_back(sz(s, {uzenet_fajta::lelet_legkozelebbi,
                            {szovegkent(bemeneti_sorok(s, f.legkozelebbi))}}));
      // The same `reszek` are read in two ways: with a join number they are that join's
      // differences, and with 0 they are the answer's differences from another row, told only if
      // there are some.
      if (f.ejto_join != 0)
        ki.push_back(sz(s, {uzenet_fajta::lelet_ejto_join,
                            {szamkent(f.ejto_join),
                             szovegkent(reszek(s, f.reszek, uzenet_fajta::resz_join))}}));
      else if (!f.reszek.empty())
        ki.push_back(sz(s, {uzenet_fajta::lelet_mas_sor,
                            {szovegkent(reszek(s, f.reszek, uzenet_fajta::resz_valasz))}}));
      break;
    case lelet_fajta::darabszam:
      ki.push_back(sz(s, {uzenet_fajta::lelet_darabszam,
                          {szovegkent(sor_ertekei(s, f.ertekek)), szamkent(f.valaszban),
                           szamkent(f.eredmenyben)}}));
      break;
  }
  return ki;
}

// Why an answer cannot be read.
uzenet olvashatatlan_oka(const valasz& v, nyelv ny) {
  // `ertekszam` leaves the switch for the message with the found and the expected count. `nincs`
  // would get that message too, so this may be asked only of an answer whose reading failed.
  switch (v.hiba) {
    case valasz_hiba::elutasitva:
      return {uzenet_fajta::valasz_elutasitva, {szovegkent(szovegge(v.elutasitas.mit, ny))}};
    case valasz_hiba::ures_attributum:
      return {uzenet_fajta::valasz_ures_attributum, {}};
    case valasz_hiba::masik_fejlec:
      return {uzenet_fajta::valasz_masik_fejlec, {}};
    case valasz_hiba::terkoz:
      return {uzenet_fajta::valasz_terkoz, {}};
    case valasz_hiba::ertekszam:
    case valasz_hiba::nincs:
      break;
  }
  return {uzenet_fajta::valasz_ertekszam,
          {szamkent(static_cast<long long>(v.ertekszam)), szamkent(static_cast<long long>(v.vart))}};
}

// Checks one answer file and writes its verdict and findings.
javitott javit(magyarazo& m, const fejlec& eredmeny, const std::string& nev,
               const javitas_beallitas& b, const szavak& s) {
  javitott j;
  j.nev = nev;
  std::string_view szoveg;
  try {
    // Only the loading is guarded: its refusal becomes this answer's own verdict, and the caller
    // goes on with the next file.
    szoveg = valaszfajlt_tolt(nev);
  } catch (const hiba& h) {
    j.olvashato_fajl = false;
    j.fajl_hibaja = h.mit;
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_fajl_olvashatatlan,
                                 {szovegkent(fajlnev(nev)), szovegkent(sz(s, h.mit))}}));
    return j;
  }
  valasz v;
  valaszt_olvas(v, nev, szoveg, eredmeny);
  // Judged even when the reading failed, because the error and line number are taken from `j.b`
  // here and again in the summaries.
  j.b = valaszt_biral(m, v);
  if (j.b.hiba != valasz_hiba::nincs) {
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_olvashatatlan,
                                 {szovegkent(fajlnev(nev)), szamkent(j.b.sorszam),
                                  szovegkent(sz(s, olvashatatlan_oka(v, s.ny)))}}));
    return j;
  }
  // The verdict, the count and the findings printed below all come from this cut to the level, and
  // the summaries read `j.b` instead. At the level `itelet` a wrong answer gets a line without a
  // count.
  const biralat latszik = szinten(j.b, b.szint);
  if (latszik.helyes)
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_helyes, {szovegkent(fajlnev(nev))}}));
  else if (latszik.szint == tipp_szint::itelet)
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_hibas_itelet, {szovegkent(fajlnev(nev))}}));
  else
    szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_hibas,
                                 {szovegkent(fajlnev(nev)), szamkent(latszik.elteresek)}}));
  for (const lelet& f : latszik.leletek) {
    const std::vector<std::string> sorok = lelet_sorai(s, f);
    for (std::size_t i = 0; i < sorok.size(); ++i)
      szovegsort_ir(konzol, (i == 0 ? "  " : "    ") + sorok[i]);
  }
  return j;
}

// The order matters: `b.helyes` means something only once the file was loaded and its text could
// be read as an answer.
bool helyes(const javitott& j) { return j.olvashato_fajl && j.b.hiba == valasz_hiba::nincs && j.b.helyes; }

void osszesitest_ir(const std::vector<javitott>& jk, const szavak& s) {
  sorvege(konzol);
  szovegsort_ir(konzol, sz(s, {uzenet_fajta::osszesites, {}}));
  int jo = 0;
  for (const javitott& j : jk) {
    const uzenet_ertek nev = szovegkent(fajlnev(j.nev));
    // Adds 1 for a right answer and 0 for a wrong or unreadable one, so three files with one right
    // and one unreadable end as 3 and 1.
    jo += helyes(j);
    if (!j.olvashato_fajl)
      szovegsort_ir(konzol, sz(s, {uzenet_fajta::osszesites_fajl_olvashatatlan, {nev}}));
    else if (j.b.hiba != valasz_hiba::nincs)
      szovegsort_ir(konzol, sz(s, {uzenet_fajta::osszesites_olvashatatlan, {nev, szamkent(j.b.sorszam)}}));
    else if (j.b.helyes)
      szovegsort_ir(konzol, sz(s, {uzenet_fajta::javitas_helyes, {nev}}));
    else
      szovegsort_ir(konzol, sz(s, {uzenet_fajta::osszesites_hibas,
                                   {nev, szamkent(j.b.hianyzo), szamkent(j.b.folosleges),
                                    szamkent(j.b.darabszam), szamkent(j.b.oszlop)}}));
  }
  szovegsort_ir(konzol, sz(s, {uzenet_fajta::osszesites_vege,
                               {szamkent(static_cast<long long>(jk.size())), szamkent(jo)}}));
}

// The summary as CSV: the file names as given, the verdicts and the counts
// as data, the same in either language; after a byte-order mark, as --csv
// writes one, where the names are UTF-8, so that a spreadsheet shows their
// letters.
void csv_osszesitest_ir(const std::vector<javitott>& jk, const javitas_beallitas& b) {
  eredmenyfajl f;
  megnyit(f, b.be_nev, b.osszesites);
  // The mark has to be the first bytes of the file, before the header row. A single name that is
  // not UTF-8 leaves it out for the whole file, since the names share one encoding there.
  if (std::all_of(jk.begin(), jk.end(), [](const javitott& j) { return utf8_e(j.nev); })) ir(f.ki, kUtf8Bom);
  const auto sor = [&](const std::vector<std::string>& mezok) {
    for (std::size_t i = 0; i < mezok.size(); ++i) {
      if (i > 0) ir(f.ki, ",");
      mezot_ir(f.ki, mezok[i], false);
    }
    ir(f.ki, kCrLf);
  };
  sor({"valasz", "itelet", "hianyzo", "folosleges", "darabszam", "oszlop"});
  for (const javitott& j : jk) {
    if (!j.olvashato_fajl || j.b.hiba != valasz_hiba::nincs) {
      // Empty counts set an answer that was not judged apart from one with 0 differences, and they
      // keep the row at the header's six fields.
      sor({j.nev, "olvashatatlan", "", "", "", ""});
      continue;
    }
    sor({j.nev, j.b.helyes ? "helyes" : "hibas", std::to_string(j.b.hianyzo),
         std::to_string(j.b.folosleges), std::to_string(j.b.darabszam), std::to_string(j.b.oszlop)});
  }
  // Comes after the last row, since closing is the step that lets the new file take the place of
  // an old one.
  lezar(f);
}

}  // namespace

int valaszokat_javit(const javitas_beallitas& b) {
  if (b.valaszok.empty()) elutasit(kHibasInput, "", 0, {uzenet_fajta::nincs_valaszfajl, {}});
  // The summary may replace no file it reads.
  if (!b.osszesites.empty()) {
    // Compared with the input and with every answer before the run starts, so that a clash is
    // refused before anything is printed or written.
    bool olvasott = azonos_fajl(b.be_nev, b.osszesites);
    for (const std::string& v : b.valaszok) olvasott = olvasott || azonos_fajl(v, b.osszesites);
    if (olvasott) elutasit(kHibasOutput, b.osszesites, 0, {uzenet_fajta::osszesites_azonos, {}});
  }
  // Declared before the values built from it, so it is destroyed after them; `s` reads it by
  // reference until the last line is written.
  lanc l;
  futas_beallitas fb{b.be_nev, ""};
  fb.ny = b.ny;
  fb.csak_tablak = true;
  fb.megtart = &l;
  futtat(fb, fajlt_betolt(b.be_nev));

  magyarazo m = magyarazo_kezd(l);
  // Taken once from the final table: every answer's columns are read against this same header.
  const fejlec eredmeny = tabla_fejlece(vegso(l));
  const szavak s{l, b.ny};
  std::vector<javitott> jk;
  for (const std::string& nev : b.valaszok) jk.push_back(javit(m, eredmeny, nev, b, s));
  // A single answer has had its verdict printed already, so the console summary is only for two or
  // more; the CSV is written even for one.
  if (jk.size() > 1) osszesitest_ir(jk, s);
  if (!b.osszesites.empty()) csv_osszesitest_ir(jk, b);
  bool mind_helyes = true;
  // One wrong or unreadable answer is enough for status 1: two right answers and one that cannot
  // be loaded give 1, three right ones give 0.
  for (const javitott& j : jk) mind_helyes = mind_helyes && helyes(j);
  return mind_helyes ? 0 : 1;
}
