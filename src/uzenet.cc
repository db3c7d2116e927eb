#include "uzenet.h"

#include <string>
#include <utility>

namespace {

void ertekbe(std::string& ki, const uzenet_ertek& e, nyelv ny) {
  if (e.uzenetek.empty()) {
    ki += e.szoveg;
    return;
  }
  for (std::size_t i = 0; i < e.uzenetek.size(); ++i) {
    if (i > 0) ki += szovegge({uzenet_fajta::lista_elvalaszto, {}}, ny);
    ki += szovegge(e.uzenetek[i], ny);
  }
}

}  // namespace

bool nyelv_neve(std::string_view nev, nyelv& ny) {
  if (nev == "hu") ny = nyelv::magyar;
  else if (nev == "en") ny = nyelv::angol;
  else return false;
  return true;
}

uzenet_ertek szovegkent(std::string s) { return {std::move(s), {}}; }
uzenet_ertek szamkent(long long n) { return szovegkent(std::to_string(n)); }
uzenet_ertek uzenetkent(uzenet u) { return {{}, {std::move(u)}}; }
uzenet_ertek listakent(std::vector<uzenet> elemek) { return {{}, std::move(elemek)}; }

std::string szovegge(const uzenet& u, nyelv ny) {
  const std::string_view sablon =
      kUzenetSablonok[static_cast<int>(u.fajta)][ny == nyelv::magyar ? 0 : 1];
  std::string ki;
  // {N}: value N; anything else as it stands.
  for (std::size_t i = 0; i < sablon.size(); ++i) {
    const std::size_t vege = sablon.find('}', i);
    if (sablon[i] == '{' && vege != std::string_view::npos && vege > i + 1) {
      std::size_t n = 0;
      bool szam = true;
      for (std::size_t j = i + 1; j < vege; ++j) {
        szam = szam && sablon[j] >= '0' && sablon[j] <= '9';
        n = 10 * n + static_cast<std::size_t>(sablon[j] - '0');
      }
      if (szam && n < u.ertekek.size()) {
        ertekbe(ki, u.ertekek[n], ny);
        i = vege;
        continue;
      }
    }
    ki.push_back(sablon[i]);
  }
  return ki;
}

std::string_view uzenet_neve(uzenet_fajta f) { return kUzenetNevek[static_cast<int>(f)]; }
