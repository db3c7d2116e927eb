#include "betukozel.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "egesz.h"
#include "ertekhash.h"
#include "kozel.h"
#include "utf8.h"

namespace {

// Eight bytes in loose form: each ASCII byte with its 0x20 bit set, each
// other byte 0xFF.
inline std::uint64_t laza(std::uint64_t w) {
  const std::uint64_t felso = w & 0x8080808080808080ull;
  return w | 0x2020202020202020ull | (felso - (felso >> 7)) | felso;
}

// The hash of a value's loose form, eight bytes at a time (the text goes on
// readable for eight bytes past a value's end).
std::uint64_t laza_hash(std::string_view v) {
  std::uint64_t h = (std::uint64_t{v.size()} << 56) * kHashSzorzo;
  for (std::size_t i = 0; i < v.size(); i += 8) {
    const std::size_t n = v.size() - i;
    std::uint64_t w = laza(nyolc_bajt(v.data() + i, 8));
    if (n < 8) w = nyolc_bajt(reinterpret_cast<const char*>(&w), n);
    h = (h ^ w) * kHashSzorzo;
    h ^= h >> 32;
  }
  return h;
}

// Whether `v` holds a byte that may be a letter: an ASCII letter, or a byte
// of a character beyond ASCII.
bool betut_tarthat(std::string_view v) {
  for (const char c : v) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z')) return true;
  }
  return false;
}

// One side's values that may meet the other side's only in letter case.
// Whether the input text is UTF-8, read once it is asked: only a value that
// the filter lets through is folded.
struct kodolas {
  std::string_view szoveg;
  int utf8 = -1;
  bool operator()() {
    if (utf8 < 0) utf8 = utf8_e(szoveg) ? 1 : 0;
    return utf8 == 1;
  }
};

void oldalrol(const betu_oldal& ez, const betu_oldal& masik, bool jobbrol, kodolas& utf8,
              std::unordered_set<std::string>& latott, std::vector<betuvel_egyenlo>& ki) {
  struct keresett {
    int sor;
    std::string_view ertek;
  };
  std::vector<keresett> keresettek;
  const oszlopolvaso sajat = oszlopolvaso_kezd(ez.t, ez.oszlop);
  for (const int r : ez.par_nelkul) {
    const std::string_view v = ertek(sajat, r);
    if (betut_tarthat(v)) keresettek.push_back({r, v});
  }
  if (keresettek.empty() || masik.t.sor <= 1) return;
  szamszuro szuro = szuro_kezd(keresettek.size());
  for (const keresett& k : keresettek) szurobe(szuro, laza_hash(k.ertek));

  // The other side's values that the filter lets through: each exactly, and
  // the first of each folded form.
  std::unordered_set<std::string_view> pontosan;
  std::unordered_map<std::string, std::string_view> hajtva;
  oszlopon_vegig(oszlopolvaso_kezd(masik.t, masik.oszlop), [&](int, std::string_view w) {
    if (szurheto(szuro, laza_hash(w))) {
      pontosan.insert(w);
      hajtva.try_emplace(kisbetusen(w, utf8()), w);
    }
    return true;
  });
  for (const keresett& k : keresettek) {
    if (pontosan.count(k.ertek) != 0) continue;
    std::string kulcs = kisbetusen(k.ertek, utf8());
    const auto i = hajtva.find(kulcs);
    if (i == hajtva.end() || !latott.insert(std::move(kulcs)).second) continue;
    ki.push_back({jobbrol, k.sor, k.ertek, i->second});
  }
}

}  // namespace

std::vector<betuvel_egyenlo> csak_betuben_elteroek(const betu_oldal& bal, const betu_oldal& jobb) {
  std::vector<betuvel_egyenlo> ki;
  kodolas utf8{tabla_szovege(bal.t)};
  std::unordered_set<std::string> latott;
  oldalrol(bal, jobb, false, utf8, latott, ki);
  oldalrol(jobb, bal, true, utf8, latott, ki);
  return ki;
}
