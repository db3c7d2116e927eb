#include "figyelmeztetes.h"

#include <cstdio>
#include <utility>

#include "platform.h"

namespace {

void hibakimenetre(int, const std::string& szovegsor) {
  folyamba_ir(stderr, szovegsor.data(), szovegsor.size());
}

// The input the lines name, as standard error shows it, and whether the
// warnings are closed.
std::string bemenet_nev;
bool lezarva = false;

}  // namespace

void (*figyelmeztetes_kiiro)(int sorszam, const std::string& szovegsor) = hibakimenetre;

void figyelmeztetesek_kezd(std::string nev) {
  bemenet_nev = megjelenitett(nev, true);
  lezarva = false;
}

void figyelmeztetesek_lezar() { lezarva = true; }

void figyelmeztet(int sorszam, std::string_view szoveg) {
  if (lezarva) return;
  figyelmeztetes_kiiro(sorszam, "natjoin: " + bemenet_nev + ":" + std::to_string(sorszam) +
                                    ": figyelmeztetes: " + std::string(szoveg) + "\n");
}

void osszegez(const szamlalo& sz, std::string_view mi) {
  if (sz.db <= 3 || lezarva) return;
  figyelmeztetes_kiiro(0, "natjoin: " + bemenet_nev + ": figyelmeztetes: " + std::string(mi) +
                              " es meg " + std::to_string(sz.db - 3) + " hasonlo sor\n");
}
