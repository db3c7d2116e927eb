#include "figyelmeztetes.h"

#include <cstdio>

#include "olvaso.h"
#include "platform.h"

namespace {

void hibakimenetre(int, const std::string& szovegsor) {
  folyamba_ir(stderr, szovegsor.data(), szovegsor.size());
}

}  // namespace

void (*figyelmeztetes_kiiro)(int sorszam, const std::string& szovegsor) = hibakimenetre;

void figyelmeztet(int sorszam, std::string_view szoveg) {
  if (figyelmeztetesek_lezarva()) return;
  figyelmeztetes_kiiro(sorszam, "natjoin: " + megjelenitett(bemenet_neve(), true) + ":" +
                                    std::to_string(sorszam) +
                                    ": figyelmeztetes: " + std::string(szoveg) + "\n");
}

void osszegez(const szamlalo& sz, std::string_view mi) {
  if (sz.db <= 3 || figyelmeztetesek_lezarva()) return;
  figyelmeztetes_kiiro(0, "natjoin: " + megjelenitett(bemenet_neve(), true) +
                              ": figyelmeztetes: " + std::string(mi) + " es meg " +
                              std::to_string(sz.db - 3) + " hasonlo sor\n");
}
