// The hash of a value, and of a key of several values: the join chains its
// right rows by it, and the whole-number warning looks values up by it.
// Eight bytes at a time: every row of both sides of a join is hashed, so a
// byte at a time was a noticeable part of a large join.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Eight bytes of the text from `p`, of which the first `n` are kept (n < 8)
// and the rest cleared. A value's text goes on readable for 16 bytes past its
// start and 8 past its end (the input text is followed by that many).
inline std::uint64_t nyolc_bajt(const char* p, std::size_t n) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::little)
    return n >= 8 ? w : w & ((std::uint64_t{1} << (8 * n)) - 1);
  else
    return n >= 8 ? w : w >> (8 * (8 - n));
}

constexpr std::uint64_t kHashSzorzo = 0x9e3779b97f4a7c15ull;

// Hash of one short value (under 8 bytes), its length in the top byte, in
// one step: the common key of most joins.
inline std::uint64_t rovid_hash(std::string_view v) {
  std::uint64_t h = (nyolc_bajt(v.data(), v.size()) ^ (std::uint64_t{v.size()} << 56)) *
                    kHashSzorzo;
  h = (h ^ (h >> 32)) * 0xd6e8feb86659fd93ull;  // every byte reaches the low bits
  return h ^ (h >> 32);
}

// A key's hash `h` with value `v` (followed by 8 readable bytes) taken in:
// its bytes eight at a time, its length, which ends the value ("a","b"
// differs from "ab",""), in the top byte of the first eight. A short value
// takes one step. A key's hash starts from 0 and ends with `kulcs_hash_vege`.
inline std::uint64_t kulcs_hashbe(std::uint64_t h, std::string_view v) {
  h = (h ^ nyolc_bajt(v.data(), v.size()) ^ (std::uint64_t{v.size()} << 56)) * kHashSzorzo;
  h ^= h >> 32;
  for (std::size_t i = 8; i < v.size(); i += 8) {
    h = (h ^ nyolc_bajt(v.data() + i, v.size() - i)) * kHashSzorzo;
    h ^= h >> 32;
  }
  return h;
}

inline std::uint64_t kulcs_hash_vege(std::uint64_t h) { return h ^ (h >> 29); }

// Whether two values of a text (each followed by 8 readable bytes) are the
// same bytes: a short one in one load each, as the join compares its keys
// and the checks their rows.
inline bool azonos_ertek(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() <= 8) return nyolc_bajt(a.data(), a.size()) == nyolc_bajt(b.data(), b.size());
  return std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// Hash of one value `v`, which is followed by 8 readable bytes: a short one
// in one step, a longer one as a key of one value.
inline std::uint64_t ertek_hash(std::string_view v) {
  if (v.size() < 8) return rovid_hash(v);
  return kulcs_hash_vege(kulcs_hashbe(0, v));
}
