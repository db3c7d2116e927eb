#include "figyelmeztetes.h"

#include <cstdio>
#include <utility>

#include "platform.h"

namespace {

void kiir(const figyelmeztetesek& f, int sorszam, const std::string& szovegsor) {
  if (f.kiiro)
    f.kiiro(sorszam, szovegsor);
  else
    folyamba_ir(stderr, szovegsor.data(), szovegsor.size());
}

}  // namespace

figyelmeztetesek figyelmeztetesek_kezd(
    const std::string& bemenet_nev,
    std::function<void(int sorszam, const std::string& szovegsor)> kiiro) {
  return {megjelenitett(bemenet_nev, true), false, std::move(kiiro)};
}

void figyelmeztet(figyelmeztetesek& f, int sorszam, std::string_view szoveg) {
  if (f.lezarva) return;
  kiir(f, sorszam,
       "natjoin: " + f.bemenet_nev + ":" + std::to_string(sorszam) +
           ": figyelmeztetes: " + std::string(szoveg) + "\n");
}

void osszegez(figyelmeztetesek& f, const szamlalo& sz, std::string_view mi) {
  if (sz.db <= 3 || f.lezarva) return;
  kiir(f, 0,
       "natjoin: " + f.bemenet_nev + ": figyelmeztetes: " + std::string(mi) + " es meg " +
           std::to_string(sz.db - 3) + " hasonlo sor\n");
}
