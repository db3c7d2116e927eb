// Relations: the in-memory relation table and the reader of the input file.
//
// A `tabla` behaves as a grid of 10000 rows by 50 columns of text cells, row 0
// holding the attribute names, but it stores only what is in use. Every data
// value is a run of bytes of the input text: a loaded relation keeps, per data
// row, where its values start, and a join result keeps, per row, the numbers
// of the relation rows it was made of. A cell outside the rows and columns in
// use reads as empty, so an empty cell costs nothing. Only this unit reads or
// writes a table's storage; the others read cells through `ertek` and a
// `sorolvaso`, and the join hands its result over through `joint_tarol`.
//
// The reader loads the whole input file once and walks it from front to back:
// `nevbeolvas` reads the join line, `elofeltolt` the first relation header and
// `feltolt` one relation block at a time. Input that breaks a capacity or ends
// where the run still needs data is refused with a `hiba` naming the line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hiba.h"
#include "konzol.h"
#include "platform.h"

// Capacities of the input format.
constexpr int kMaxNev = 9;      // names on the join line
constexpr int kMaxSor = 10000;  // rows of a table, header row included
constexpr int kMaxOszlop = 50;  // columns of a table, values of a data row

// Bytes that stand readable after the input text's end: a missing value of a
// row at the very end starts up to 50 bytes past it, and a short value is
// moved in one 16-byte piece (see `ertek_ir`).
constexpr std::size_t kSzovegUtan = static_cast<std::size_t>(kMaxOszlop) + 16;

// The allocator of a table's large arrays: memory from `terulet_foglal`,
// given back all at once when a new input is read.
template <typename T>
struct terulet_foglalo {
  using value_type = T;
  terulet_foglalo() = default;
  template <typename U>
  terulet_foglalo(const terulet_foglalo<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(terulet_foglal(n * sizeof(T))); }
  void deallocate(T*, std::size_t) {}
  // A grown vector's new elements are left as they come, not cleared: its
  // owner writes them all. Clearing a join result's row numbers took 0.9 of
  // chain9's million instructions.
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  bool operator==(const terulet_foglalo&) const { return true; }
};

// Where the values of a join result's column come from: column `oszlop` of
// source relation `forras` (an index into the result's `forrasok`).
struct hely {
  int forras;
  int oszlop;
};

struct tabla {
  std::vector<std::string> fej;  // row 0: the stored attribute names
  int sor = 0;                   // rows in use, header row included
  int oszlop = 0;                // columns in use

  // What warnings tell of a table: the relation's name as its header gives it
  // (a join result: the names of its relations), and per column the length of
  // the attribute's name as written, before the white space that parts it
  // from its type (the whole stored name when nothing does). `fejpoz` is the
  // offset of a loaded relation's header in the input.
  std::string nev;
  std::vector<std::size_t> nevhossz;
  std::size_t fejpoz = 0;

  // A loaded relation holds, per data row, `oszlop` + 1 offsets into
  // `betoltott`, the input text: value k starts at offset k and ends one byte
  // (its comma) before offset k + 1. A row's missing values are empty ones
  // placed a byte apart past its end.
  std::string_view betoltott;
  std::uint32_t* hatarok = nullptr;  // from `terulet_foglal`
  bool rovid_sora = false;           // a row with fewer values than attributes
  bool rovid_ertekei = false;        // every value is shorter than `kRovidErtek` bytes

  // A join result holds, per data row, one row number of each loaded relation
  // in `forrasok` that the row was made of, and per column its `hely`. It
  // reads its cells from those relations, which must outlive it.
  std::vector<const tabla*> forrasok;
  std::vector<std::uint16_t, terulet_foglalo<std::uint16_t>> forrassorok;
  std::vector<hely> helyek;
};

// A source row number fits its 16 bits.
static_assert(kMaxSor - 1 <= std::numeric_limits<std::uint16_t>::max());

// Whether `t` is a join result, not a loaded relation.
inline bool join_eredmeny(const tabla& t) { return !t.forrasok.empty(); }

// Cell (r, k) of the grid; empty outside what the table holds.
std::string_view ertek(const tabla& t, int r, int k);

// Attribute k of `t` as written: its name, then its type (empty when the
// header had no white space in it).
std::pair<std::string_view, std::string_view> nev_es_tipus(const tabla& t, int k);

// How a message names `t`: "a(z) NAME relacio", or for a join result "az
// eddigi eredmeny (NAMES)".
std::string megnevezes(const tabla& t);

// The line of the input where a loaded relation's header stands; for a join
// result, the header of its last relation.
int fejlec_sora(const tabla& t);

// The loaded relations that the rows of `t` are made of: 1 for a loaded
// relation.
std::size_t forrasszam(const tabla& t);

// Empties every cell; `sor` and `oszlop` stay.
void urit(tabla& t);

// Prints the rows in use on the console: each cell followed by one blank after
// column 0 and five blanks after every other column, then an end of line.
void kiir(const tabla& t);

// A column of a join result: column `oszlop` of the left table, or of the
// right one when `jobbrol`.
struct oszlopforras {
  bool jobbrol;
  int oszlop;
};

// Stores the join of `bal` and `jobb` in `cel`: its columns, in order, and its
// data rows, each a pair of a left and a right data row number. The two tables'
// sources together may be at most 50.
void joint_tarol(tabla& cel, const tabla& bal, const tabla& jobb,
                 const std::vector<oszlopforras>& oszlopok,
                 const std::vector<std::pair<int, int>>& parok);

// Reads the data rows of a table one after the other, each value straight
// from the loaded relation it comes from. A loaded relation reads as its own
// single source; a join result has at most 50 sources (a run has at most 9).
struct sorolvaso {
  std::size_t forrasszam = 0;
  std::array<const tabla*, kMaxOszlop> forrasok{};
  std::array<std::size_t, kMaxOszlop> forrasindex{};     // each source's place in the table's
  const char* szoveg = nullptr;                          // the text that all sources read
  std::array<hely, kMaxOszlop> helyek{};                 // where column k comes from
  std::array<const std::uint32_t*, kMaxOszlop> alap{};   // each source's offsets
  std::array<std::size_t, kMaxOszlop> lepes{};           // and the offsets of a row
  std::array<const std::uint32_t*, kMaxOszlop> sorok{};  // each source's row in hand
};

// Starts reading `t`; its columns beyond 50 are not read.
sorolvaso olvaso(const tabla& t);

// Starts reading only the columns `oszlopok[0]` to `oszlopok[n - 1]` of `t`,
// as the reader's columns 0 to n-1, and only the sources they come from (a
// join reads its key columns so).
sorolvaso olvaso(const tabla& t, const int* oszlopok, int n);

// Moves the reader to data row r of `t` (1 to sor-1).
inline void sorra_all(sorolvaso& o, const tabla& t, int r) {
  if (!join_eredmeny(t)) {
    o.sorok[0] = o.alap[0] + static_cast<std::size_t>(r - 1) * o.lepes[0];
    return;
  }
  const std::uint16_t* sorszamok =
      t.forrassorok.data() + static_cast<std::size_t>(r - 1) * t.forrasok.size();
  for (std::size_t f = 0; f < o.forrasszam; ++f)
    o.sorok[f] = o.alap[f] + static_cast<std::size_t>(sorszamok[o.forrasindex[f]] - 1) * o.lepes[f];
}

// The value of `szoveg` whose offsets stand at `hatarok`: it starts at its
// offset and ends one byte (its comma) before the next one. A missing value
// starts past the row's end, at most 50 bytes past the text's.
inline std::string_view ertek_hatarokbol(const char* szoveg, const std::uint32_t* hatarok) {
  return std::string_view(szoveg + hatarok[0], hatarok[1] - hatarok[0] - 1);
}

// Value k of the row in hand.
inline std::string_view ertek(const sorolvaso& o, int k) {
  const hely h = o.helyek[k];
  return ertek_hatarokbol(o.szoveg, o.sorok[h.forras] + h.oszlop);
}

// Writes the data rows of `t` to `ki` as the result block holds them: the
// values separated by commas, then the line end.
void adatsorokat_vesszovel(kimenet& ki, const tabla& t);

// The input being read: the whole file, its name and the read position. The
// text is followed by `kSzovegUtan` readable bytes.
struct bemenet {
  std::string nev;
  std::string_view szoveg;
  std::size_t poz = 0;
};

extern bemenet inp;      // the input file
extern char ch;          // the latest character read
extern std::string str;  // the pending relation header, white space removed

// Loads the named file into `inp` and starts reading it from its first byte;
// refuses with `kNincsInput` when it cannot be opened or read.
void inp_megnyit(const std::string& nev);

// Starts reading a copy of `szoveg` as though it were the input file called
// `nev`. Tables loaded from an earlier input are no longer valid.
void inp_szovegbol(std::string nev, std::string_view szoveg);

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
