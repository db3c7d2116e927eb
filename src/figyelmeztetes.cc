#include "figyelmeztetes.h"

#include <cstdio>
#include <utility>

#include "platform.h"

namespace {

void kiir(const figyelmeztetesek& f, int sorszam, const uzenet& mit) {
  std::string szovegsor = "natjoin: " + f.bemenet_nev;
  if (sorszam > 0) szovegsor += ":" + std::to_string(sorszam);
  szovegsor += ": " + szovegge({uzenet_fajta::figyelmeztetes, {}}, f.ny) + ": " +
               szovegge(mit, f.ny) + "\n";
  if (f.kiiro)
    f.kiiro(sorszam, mit, szovegsor);
  else
    folyamba_ir(stderr, szovegsor.data(), szovegsor.size());
}

}  // namespace

figyelmeztetesek figyelmeztetesek_kezd(const std::string& bemenet_nev, nyelv ny,
                                       figyelmeztetes_kiiro kiiro) {
  return {megjelenitett(bemenet_nev, true), ny, false, std::move(kiiro)};
}

void figyelmeztet(figyelmeztetesek& f, int sorszam, uzenet mit) {
  if (!f.lezarva) kiir(f, sorszam, mit);
}

void osszegez(figyelmeztetesek& f, const szamlalo& sz, uzenet mit) {
  if (sz.db <= 3 || f.lezarva) return;
  mit.ertekek.push_back(szamkent(sz.db - 3));
  kiir(f, 0, mit);
}
