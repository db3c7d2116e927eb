#include "kozel.h"

#include "egesz.h"
#include "ertekhash.h"

namespace {

// The small letter of code point `c` (Latin-1, Latin Extended-A, Greek and
// Cyrillic), or `c`.
char32_t kisbetuje(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c == 0x178) return 0xFF;
  if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}


// The small letter of ISO 8859-2's byte `b`, or `b`.
unsigned char latin2_kisbetuje(unsigned char b) {
  switch (b) {
    case 0xA1: case 0xA3: case 0xA5: case 0xA6: case 0xA9:
    case 0xAA: case 0xAB: case 0xAC: case 0xAE: case 0xAF:
      return static_cast<unsigned char>(b + 0x10);
    default:
      break;
  }
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 32);
  return b;
}

// Appends code point `c` as UTF-8.
void utf8_ir(std::string& ki, char32_t c) {
  if (c < 0x80) {
    ki.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    ki.push_back(static_cast<char>(0xC0 | (c >> 6)));
    ki.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    ki.push_back(static_cast<char>(0xE0 | (c >> 12)));
    ki.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    ki.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// A character of a value with its capital made small: its code point (a
// byte of a text that is not UTF-8) and its bytes' count.
struct kisbetu {
  char32_t c;
  int n;
};

// The character of `a` at byte i. A two-byte character holds every letter
// that has a case here; others stand as they are, a byte at a time.
kisbetu kisbetu_itt(std::string_view a, std::size_t i, bool utf8) {
  const auto b = static_cast<unsigned char>(a[i]);
  if (!utf8 || b < 0x80) return {utf8 ? kisbetuje(b) : char32_t{latin2_kisbetuje(b)}, 1};
  if ((b & 0xE0) == 0xC0 && i + 1 < a.size())
    return {kisbetuje((char32_t{b & 0x1Fu} << 6) | (static_cast<unsigned char>(a[i + 1]) & 0x3Fu)), 2};
  return {char32_t{b} | 0x80000000u, 1};  // a byte of another character, as it is
}

// Calls f(c, n) for each character of `a`, as `kisbetu_itt` reads it.
template <typename F>
void kisbetunkent(std::string_view a, bool utf8, F f) {
  for (std::size_t i = 0; i < a.size();) {
    const kisbetu k = kisbetu_itt(a, i, utf8);
    f(k.c, k.n);
    i += static_cast<std::size_t>(k.n);
  }
}

}  // namespace

std::string kisbetusen(std::string_view a, bool utf8) {
  std::string ki;
  ki.reserve(a.size());
  kisbetunkent(a, utf8, [&](char32_t c, int n) {
    if (n == 2) utf8_ir(ki, c);
    else ki.push_back(static_cast<char>(c & 0xFF));
  });
  return ki;
}

std::uint64_t kisbetus_hash(std::string_view a, bool utf8) {
  // ASCII, eight bytes at a time, each capital made small; a value with a
  // byte beyond ASCII, whose folded form has one too, a character at a time.
  constexpr std::uint64_t kEgyesek = 0x0101010101010101ull;
  constexpr std::uint64_t kFelsok = 0x8080808080808080ull;
  std::uint64_t h = (a.size() + 1) * kHashSzorzo;
  for (std::size_t i = 0; i < a.size(); i += 8) {
    std::uint64_t w = nyolc_bajt(a.data() + i, a.size() - i);
    if ((w & kFelsok) != 0) {
      h = a.size() * kHashSzorzo;
      kisbetunkent(a, utf8, [&](char32_t c, int) {
        h = (h ^ c) * kHashSzorzo;
        h ^= h >> 29;
      });
      return h;
    }
    // A top bit from 'A' (0x41) on, and another from past 'Z' (0x5a) on.
    const std::uint64_t nagy = (w + (0x80 - 'A') * kEgyesek) & ~(w + (0x80 - 'Z' - 1) * kEgyesek) & kFelsok;
    w |= nagy >> 2;
    h = (h ^ w) * kHashSzorzo;
    h ^= h >> 32;
  }
  return h;
}

bool kisbetusen_egyenlo(std::string_view a, std::string_view b, bool utf8) {
  if (a.size() != b.size()) return false;
  // A letter and its other case take as many bytes, so the two are read in
  // step: character i of each at one place.
  for (std::size_t i = 0; i < a.size();) {
    const kisbetu x = kisbetu_itt(a, i, utf8);
    const kisbetu y = kisbetu_itt(b, i, utf8);
    if (x.c != y.c || x.n != y.n) return false;
    i += static_cast<std::size_t>(x.n);
  }
  return true;
}

kozel_fajta kozelseg(std::string_view a, std::string_view b, bool egesz_attributum, bool utf8) {
  if (egesz_attributum) {
    egesz_szam x;
    egesz_szam y;
    if (egeszkent(a, x) && egeszkent(b, y) && x.negativ == y.negativ && x.jegyek == y.jegyek)
      return kozel_fajta::egesz;
  }
  if (kisbetusen_egyenlo(a, b, utf8)) return kozel_fajta::kisbetu;
  return kozel_fajta::mas;
}
