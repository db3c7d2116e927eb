/*
 * Throws a refusal and later words it as one line, where the input's file name is filled in if the
 * refusal carries none.
 */
#include "hiba.h"

#include <utility>

#include "platform.h"

void elutasit(int kod, std::string fajl, int sorszam, uzenet mit) {
  throw hiba{kod, std::move(fajl), sorszam, std::move(mit)};
}

std::string hiba_fajlja(const hiba& h, const std::string& be_nev) {
  return h.fajl.empty() && h.kod == kHibasInput ? be_nev : h.fajl;
}

std::string hibasor(hiba h, const std::string& be_nev, nyelv ny) {
  // Works on a copy, so the caller's refusal keeps its own file.
  h.fajl = hiba_fajlja(h, be_nev);
  std::string szovegsor = "natjoin: ";
  if (!h.fajl.empty())
    szovegsor += h.fajl + (h.sorszam > 0 ? ":" + std::to_string(h.sorszam) : "") + ": ";
  return megjelenitett(szovegsor + szovegge(h.mit, ny), true) + "\n";
}
