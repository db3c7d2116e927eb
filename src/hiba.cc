#include "hiba.h"

#include <utility>

void elutasit(int kod, std::string fajl, int sorszam, std::string uzenet) {
  throw hiba{kod, std::move(fajl), sorszam, std::move(uzenet)};
}
