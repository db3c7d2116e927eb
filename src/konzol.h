// The console and buffered output.
//
// Everything the run prints goes through a `kimenet`: bytes gather in a large
// buffer and leave in few writes. The console report on standard output is
// `konzol`; on a terminal it is flushed at every end of line, elsewhere only
// when the buffer is large, before reading standard input, before the wait
// and before the run ends. The result file is written through a `kimenet` too.
// Besides output, this unit reads the prompted file names and waits for a
// key press at the end of the run.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

struct kimenet {
  std::FILE* cel = nullptr;  // where the bytes go; null keeps them in `puffer`
  std::string puffer;
  bool soronkent = false;    // flush at every end of line
  bool hibas = false;        // a write has failed; errno of the failure in `hibakod`
  int hibakod = 0;
};

// Standard output.
extern kimenet konzol;

// A buffer is written out once it holds this much.
constexpr std::size_t kNagyPuffer = 1 << 20;

// Writes a text larger than a buffer straight through.
void ir_nagy(kimenet& k, std::string_view s);

inline void ir(kimenet& k, std::string_view s) {
  if (s.size() >= kNagyPuffer) return ir_nagy(k, s);
  k.puffer.append(s);
}
inline void ir(kimenet& k, char c) { k.puffer.push_back(c); }

// Writes out what the buffer holds. Returns false once any write has failed.
bool kiurit(kimenet& k);

// Ends a line: writes '\n' and flushes when the line mode or the buffer size
// asks for it.
void sorvege(kimenet& k);

// Writes `s` and ends the line.
inline void sorir(kimenet& k, std::string_view s) {
  ir(k, s);
  sorvege(k);
}

// Points `konzol` at standard output, line by line when it is a terminal.
void konzol_indit();

// Reads one white-space-delimited word from standard input; an empty word when
// the input ends first.
std::string szot_olvas();

// Waits for a key press before the run ends. On Windows the command processor
// runs "PAUSE"; elsewhere a prompt is shown and one key is read when standard
// input is a terminal (the terminal settings are restored afterwards, also
// when the wait is interrupted), and nothing happens when it is not.
void varakozas();
