// Relations: the in-memory relation table and the reader of the input file.
//
// A `tabla` behaves as a grid of 10000 rows by 50 columns of text cells, row 0
// holding the attribute names, but it stores only what is in use. Every data
// value is a run of bytes of the input text: a loaded relation keeps, per data
// row, where its values start, and a join result keeps, per row, the numbers
// of the relation rows it was made of. A cell outside the rows and columns in
// use reads as empty, so an empty cell costs nothing.
//
// The reader loads the whole input file once and walks it from front to back:
// `nevbeolvas` reads the join line, `elofeltolt` the first relation header and
// `feltolt` one relation block at a time. Input that breaks a capacity or ends
// where the run still needs data is refused with a `hiba` naming the line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "konzol.h"

// Capacities of the input format.
constexpr int kMaxNev = 9;      // names on the join line
constexpr int kMaxSor = 10000;  // rows of a table, header row included
constexpr int kMaxOszlop = 50;  // columns of a table, values of a data row

// Exit statuses of a refused run.
constexpr int kNincsInput = 1;   // the input file cannot be opened or read
constexpr int kHibasInput = 2;   // the input breaks a capacity or ends early
constexpr int kHibasOutput = 3;  // the output file cannot be written

// A refusal: the run ends with status `kod` and one line on standard error
// naming `fajl` and, when not 0, its line `sor`. A refusal of the input may
// leave `fajl` empty: it is the input file.
struct hiba {
  int kod;
  std::string fajl;
  int sor;
  std::string szoveg;
};

// Where the values of a join result's column come from: column `oszlop` of
// the relation `forras` (an index into the result's `forrasok`).
struct hely {
  int forras;
  int oszlop;
};

struct tabla {
  std::vector<std::string> fej;  // row 0: the stored attribute names
  int sor = 0;                   // rows in use, header row included
  int oszlop = 0;                // columns in use

  // What the warnings tell of a table: the relation's name as its header
  // gives it (a join result: the names of its relations), and per column the
  // length of the attribute's name as written, before the white space that
  // parts it from its type (the whole stored name when nothing does).
  std::string nev;
  std::vector<std::size_t> nevhossz;

  // A loaded relation holds, per data row, `oszlop` + 1 offsets into
  // `szoveg`: value k starts at offset k and ends one byte (its comma) before
  // offset k + 1, or where it starts when that is not later. `fejpoz` is the
  // offset of its header in the input.
  const std::string* szoveg = nullptr;
  std::vector<std::uint32_t> hatarok;
  std::size_t fejpoz = 0;

  // A join result holds, per data row, one row number of each loaded relation
  // in `forrasok` that the row was made of, and per column its `hely`. It
  // reads its cells from those relations, which must outlive it.
  std::vector<const tabla*> forrasok;
  std::vector<std::uint16_t> sorok;
  std::vector<hely> helyek;
};

// The offsets of data row r (1 to sor-1) of a loaded relation.
inline const std::uint32_t* hatarai(const tabla& t, std::size_t r) {
  return t.hatarok.data() + (r - 1) * static_cast<std::size_t>(t.oszlop + 1);
}

// Value k of a loaded relation's row whose offsets start at `h`.
inline std::string_view ertek_hatarbol(const char* szoveg, const std::uint32_t* h, int k) {
  // Offsets only grow along a row, and the text holds a terminating byte, so
  // `szoveg + eleje` stands within it.
  const std::uint32_t eleje = h[k];
  const std::uint32_t kozte = h[k + 1] - eleje;
  return std::string_view(szoveg + eleje, kozte - (kozte != 0));
}

// Cell (r, k) of the grid; empty outside what the table holds.
std::string_view ertek(const tabla& t, int r, int k);

// Reads the data rows of a table one after the other, each value straight
// from the loaded relation it comes from. A loaded relation reads as its own
// single source; a join result has at most 50 sources (a run has at most 9).
struct sorolvaso {
  std::size_t forrasszam = 0;
  std::array<const tabla*, kMaxOszlop> forrasok{};
  std::array<const char*, kMaxOszlop> szovegek{};        // each source's text
  std::array<hely, kMaxOszlop> helyek{};                 // where column k comes from
  std::array<const std::uint32_t*, kMaxOszlop> sorok{};  // each source's row in hand
  const char* szoveg_vege = nullptr;  // the end of the one text all sources read, if they share one
};

// Copies a value to `ide`, which has room for 16 bytes more than the value. A
// short value whose text goes on for 16 bytes from its start (`szoveg_vege`,
// the end of that text, or null when not known) is moved in one piece.
inline void masol_ertek(char* ide, std::string_view v, const char* szoveg_vege) {
  if (v.size() <= 16 && szoveg_vege != nullptr && szoveg_vege - v.data() >= 16)
    std::memcpy(ide, v.data(), 16);
  else
    masol_rovid(ide, v.data(), v.size());
}

// Starts reading `t`; its columns beyond 50 are not read.
sorolvaso olvaso(const tabla& t);

// Moves the reader to data row r of `t` (1 to sor-1).
void sorra_all(sorolvaso& o, const tabla& t, int r);

// Value k of the row in hand.
inline std::string_view ertek(const sorolvaso& o, int k) {
  const hely h = o.helyek[k];
  return ertek_hatarbol(o.szovegek[h.forras], o.sorok[h.forras], h.oszlop);
}

// Empties every cell; `sor` and `oszlop` stay.
void urit(tabla& t);

// Prints the rows in use on the console: each cell followed by one blank after
// column 0 and five blanks after every other column, then an end of line.
void kiir(const tabla& t);

// The input being read: the whole file, its name and the read position.
struct bemenet {
  std::string nev;
  std::string szoveg;
  std::size_t poz = 0;
};

extern bemenet inp;      // the input file
extern char ch;          // the latest character read
extern std::string str;  // the pending relation header, white space removed

// Loads the named file into `inp` and starts reading it from its first byte;
// refuses with `kNincsInput` when it cannot be opened or read.
void inp_megnyit(const std::string& nev);

// Starts reading `szoveg` as though it were the input file called `nev`.
void inp_szovegbol(std::string nev, std::string szoveg);

// Reads the join line into slots 1 to n of `nevek` and returns n (1 to 9).
// Warns first of a file that does not look like single-byte or UTF-8 text.
int nevbeolvas(std::array<std::string, kMaxNev + 1>& nevek);

// Reads the first relation header into `str`.
void elofeltolt();

// Loads the next relation block into `t` and leaves the header after it
// pending in `str`. Warns of a block whose name is not the join line's name in
// its place, of empty attribute names, and of data rows whose number of values
// is not the number of attributes.
void feltolt(tabla& t);

// The line of the input text that holds byte `poz`, counted from 1.
int sorszama(std::size_t poz);
