// The reader's two byte finders, private to the relations unit: the end of a
// word, and the next comma of a data row. Both look at eight bytes at a time
// on a little-endian machine, which took the reader from 17 to 14 ms on the
// wide benchmark; elsewhere, and for the last bytes, one at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "konzol.h"

namespace bajtkereso {

constexpr bool kNyolcasaval = std::endian::native == std::endian::little;

// `b` in every byte of a word.
constexpr std::uint64_t minden_bajt(unsigned char b) { return 0x0101010101010101ull * b; }

// The marks below set 0x80 in the bytes of `x` that are zero, below `n`, or
// equal to `c`. They are exact (no carry crosses a byte), so the lowest mark
// is the first such byte in the text.
inline std::uint64_t nulla_bajtok(std::uint64_t x) {
  return ~(((x & minden_bajt(0x7f)) + minden_bajt(0x7f)) | x | minden_bajt(0x7f));
}
inline std::uint64_t kisebb_bajtok(std::uint64_t x, unsigned char n) {
  return ~(((x & minden_bajt(0x7f)) + minden_bajt(static_cast<unsigned char>(0x80 - n))) | x) &
         minden_bajt(0x80);
}
inline std::uint64_t egyenlo_bajtok(std::uint64_t x, unsigned char c) {
  return nulla_bajtok(x ^ minden_bajt(c));
}

inline std::uint64_t nyolc_bajt(const char* s) {
  std::uint64_t x;
  std::memcpy(&x, s, 8);
  return x;
}

// The index of the first marked byte, given a non-zero mark word.
inline std::size_t elso_jel(std::uint64_t jelek) {
  return static_cast<std::size_t>(std::countr_zero(jelek)) / 8;
}

}  // namespace bajtkereso

// The end of the word that starts at `p` in s[0, n): the next white space or
// `n`. `zarojel` tells whether the word holds an opening parenthesis.
inline std::size_t szo_vege(const char* s, std::size_t p, std::size_t n, bool& zarojel) {
  using namespace bajtkereso;
  zarojel = false;
  for (;;) {
    // Eight bytes at a time while none can be white space (all are below
    // 0x21) or "(".
    if constexpr (kNyolcasaval) {
      while (n - p >= 8) {
        const std::uint64_t x = nyolc_bajt(s + p);
        const std::uint64_t jelek = kisebb_bajtok(x, 0x21) | egyenlo_bajtok(x, '(');
        if (jelek != 0) {
          p += elso_jel(jelek);
          break;
        }
        p += 8;
      }
    }
    if (p == n || ures(static_cast<unsigned char>(s[p]))) return p;
    zarojel |= s[p] == '(';
    ++p;
  }
}

// The first comma in s[p, veg), or `veg`.
inline std::size_t kovetkezo_vesszo(const char* s, std::size_t p, std::size_t veg) {
  using namespace bajtkereso;
  if constexpr (kNyolcasaval) {
    for (; p + 8 <= veg; p += 8) {
      const std::uint64_t jelek = egyenlo_bajtok(nyolc_bajt(s + p), ',');
      if (jelek != 0) return p + elso_jel(jelek);
    }
  }
  for (; p < veg; ++p)
    if (s[p] == ',') return p;
  return veg;
}
