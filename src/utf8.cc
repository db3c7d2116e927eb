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
    // Thirty-two bytes at a time may reach the end: the byte there is not
    // the view's.
    if (p == vege) break;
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

std::string utf16bol(std::string_view s, bool nagy_vegu) {
  const auto egyseg = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(s[i]);
    const auto b = static_cast<unsigned char>(s[i + 1]);
    return nagy_vegu ? (a << 8) | b : (b << 8) | a;
  };
  std::string ki;
  ki.reserve(s.size());
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    std::uint32_t c = static_cast<std::uint32_t>(egyseg(i));
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size()) {
      const auto d = static_cast<std::uint32_t>(egyseg(i + 2));
      if (d >= 0xDC00 && d <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        i += 2;
      }
    }
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x80) {
      ki += static_cast<char>(c);
    } else if (c < 0x800) {
      ki += static_cast<char>(0xC0 | (c >> 6));
      ki += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      ki += static_cast<char>(0xE0 | (c >> 12));
      ki += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      ki += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      ki += static_cast<char>(0xF0 | (c >> 18));
      ki += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      ki += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      ki += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return ki;
}
