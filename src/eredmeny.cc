/*
 * Copies the input into a new output file, appends the result relation and completes the
 * replacement. `megnyit` must come first, since it ties `f.ki` to the stream of `f.fajl`; `lezar`
 * comes last. Failures end in `kimenet_hibas`, which does not return, and failed writes pass
 * through `irasi_hiba`, which discards the new file first.
 */
#include "eredmeny.h"

#include <cstring>

#include "hiba.h"
#include "tablairo.h"

namespace {

// Refuses the output file `f`, saying what the system reported (`ok`).
[[noreturn]] void kimenet_hibas(const eredmenyfajl& f, uzenet_fajta mi, const std::string& ok) {
  uzenet_ertek okkal;
  if (!ok.empty()) okkal = uzenetkent({uzenet_fajta::ok, {szovegkent(ok)}});
  elutasit(kHibasOutput, f.nev, 0, {mi, {std::move(okkal)}});
}

// Refuses after a failed write or close, removing the new file.
[[noreturn]] void irasi_hiba(eredmenyfajl& f, const std::string& ok) {
  const bool kozvetlen = kozvetlenul_irt(f.fajl);
  csere_elvet(f.fajl);
  kimenet_hibas(f, kozvetlen ? uzenet_fajta::iras_hianyos : uzenet_fajta::iras_megmaradt, ok);
}

}  // namespace

void megnyit(eredmenyfajl& f, const std::string& be_nev, const std::string& ki_nev) {
  f.nev = ki_nev;
  if (ki_nev.empty()) elutasit(kHibasOutput, "", 0, {uzenet_fajta::nincs_outputfajl, {}});
  if (azonos_fajl(be_nev, ki_nev)) kimenet_hibas(f, uzenet_fajta::output_azonos, "");

  // What each `csere_hiba` says, in the order of its values.
  constexpr uzenet_fajta kOkok[] = {
      uzenet_fajta::output_nem_nyithato,  // (nincs: not asked)
      uzenet_fajta::output_nem_nyithato,
      uzenet_fajta::output_nem_irhato,
      uzenet_fajta::output_foglalt,
      uzenet_fajta::output_nem_hozhato_letre,
  };
  std::string ok;
  const csere_hiba h = csere_nyit(f.fajl, ki_nev, ok);
  // The enum value is the index, so a new `csere_hiba` needs its entry at the same place in
  // `kOkok`.
  if (h != csere_hiba::nincs) kimenet_hibas(f, kOkok[static_cast<int>(h)], ok);
  kimenet_cel(f.ki, csere_folyama(f.fajl), false);
}

eredmenyfajl::~eredmenyfajl() { csere_elvet(fajl); }

void masol(eredmenyfajl& f, const std::string& be_nev, const std::string& ki_nev,
           std::string_view szoveg) {
  megnyit(f, be_nev, ki_nev);
  ir(f.ki, szoveg);
  sorvege(f.ki);
  // Sees only errors already met; text still waiting in `f.ki` can fail later, at a `kiurit`.
  if (hibakod(f.ki) != 0) irasi_hiba(f, std::strerror(hibakod(f.ki)));
}

void eredmenyblokk(kimenet& ki, const tabla& t) {
  sorvege(ki);
  ir(ki, "result(");
  for (int k = 0; k < t.oszlop; ++k) {
    if (k > 0) ir(ki, ", ");
    ir(ki, ujratagol(ertek(t, 0, k)));
  }
  ir(ki, ")");
  sorvege(ki);
  adatsorokat_vesszovel(ki, t);
}

void ment(eredmenyfajl& f, const tabla& t) {
  eredmenyt_ir(f, t);
  lezar(f);
}

void eredmenyt_ir(eredmenyfajl& f, const tabla& t) {
  kimenet& ki = f.ki;
  eredmenyblokk(ki, t);
  if (!kiurit(ki)) irasi_hiba(f, std::strerror(hibakod(ki)));
}

void lezar(eredmenyfajl& f) {
  if (!kiurit(f.ki)) irasi_hiba(f, std::strerror(hibakod(f.ki)));
  // Detached before `csere_befejez`, so that nothing written to `f.ki` later reaches the finished
  // file's stream.
  kimenet_cel(f.ki, nullptr, false);
  bool foglalt = false;
  const std::string ok = csere_befejez(f.fajl, foglalt);
  if (foglalt) kimenet_hibas(f, uzenet_fajta::output_foglalt_megmaradt, ok);
  if (!ok.empty()) irasi_hiba(f, ok);
}

std::string ujratagol(std::string_view nev) {
  const std::size_t L = nev.size();
  std::size_t hely = std::string_view::npos;  // where the blank goes
  // "idint" has L = 5, so the blank goes at 2: "id int". A bare "int" gets a leading blank.
  if (L >= 3 && nev.substr(L - 3) == "int") {
    hely = L - 3;
  } else if (L >= 2 && nev.back() != 't') {
    // "nevc20" is split at 3 into "nev c20". A name whose only c comes first stays whole, as does
    // one ending in t, such as "pact".
    const std::size_t c = nev.rfind('c');
    if (c != std::string_view::npos && c >= 1) hely = c;
  }
  if (hely == std::string_view::npos) return std::string(nev);
  std::string ki(nev.substr(0, hely));
  ki += ' ';
  ki += nev.substr(hely);
  return ki;
}
