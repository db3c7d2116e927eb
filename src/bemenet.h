// The input text: a whole input file, or bytes that a front end hands over,
// in memory for the run, in the arena that a new input gives back; and what
// white space is.
//
// The text is followed by `kSzovegUtan` readable zero bytes, so that a fast
// path may read a 16-byte piece from any value's start, and a missing value
// of the last data row may start past the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kapacitas.h"

// The readable zero bytes after the text: a missing value of a row at the
// very end starts up to 50 bytes past it, and a short value moves in one
// 16-byte piece.
constexpr std::size_t kSzovegUtan = static_cast<std::size_t>(kMaxOszlop) + 16;

// White space, in the input file and in the names typed at the prompts:
// blank, tab, line feed, carriage return, vertical tab and form feed.
inline bool terkoz(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Loads the file `nev` as text (on Windows a CR LF pair is one line end).
// Refuses with `kNincsInput` when it cannot be opened or read, and with
// `kHibasInput` when it is too large for 32-bit offsets. The text of an
// earlier input, and every table loaded from it, is then gone.
std::string_view fajlt_betolt(const std::string& nev);

// Loads the answer file `nev` as `fajlt_betolt` loads the input, but beside
// the input text, whose text and tables stay (a text read against a run).
// Refuses alike, calling it the answer file.
std::string_view valaszfajlt_tolt(const std::string& nev);

// A copy of `bajtok` as the input text, byte for byte (no line ends are
// converted), followed by the zero bytes that `fajlt_betolt` puts after a text.
std::string_view szoveget_betolt(std::string_view bajtok);

// As `szoveget_betolt`, but beside the input text, whose text and tables
// stay: a text read against a run (an answer). It is given back with them.
std::string_view szoveget_melle_tolt(std::string_view bajtok);

// Whether `szoveg` is followed by `kSzovegUtan` zero bytes, as a loaded
// input text is.
bool utana_nullak(std::string_view szoveg);

// The line of byte `poz` of `szoveg` (its end, when `poz` is past it): the
// line feeds before it, and 1.
int sorszama(std::string_view szoveg, std::size_t poz);

// The lines of bytes asked for in ascending order, each counted on from the
// one asked before: the lines of a relation's rows cost one walk over them.
struct sorszamlalo {
  std::string_view szoveg;
  std::size_t poz = 0;  // the byte asked for last
  int sorszam = 1;      // and its line
};

// The line of byte `poz`, which is not before the one asked for last.
int sorszama(sorszamlalo& sz, std::size_t poz);

