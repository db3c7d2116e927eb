#include "utf8.h"

#include <cstdint>
#include <cstring>

bool utf8_e(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const vege = p + s.size();
  while (p < vege) {
    // Thirty-two ASCII bytes at a time, then eight: a whole input's check
    // costs about a third of an instruction a byte, not seven (a CSV of a
    // 3 MB input asks it once, for its byte-order mark).
    while (vege - p >= 32) {
      std::uint64_t x[4];
      std::memcpy(x, p, 32);
      if (((x[0] | x[1] | x[2] | x[3]) & 0x8080808080808080u) != 0) break;
      p += 32;
    }
    if (vege - p >= 8) {
      std::uint64_t x;
      std::memcpy(&x, p, 8);
      if ((x & 0x8080808080808080u) == 0) {
        p += 8;
        continue;
      }
    }
    if (*p < 0x80) {
      ++p;
      continue;
    }
    int tobb;
    unsigned also = 0x80;
    unsigned felso = 0xbf;
    if (*p >= 0xc2 && *p <= 0xdf) {
      tobb = 1;
    } else if (*p >= 0xe0 && *p <= 0xef) {
      tobb = 2;
      if (*p == 0xe0) also = 0xa0;
      if (*p == 0xed) felso = 0x9f;
    } else if (*p >= 0xf0 && *p <= 0xf4) {
      tobb = 3;
      if (*p == 0xf0) also = 0x90;
      if (*p == 0xf4) felso = 0x8f;
    } else {
      return false;
    }
    if (vege - p <= tobb || p[1] < also || p[1] > felso) return false;
    for (int i = 2; i <= tobb; ++i)
      if (p[i] < 0x80 || p[i] > 0xbf) return false;
    p += tobb + 1;
  }
  return true;
}
