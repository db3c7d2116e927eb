#include "futas.h"

#include <thread>

#include "bemenet.h"
#include "eredmeny.h"
#include "hiba.h"
#include "join.h"
#include "konzol.h"
#include "nyomtato.h"
#include "olvaso.h"
#include "platform.h"

namespace {

void lepest_jelez(const futas_beallitas& b, std::string_view cim, const tabla& t,
                  const tabla* bal = nullptr, const tabla* jobb = nullptr, bool vegso = false) {
  if (b.lepes_figyelo != nullptr) b.lepes_figyelo(b.adat, lepes{cim, &t, bal, jobb, vegso});
}

}  // namespace

bool szal_erdemes() { return !soronkent(konzol) && std::thread::hardware_concurrency() > 1; }

int relaciokat_betolt(const std::string& nev, std::string_view szoveg, figyelmeztetesek& f,
                      std::array<std::string, kMaxNev + 1>& nevek, std::vector<tabla>& tablak,
                      const std::function<void(int)>& betoltve, bool minden_eredmeny) {
  NJ_ELLENORIZ(utana_nullak(szoveg));
  olvasast_kezd(nev, szoveg, f);
  const int n = nevbeolvas(nevek);
  betoltve(0);
  // Room for every table at once: the printer holds on to their places.
  tablak.assign(static_cast<std::size_t>(n + (minden_eredmeny ? std::max(2, n - 1) : 2)), tabla{});
  elofeltolt();
  for (int j = 1; j <= n; ++j) {
    feltolt(tablak[j - 1]);
    betoltve(j);
  }
  return n;
}

namespace {

void futtat_figyelve(const futas_beallitas& b, std::string_view szoveg, figyelmeztetesek& figyelmeztetesei) {
  std::array<std::string, kMaxNev + 1> nevek;
  std::vector<tabla> tablak;  // relations 1 to n, then the two result tables
  nyomtato ny(b.szalon);      // prints them, and is done before they go
  auto mutat = [&](darab d) {
    if (!b.csak_tablak) nyomtat(ny, std::move(d));
  };
  const bool megtart = b.megtart != nullptr;
  const int n = relaciokat_betolt(b.be_nev, szoveg, figyelmeztetesei, nevek, tablak, [&](int j) {
    if (j == 0) {
      std::string join_sor = "J O I N : \n";
      for (const std::string& nev : nevek)
        if (!nev.empty()) join_sor += nev + ", ";
      mutat({join_sor + "\n\n\n", nullptr, ""});
      return;
    }
    const std::string cim = std::to_string(j) + ". MATRIX : ";
    lepest_jelez(b, cim, tablak[j - 1]);
    mutat({cim + "\n", &tablak[j - 1], "\n\n"});
  }, megtart);

  // Join from left to right; the two result tables take turns as target, or
  // each join has its own where the tables are kept.
  constexpr std::string_view kReszeredmeny = "PILLANATNYI RESULT-TABLA :";
  const tabla* vegso = &tablak[0];
  for (int j = 2; j <= n; ++j) {
    tabla& cel = megtart              ? tablak[n + j - 2]
                 : vegso == &tablak[n] ? tablak[n + 1]
                                       : tablak[n];
    var(ny, cel);
    urit(cel);
    try {
      join(*vegso, tablak[j - 1], cel, figyelmeztetesei);
    } catch (hiba& h) {
      h.join = j - 1;
      // The joins before the refused one can still be asked about.
      if (megtart) *b.megtart = {std::move(tablak), n, szoveg};
      throw;
    }

    lepest_jelez(b, kReszeredmeny, cel, vegso, &tablak[j - 1]);
    mutat({std::string(kReszeredmeny) + "\n", &cel, "\n\n"});
    vegso = &cel;
  }

  // The input is read and joined: its warnings, in the order of its lines.
  figyelmeztetesek_kiir(figyelmeztetesei, szoveg);

  // Write the output file and show the final table.
  constexpr std::string_view kVegso = "-----------------JOIN EREDMENYTABLA------------------";
  lepest_jelez(b, kVegso, *vegso, nullptr, nullptr, true);
  // Moving the pool keeps the tables where they are, for the printer too.
  if (megtart) *b.megtart = {std::move(tablak), n, szoveg};

  if (b.csak_tablak) return;

  if (b.memoriaba != nullptr) {
    ir(*b.memoriaba, szoveg);
    sorvege(*b.memoriaba);
    nyomtat(ny, {std::string(kVegso) + "\n", vegso, "\n"});
    eredmenyblokk(*b.memoriaba, *vegso);
  } else {
    eredmenyfajl fajl;
    masol(fajl, b.be_nev, b.ki_nev, szoveg);
    nyomtat(ny, {std::string(kVegso) + "\n", vegso, "\n"});
    eredmenyt_ir(fajl, *vegso);
    // The new file replaces the old one only after the report has shown the
    // final table, as when the report comes first: a run stopped while the
    // report is still printing leaves the old file.
    leallit(ny);
    lezar(fajl);
  }
  nyomtat(ny, {"Program vege, az eredmeny a(z) " + megjelenitett(b.ki_nev, false) +
                   " fajlban keletkezett.\n\n",
               nullptr, ""});
}

}  // namespace

void futtat(const futas_beallitas& b, std::string_view szoveg) {
  konzol_kodolasa(szoveg);
  // The names it shows are in the console's code page, which the text set.
  figyelmeztetesek figyelmeztetesei =
      figyelmeztetesek_kezd(b.be_nev, b.ny, b.figyelmeztetesek_ide);
  try {
    futtat_figyelve(b, szoveg, figyelmeztetesei);
  } catch (...) {
    // Refused: the warnings found before the refusal come first.
    figyelmeztetesek_kiir(figyelmeztetesei, szoveg);
    throw;
  }
}
