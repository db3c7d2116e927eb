// Buffered output: a byte buffer and the protocol of its fast writers.
//
// Bytes gather in a `kimenet` and leave in large writes to its destination,
// or stay in the buffer when it has none. A fast writer asks for room
// (`helyet`), writes there, and commits what it kept (`rogzit`), as sds's
// sdsMakeRoomFor and sdsIncrLen do; every write may store up to `kRahagyas`
// bytes past what it keeps, so that short texts move in whole pieces.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "ellenorzes.h"

// The buffer of a `kimenet` with a destination holds this much: large enough
// for few writes, small enough for few page faults.
constexpr std::size_t kPuffer = 1 << 16;

// Room that every fast write may use past the bytes it keeps.
constexpr std::size_t kRahagyas = 16;

// Only this unit reads or writes the fields.
struct kimenet {
  std::FILE* cel = nullptr;  // where the bytes go; null keeps them all in the buffer
  // Bytes [0, hossz) of the buffer wait to be written; the rest, up to
  // `meret`, is room. Grown without clearing: a report kept whole in memory
  // (the web page's) grows to tens of megabytes.
  std::unique_ptr<char[]> puffer;
  std::size_t meret = 0;
  std::size_t hossz = 0;
  bool soronkent = false;  // flush at every line end
  bool hibas = false;      // a write has failed, with errno `hibakod`
  int hibakod = 0;
};

// Sends the bytes to `cel` from now on (null: keeps them in the buffer),
// flushed at every line end when `soronkent`.
inline void kimenet_cel(kimenet& k, std::FILE* cel, bool soronkent) {
  k.cel = cel;
  k.soronkent = soronkent;
}

// Whether `k` is flushed at every line end.
inline bool soronkent(const kimenet& k) { return k.soronkent; }

// The bytes that wait in the buffer.
inline std::string_view tartalom(const kimenet& k) { return {k.puffer.get(), k.hossz}; }

// Writes out what the buffer holds. Returns false once any write has failed.
bool kiurit(kimenet& k);

// The errno of the first write that failed, 0 while none has.
inline int hibakod(const kimenet& k) { return k.hibas ? k.hibakod : 0; }

// After a line: flushes in line mode.
inline void sor_utan(kimenet& k) {
  if (k.soronkent) kiurit(k);
}

// Copies n bytes; short texts, the common case, without a call.
inline void masol_rovid(char* ide, const char* innen, std::size_t n) {
  if (n >= 16) {
    std::memcpy(ide, innen, n);
  } else if (n >= 8) {
    std::memcpy(ide, innen, 8);
    std::memcpy(ide + n - 8, innen + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(ide, innen, 4);
    std::memcpy(ide + n - 4, innen + n - 4, 4);
  } else if (n > 0) {
    ide[0] = innen[0];
    ide[n / 2] = innen[n / 2];
    ide[n - 1] = innen[n - 1];
  }
}

// Writes `s` when the buffer has no room for it: flushes, grows the buffer,
// or writes a large text straight through.
void ir_lassan(kimenet& k, std::string_view s);

inline void ir(kimenet& k, std::string_view s) {
  if (s.size() > k.meret - k.hossz) return ir_lassan(k, s);
  masol_rovid(k.puffer.get() + k.hossz, s.data(), s.size());
  k.hossz += s.size();
}

// Writes `s` between two bytes `idezojel`, every `idezojel` in it written
// twice: a quoted text of SQL or CSV.
void idezve_ir(kimenet& k, std::string_view s, char idezojel);

// Ends a line, and flushes in line mode.
inline void sorvege(kimenet& k) {
  ir(k, "\n");
  sor_utan(k);
}

// Writes `s` and ends the line.
inline void szovegsort_ir(kimenet& k, std::string_view s) {
  ir(k, s);
  sorvege(k);
}

// Where a fast writer stands: the next byte goes to `p`; the room ends at
// `vege`. The writer stores bytes at `p`, and the slack past them, and moves
// `p` on over the bytes it keeps.
struct irohely {
  char* p;
  char* vege;
};

// Room for `n` bytes and the slack after the bytes that wait; flushes or
// grows the buffer when it has less.
irohely helyet_lassan(kimenet& k, std::size_t n);
inline irohely helyet(kimenet& k, std::size_t n) {
  char* const p = k.puffer.get() + k.hossz;
  char* const vege = k.puffer.get() + k.meret;
  if (static_cast<std::size_t>(vege - p) < n + kRahagyas) return helyet_lassan(k, n);
  return {p, vege};
}

// The bytes written up to `h.p` are kept.
inline void rogzit(kimenet& k, const irohely& h) {
  NJ_ELLENORIZ(h.p <= h.vege && h.p >= k.puffer.get() + k.hossz);
  k.hossz = static_cast<std::size_t>(h.p - k.puffer.get());
}

// Room at `h` for `n` more bytes and the slack: what was written is kept
// first when the room must move.
inline void helyet_biztosit(kimenet& k, irohely& h, std::size_t n) {
  if (static_cast<std::size_t>(h.vege - h.p) >= n + kRahagyas) return;
  rogzit(k, h);
  h = helyet_lassan(k, n);
}

// Writes any text `v`, for which room was made.
inline void szoveget_ir(irohely& h, std::string_view v) {
  NJ_ELLENORIZ(static_cast<std::size_t>(h.vege - h.p) >= v.size() + kRahagyas);
  masol_rovid(h.p, v.data(), v.size());
  h.p += v.size();
}

// Writes `n` blanks (at most 8), for which room was made.
inline void szokozt_ir(irohely& h, std::size_t n) {
  NJ_ELLENORIZ(n <= 8 && static_cast<std::size_t>(h.vege - h.p) >= n + kRahagyas);
  std::memcpy(h.p, "        ", 8);
  h.p += n;
}

// Writes one byte, for which room was made.
inline void bajtot_ir(irohely& h, char c) {
  NJ_ELLENORIZ(h.p < h.vege);
  *h.p++ = c;
}
