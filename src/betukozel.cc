#include "betukozel.h"

#include <algorithm>
#include <optional>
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


// Whether the input text is UTF-8, read once it is asked: only a value that
// the filter lets through and that is not one searched for is folded.
struct kodolas {
  std::string_view szoveg;
  int utf8 = -1;
  bool operator()() {
    if (utf8 < 0) utf8 = utf8_e(szoveg) ? 1 : 0;
    return utf8 == 1;
  }
};

// The values searched for, each once with its first row, in the order they
// came: an open-addressing table of their places in the list, most of whose
// lookups are of values it holds.
struct keresett_ertekek {
  std::vector<std::string_view> ertekek;
  std::vector<int> sorok;   // each one's first row
  std::vector<int> helyek;  // a power of two of slots: an index into `ertekek`, or -1
  std::size_t maszk = 0;

  explicit keresett_ertekek(std::size_t db) {
    std::size_t meret = 16;
    while (meret < 2 * db) meret <<= 1;
    helyek.assign(meret, -1);
    maszk = meret - 1;
  }

  // Puts `v`, of row r, in when new.
  void betesz(std::string_view v, int r) {
    for (std::size_t i = ertek_hash(v) & maszk;; i = (i + 1) & maszk) {
      if (helyek[i] < 0) {
        helyek[i] = static_cast<int>(ertekek.size());
        ertekek.push_back(v);
        sorok.push_back(r);
        return;
      }
      if (azonos_ertek(ertekek[static_cast<std::size_t>(helyek[i])], v)) return;
    }
  }

  // The index of `v`, or -1.
  int keres(std::string_view v) const {
    for (std::size_t i = ertek_hash(v) & maszk;; i = (i + 1) & maszk) {
      if (helyek[i] < 0 || azonos_ertek(ertekek[static_cast<std::size_t>(helyek[i])], v)) return helyek[i];
    }
  }
};

// One side's values that may meet the other side's only in letter case.
void oldalrol(const betu_oldal& ez, const betu_oldal& masik, bool jobbrol, kodolas& utf8,
              std::unordered_set<std::string>& latott, std::vector<betuvel_egyenlo>& ki) {
  // The values that may hold a letter, each once; nothing is made without one.
  std::optional<keresett_ertekek> ertekek;
  const oszlopolvaso sajat = oszlopolvaso_kezd(ez.t, ez.oszlop);
  for (const int r : ez.par_nelkul) {
    const std::string_view v = ertek(sajat, r);
    if (!betut_tarthat(v)) [[likely]]
      continue;
    if (!ertekek) ertekek.emplace(ez.par_nelkul.size());
    ertekek->betesz(v, r);
  }
  if (!ertekek || masik.t.sor <= 1) return;
  const std::vector<std::string_view>& keresettek = ertekek->ertekek;
  szamszuro szuro = szuro_kezd(keresettek.size());
  for (const std::string_view v : keresettek) szurobe(szuro, laza_hash(v));

  // The other side's values that the filter lets through: the values
  // searched for, found as they are (at their first row), and the rest,
  // kept with their rows. The reading stops once every value searched for
  // is found as it is: none can then be warned of (a join on several
  // attributes, whose rows without a partner hold the other side's values
  // of this one).
  std::vector<int> pontosan(keresettek.size(), 0);
  std::size_t hatra = pontosan.size();
  std::vector<std::pair<int, std::string_view>> jeloltek;
  oszlopon_vegig(oszlopolvaso_kezd(masik.t, masik.oszlop), [&](int r, std::string_view w) {
    if (!szurheto(szuro, laza_hash(w))) [[likely]]
      return true;
    const int i = ertekek->keres(w);
    if (i < 0) {
      jeloltek.emplace_back(r, w);
    } else if (pontosan[static_cast<std::size_t>(i)] == 0) {
      pontosan[static_cast<std::size_t>(i)] = r;
      --hatra;
    }
    return hatra != 0;
  });
  if (hatra == 0) return;
  // Only a value left without its byte-equal one can be warned of, and only
  // a value of its loose form can be its partner: a value found as it is
  // too, which is folded only then.
  std::unordered_set<std::uint64_t> arva;  // the loose forms of those left
  for (std::size_t i = 0; i < pontosan.size(); ++i)
    if (pontosan[i] == 0) arva.insert(laza_hash(keresettek[i]));
  for (std::size_t i = 0; i < pontosan.size(); ++i)
    if (pontosan[i] != 0) jeloltek.emplace_back(pontosan[i], keresettek[i]);
  std::sort(jeloltek.begin(), jeloltek.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::unordered_map<std::string, std::string_view> hajtva;  // the first of each folded form
  for (const auto& [r, w] : jeloltek)
    if (arva.count(laza_hash(w)) != 0) hajtva.try_emplace(kisbetusen(w, utf8()), w);
  for (std::size_t i = 0; i < keresettek.size(); ++i) {
    if (pontosan[i] != 0) continue;
    std::string kulcs = kisbetusen(keresettek[i], utf8());
    const auto h = hajtva.find(kulcs);
    if (h == hajtva.end() || !latott.insert(std::move(kulcs)).second) continue;
    ki.push_back({jobbrol, ertekek->sorok[i], keresettek[i], h->second});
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
