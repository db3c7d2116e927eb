// The byte finders of the reader, the line count and the CSV writer: the
// ends of a word, one byte (a data row's commas, the line feeds), and the
// bytes that may start a spreadsheet's formula. They look at 16 bytes
// at a time and report what they find there as a bit mask (bit i for byte
// i), with SSE2 on x86-64, whose every processor has it, with WebAssembly's
// SIMD in the web page, and with a plain loop elsewhere: the reader looks at
// every byte of the input, and a mask finds a row's commas in one pass.
// Precondition: 16 bytes readable from the block's start, even past the
// text's end (the input text is followed by `kSzovegUtan` bytes).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define NATJOIN_SSE2 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define NATJOIN_WASM_SIMD 1
#endif

namespace bajtkereso {

// Bytes of s[0, 16) that may end a word (white space and other bytes up to
// 0x20) or that open a parenthesis.
inline std::uint32_t szohatarok(const char* s) {
#ifdef NATJOIN_SSE2
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i legfeljebb_20 = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(0x20)), x);
  const __m128i zarojel = _mm_cmpeq_epi8(x, _mm_set1_epi8('('));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(legfeljebb_20, zarojel)));
#elif defined(NATJOIN_WASM_SIMD)
  const v128_t x = wasm_v128_load(s);
  const v128_t jelek = wasm_v128_or(wasm_u8x16_le(x, wasm_u8x16_splat(0x20)),
                                    wasm_i8x16_eq(x, wasm_i8x16_splat('(')));
  return static_cast<std::uint32_t>(wasm_i8x16_bitmask(jelek));
#else
  std::uint32_t m = 0;
  for (int i = 0; i < 16; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c <= 0x20 || c == '(') m |= 1u << i;
  }
  return m;
#endif
}

// Bytes of s[0, 16) that are `c` (a comma, a line feed).
inline std::uint32_t bajtok(const char* s, char c) {
#ifdef NATJOIN_SSE2
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(c))));
#elif defined(NATJOIN_WASM_SIMD)
  return static_cast<std::uint32_t>(
      wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(s), wasm_i8x16_splat(c))));
#else
  std::uint32_t m = 0;
  for (int i = 0; i < 16; ++i)
    if (s[i] == c) m |= 1u << i;
  return m;
#endif
}

// Bytes of s[0, 16) by which a spreadsheet's formula may start: =, +, -,
// @ and a tab (the CSV writer's guard looks at the values they start).
inline std::uint32_t keplet_jelek(const char* s) {
#ifdef NATJOIN_SSE2
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i jelek = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('=')), _mm_cmpeq_epi8(x, _mm_set1_epi8('+'))),
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('-')), _mm_cmpeq_epi8(x, _mm_set1_epi8('@'))),
                   _mm_cmpeq_epi8(x, _mm_set1_epi8('\t'))));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(jelek));
#elif defined(NATJOIN_WASM_SIMD)
  const v128_t x = wasm_v128_load(s);
  const v128_t jelek = wasm_v128_or(
      wasm_v128_or(wasm_i8x16_eq(x, wasm_i8x16_splat('=')), wasm_i8x16_eq(x, wasm_i8x16_splat('+'))),
      wasm_v128_or(wasm_v128_or(wasm_i8x16_eq(x, wasm_i8x16_splat('-')), wasm_i8x16_eq(x, wasm_i8x16_splat('@'))),
                   wasm_i8x16_eq(x, wasm_i8x16_splat('\t'))));
  return static_cast<std::uint32_t>(wasm_i8x16_bitmask(jelek));
#else
  std::uint32_t m = 0;
  for (int i = 0; i < 16; ++i)
    if (s[i] == '=' || s[i] == '+' || s[i] == '-' || s[i] == '@' || s[i] == '\t') m |= 1u << i;
  return m;
#endif
}

// The lowest marked byte of a non-zero mask.
inline std::size_t elso(std::uint32_t m) { return static_cast<std::size_t>(std::countr_zero(m)); }

}  // namespace bajtkereso
