// The console and buffered output.
//
// Everything the run prints goes through a `kimenet`: bytes gather in a
// buffer and leave in large writes. The console report on standard output is
// `konzol`; on a terminal it is flushed at every end of line, elsewhere when
// the buffer is full, before reading standard input, before the wait and
// before the run ends. The result file is written through a `kimenet` too.
// Besides output, this unit reads the prompted file names and waits for a key
// press at the end of the run.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

// White space, for the prompted names and the input file alike: blank, tab,
// line feed, carriage return, vertical tab and form feed.
inline bool ures(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The buffer of a `kimenet` with a destination holds this much: 64 KiB takes
// 32 fewer page faults than 256 KiB did, for a few more writes.
constexpr std::size_t kPuffer = 1 << 16;

struct kimenet {
  std::FILE* cel = nullptr;  // where the bytes go; null keeps them all in the buffer
  std::string puffer;        // bytes [0, hossz) wait to be written; the rest is room
  std::size_t hossz = 0;
  bool soronkent = false;  // flush at every end of line
  bool hibas = false;      // a write has failed, with errno `hibakod`
  int hibakod = 0;
};

// Standard output.
extern kimenet konzol;

// The bytes that wait in the buffer.
inline std::string_view tartalom(const kimenet& k) { return {k.puffer.data(), k.hossz}; }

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
  if (s.size() > k.puffer.size() - k.hossz) return ir_lassan(k, s);
  masol_rovid(k.puffer.data() + k.hossz, s.data(), s.size());
  k.hossz += s.size();
}

// The fast writes of the table print and the result block, most of a run's
// output: a writer asks for room (`helyet`), writes values and separators
// there, each of which may store up to `kRahagyas` bytes past the bytes it
// keeps, and commits what it kept (`rogzit`), as sds's sdsMakeRoomFor and
// sdsIncrLen do. Moving a short value in one 16-byte piece and a separator in
// one 8-byte piece took the table print from 26 to 17 ms on the wide benchmark.
constexpr std::size_t kRahagyas = 16;

// Where a fast writer stands: the next byte goes to `p`; the room ends at `vege`.
struct irohely {
  char* p;
  char* vege;
};

// Room for `n` bytes and the slack after the bytes that wait; flushes or
// grows the buffer when it has less.
irohely helyet_lassan(kimenet& k, std::size_t n);
inline irohely helyet(kimenet& k, std::size_t n) {
  char* const p = k.puffer.data() + k.hossz;
  char* const vege = k.puffer.data() + k.puffer.size();
  if (static_cast<std::size_t>(vege - p) < n + kRahagyas) return helyet_lassan(k, n);
  return {p, vege};
}

// The bytes written up to `h.p` are kept.
inline void rogzit(kimenet& k, const irohely& h) {
  assert(h.p <= h.vege && h.p >= k.puffer.data());
  k.hossz = static_cast<std::size_t>(h.p - k.puffer.data());
}

// Room at `h` for `n` more bytes and the slack: what was written is kept
// first when the room must move.
inline void helyet_biztosit(kimenet& k, irohely& h, std::size_t n) {
  if (static_cast<std::size_t>(h.vege - h.p) >= n + kRahagyas) return;
  rogzit(k, h);
  h = helyet_lassan(k, n);
}

// A value this short is moved in one piece, so a writer of a row can make
// room for all its short values at once; a longer one needs room of its own.
constexpr std::size_t kRovidErtek = 16;

// Writes the value `v`, for which room was made. `v` must stand in a text
// that goes on readable for 16 bytes from its start (the input text does: its
// end is followed by that many), so a short value is moved in one piece.
inline void ertek_ir(irohely& h, std::string_view v) {
  assert(static_cast<std::size_t>(h.vege - h.p) >= v.size() + kRahagyas);
  if (v.size() <= kRovidErtek)
    std::memcpy(h.p, v.data(), kRovidErtek);
  else
    std::memcpy(h.p, v.data(), v.size());
  h.p += v.size();
}

// Writes the value `v`, known to be no longer than `kRovidErtek`, as
// `ertek_ir` does but without looking at its length.
inline void rovid_erteket_ir(irohely& h, std::string_view v) {
  assert(v.size() <= kRovidErtek && static_cast<std::size_t>(h.vege - h.p) >= kRovidErtek);
  std::memcpy(h.p, v.data(), kRovidErtek);
  h.p += v.size();
}

// Writes any text `v`, for which room was made.
inline void szoveget_ir(irohely& h, std::string_view v) {
  assert(static_cast<std::size_t>(h.vege - h.p) >= v.size() + kRahagyas);
  masol_rovid(h.p, v.data(), v.size());
  h.p += v.size();
}

// Writes `n` blanks (at most 8), for which room was made.
inline void szokozt_ir(irohely& h, std::size_t n) {
  assert(n <= 8 && static_cast<std::size_t>(h.vege - h.p) >= n + kRahagyas);
  std::memcpy(h.p, "        ", 8);
  h.p += n;
}

// Writes one byte, for which room was made.
inline void bajtot_ir(irohely& h, char c) {
  assert(h.p < h.vege);
  *h.p++ = c;
}

// Writes out what the buffer holds. Returns false once any write has failed.
bool kiurit(kimenet& k);

// Ends a line, and flushes in line mode.
inline void sorvege(kimenet& k) {
  ir(k, "\n");
  if (k.soronkent) kiurit(k);
}

// Writes `s` and ends the line.
inline void sorir(kimenet& k, std::string_view s) {
  ir(k, s);
  sorvege(k);
}

// Points `konzol` at standard output, line by line when it is a terminal.
void konzol_indit();

// Reads one file name from standard input: a white-space-delimited word, or
// the text between double quotes, blanks included (as a console types a file
// dragged onto it). An empty name when the input ends first.
std::string szot_olvas();

// Flushes the console report and waits for a key press when standard input
// and standard output are both a terminal.
void varakozas();
