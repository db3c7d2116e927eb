#include "futas.h"

#include "bemenet.h"
#include "hiba.h"
#include "join.h"
#include "konzol.h"
#include "olvaso.h"

int relaciokat_betolt(const std::string& nev, std::string_view szoveg, figyelmeztetesek& f,
                      std::array<std::string, kMaxNev + 1>& nevek, std::vector<tabla>& tablak,
                      const std::function<void(int)>& betoltve, bool minden_eredmeny) {
  NJ_ELLENORIZ(utana_nullak(szoveg));
  olvasast_kezd(nev, szoveg, f);
  const int n = nevbeolvas(nevek);
  betoltve(0);
  // Room for every table at once: the watchers hold on to their places.
  tablak.assign(static_cast<std::size_t>(n + (minden_eredmeny ? std::max(2, n - 1) : 2)), tabla{});
  elofeltolt();
  for (int j = 1; j <= n; ++j) {
    feltolt(tablak[j - 1]);
    betoltve(j);
  }
  return n;
}

void lanc_megtarto::vege(std::vector<tabla>& tablak, int n, std::string_view szoveg, bool) {
  // Moving the pool keeps the tables where they are.
  l = {std::move(tablak), n, szoveg};
}

namespace {

using figyelo_lista = std::initializer_list<futas_figyelo*>;

// The titles of the report's tables.
std::string relacio_cime(int j) { return std::to_string(j) + ". MATRIX : "; }
constexpr std::string_view kReszeredmeny = "PILLANATNYI RESULT-TABLA :";
constexpr std::string_view kVegso = "-----------------JOIN EREDMENYTABLA------------------";

void lepest_jelez(figyelo_lista figyelok, std::string_view cim, const tabla& t, const tabla* bal = nullptr,
                  const tabla* jobb = nullptr, bool vegso = false) {
  const lepes l{cim, &t, bal, jobb, vegso};
  for (futas_figyelo* f : figyelok) f->lepest_lat(l);
}

// The run up to its end; `tablak` and `n` are the caller's, so that the
// watchers see the pool once the run is through or refused.
void futtat_figyelve(const futas_beallitas& b, std::string_view szoveg, figyelo_lista figyelok,
                     figyelmeztetesek& figyelmeztetesei, std::vector<tabla>& tablak, int& n) {
  std::array<std::string, kMaxNev + 1> nevek;
  bool minden_eredmeny = false;
  for (const futas_figyelo* f : figyelok) minden_eredmeny = minden_eredmeny || f->minden_eredmenyt_ker();
  n = relaciokat_betolt(b.be_nev, szoveg, figyelmeztetesei, nevek, tablak, [&](int j) {
    if (j == 0) {
      for (futas_figyelo* f : figyelok) f->nevek_beolvasva(nevek);
      return;
    }
    lepest_jelez(figyelok, relacio_cime(j), tablak[j - 1]);
  }, minden_eredmeny);

  // Join from left to right; the two result tables take turns as target, or
  // each join has its own where every result is wanted.
  const tabla* vegso = &tablak[0];
  for (int j = 2; j <= n; ++j) {
    tabla& cel = minden_eredmeny       ? tablak[n + j - 2]
                 : vegso == &tablak[n] ? tablak[n + 1]
                                       : tablak[n];
    for (futas_figyelo* f : figyelok) f->ujrairas_elott(cel);
    urit(cel);
    try {
      join(*vegso, tablak[j - 1], cel, figyelmeztetesei);
    } catch (hiba& h) {
      h.join = j - 1;
      throw;
    }
    lepest_jelez(figyelok, kReszeredmeny, cel, vegso, &tablak[j - 1]);
    vegso = &cel;
  }

  // The input is read and joined: its warnings, in the order of its lines.
  figyelmeztetesek_kiir(figyelmeztetesei, szoveg);
  lepest_jelez(figyelok, kVegso, *vegso, nullptr, nullptr, true);
}

}  // namespace

void lancot_bemutat(const lanc& l, figyelo_lista figyelok) {
  for (int j = 1; j <= l.n; ++j) lepest_jelez(figyelok, relacio_cime(j), relacio(l, j));
  for (int k = 1; k < l.n; ++k)
    lepest_jelez(figyelok, kReszeredmeny, eredmeny(l, k), k == 1 ? &relacio(l, 1) : &eredmeny(l, k - 1),
                 &relacio(l, k + 1));
  lepest_jelez(figyelok, kVegso, vegso(l), nullptr, nullptr, true);
}

void futtat(const futas_beallitas& b, std::string_view szoveg, figyelo_lista figyelok) {
  konzol_kodolasa(szoveg);
  // The names the warnings show are in the console's code page, which the
  // text set.
  figyelmeztetesek figyelmeztetesei = figyelmeztetesek_kezd(b.be_nev, b.ny, b.figyelmeztetesek_ide);
  std::vector<tabla> tablak;  // relations 1 to n, then the result tables
  int n = 0;
  try {
    futtat_figyelve(b, szoveg, figyelok, figyelmeztetesei, tablak, n);
  } catch (...) {
    // Refused: the watchers are done with the tables up to it, then the
    // warnings found before the refusal come.
    for (futas_figyelo* f : figyelok) f->vege(tablak, n, szoveg, true);
    figyelmeztetesek_kiir(figyelmeztetesei, szoveg);
    throw;
  }
  for (futas_figyelo* f : figyelok) f->vege(tablak, n, szoveg, false);
}
