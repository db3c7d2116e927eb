#include "bemenet.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "bajtkereso.h"
#include "ellenorzes.h"
#include "hiba.h"
#include "platform.h"


namespace {

// Room for `hely` bytes of text and the zero bytes after them.
char* szovegnek(std::size_t hely) { return static_cast<char*>(terulet_foglal(hely + kSzovegUtan)); }

std::string_view lezart(char* szoveg, std::size_t hossz) {
  std::memset(szoveg + hossz, 0, kSzovegUtan);
  return {szoveg, hossz};
}

// What a refusal of a file calls it: the input file or an answer file.
struct fajl_szavai {
  uzenet_fajta nem_nyithato;
  uzenet_fajta nem_olvashato;
  uzenet_fajta tul_nagy;
};

std::string_view betolt(const std::string& nev, const fajl_szavai& m) {
  // Offsets into the text are 32 bits.
  constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max() - kSzovegUtan;
  fajlkezelo f;
  std::string hiba;
  if (!olvasasra_nyit(nev, f, hiba))
    elutasit(kNincsInput, nev, 0, {m.nem_nyithato, {szovegkent(hiba)}});
  // In one piece when the size is known; in growing pieces when not (a pipe,
  // a file in /proc).
  const std::uint64_t meret = ismert_meret(f);
  bool tul_nagy = meret > kMax;
  std::size_t hely = meret > 0 ? static_cast<std::size_t>(meret) + 1 : std::size_t{1} << 16;
  char* szoveg = tul_nagy ? nullptr : szovegnek(hely);
  std::size_t hossz = 0;
  while (!tul_nagy) {
    const long long n = fajlbol_olvas(f, szoveg + hossz, hely - hossz, hiba);
    if (n < 0) {
      fajlt_bezar(f);
      elutasit(kNincsInput, nev, 0, {m.nem_olvashato, {szovegkent(hiba)}});
    }
    if (n == 0) break;
    hossz += static_cast<std::size_t>(n);
    tul_nagy = hossz > kMax;
    if (!tul_nagy && hossz == hely) {
      char* nagyobb = szovegnek(2 * hely);
      std::memcpy(nagyobb, szoveg, hossz);
      szoveg = nagyobb;
      hely *= 2;
    }
  }
  fajlt_bezar(f);
  if (tul_nagy) elutasit(kHibasInput, nev, 0, {m.tul_nagy, {}});
  return lezart(szoveg, szovegkent_olvas(szoveg, hossz));
}

}  // namespace

std::string_view fajlt_betolt(const std::string& nev) {
  if (nev.empty()) elutasit(kNincsInput, "", 0, {uzenet_fajta::nincs_inputfajl, {}});
  terulet_ujrakezd();
  return betolt(nev, {uzenet_fajta::input_nem_nyithato, uzenet_fajta::input_nem_olvashato,
                      uzenet_fajta::input_tul_nagy});
}

std::string_view valaszfajlt_tolt(const std::string& nev) {
  return betolt(nev, {uzenet_fajta::valasz_nem_nyithato, uzenet_fajta::valasz_nem_olvashato,
                      uzenet_fajta::valasz_tul_nagy});
}

std::string_view szoveget_betolt(std::string_view bajtok) {
  terulet_ujrakezd();
  return szoveget_melle_tolt(bajtok);
}

std::string_view szoveget_melle_tolt(std::string_view bajtok) {
  char* szoveg = szovegnek(bajtok.size());
  std::memcpy(szoveg, bajtok.data(), bajtok.size());
  return lezart(szoveg, bajtok.size());
}

namespace {

// The line feeds of bytes [tol, ig) of `s`, 16 bytes at a time: a refusal
// near the end of a large input would cost millions of instructions byte by
// byte.
int sortoresek(const char* s, std::size_t tol, std::size_t ig) {
  int db = 0;
  std::size_t p = tol;
  for (; p + 16 <= ig; p += 16) db += std::popcount(bajtkereso::bajtok(s + p, '\n'));
  for (; p < ig; ++p) db += s[p] == '\n';
  return db;
}

}  // namespace

int sorszama(std::string_view szoveg, std::size_t poz) {
  return 1 + sortoresek(szoveg.data(), 0, std::min(poz, szoveg.size()));
}

int sorszama(sorszamlalo& sz, std::size_t poz) {
  poz = std::min(poz, sz.szoveg.size());
  NJ_ELLENORIZ(poz >= sz.poz);
  sz.sorszam += sortoresek(sz.szoveg.data(), sz.poz, poz);
  sz.poz = poz;
  return sz.sorszam;
}

bool utana_nullak(std::string_view szoveg) {

  const char* const p = szoveg.data() + szoveg.size();
  return std::all_of(p, p + kSzovegUtan, [](char c) { return c == '\0'; });
}
