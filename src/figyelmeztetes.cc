#include "figyelmeztetes.h"

#include <cstdio>

#include "platform.h"

namespace {

void hibakimenetre(int, const std::string& sor) {
  const std::string kiirt = megjelenitett(sor, true);
  std::fwrite(kiirt.data(), 1, kiirt.size(), stderr);
}

}  // namespace

void (*figyelmeztetes_kiiro)(int sorszam, const std::string& sor) = hibakimenetre;
bool tobbi_elhallgatva = false;

void figyelmeztet(const std::string& fajl, int sor, std::string_view szoveg) {
  if (tobbi_elhallgatva) return;
  figyelmeztetes_kiiro(sor, "natjoin: " + fajl + ":" + std::to_string(sor) +
                                ": figyelmeztetes: " + std::string(szoveg) + "\n");
}

void osszegez(const std::string& fajl, const szamlalo& sz, std::string_view mi) {
  if (sz.db <= 3 || tobbi_elhallgatva) return;
  figyelmeztetes_kiiro(0, "natjoin: " + fajl + ": figyelmeztetes: " + std::string(mi) + " es meg " +
                              std::to_string(sz.db - 3) + " hasonlo sor\n");
}
