// The relation table: a relation in memory, read as a grid of cells whose
// row 0 holds the stored attribute names and rows 1 to sor-1 the data rows.
//
// A table stores only what is in use, and every value is a run of bytes of
// the input text: a loaded relation keeps, per data row, where its values
// start; a join result keeps, per data row, the numbers of the loaded
// relations' rows that it was made of. A cell outside the rows and columns in
// use reads as empty, so an empty cell costs nothing.
//
// Only this unit reads or writes a table's fields, but for `sor` and
// `oszlop`, which the others read. They read cells through `ertek` and a
// `sorolvaso`; the reader fills a relation through `relaciot_kezd`,
// `sor_hatarai` and `relaciot_lezar`, and the join stores its result through
// `joint_tarol`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ellenorzes.h"
#include "kapacitas.h"
#include "platform.h"

// A source row number fits 16 bits.
static_assert(kMaxSor - 1 <= std::numeric_limits<std::uint16_t>::max());

// The allocator of a table's large arrays: memory from the run's arena
// (`terulet_foglal`), given back all at once when a new input is loaded. A
// grown vector's new elements are left as they come, not cleared: their
// owner writes them all.
template <typename T>
struct terulet_foglalo {
  using value_type = T;
  terulet_foglalo() = default;
  template <typename U>
  terulet_foglalo(const terulet_foglalo<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(terulet_foglal(n * sizeof(T))); }
  void deallocate(T*, std::size_t) {}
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
// its source relation number `forras`.
struct hely {
  int forras;
  int oszlop;
};

enum class tablafajta : unsigned char { ures, relacio, join };

struct tabla {
  int sor = 0;     // rows in use, header row included
  int oszlop = 0;  // columns in use

  tablafajta fajta = tablafajta::ures;
  std::vector<std::string> fej;  // row 0: the stored attribute names
  // What messages tell of a table: the relation's name as its header gives
  // it (a join result: the names of its relations), per column the length of
  // the attribute's name as written before the white space that parts it
  // from its type, and the input line of the header (a join result: its last
  // relation's).
  std::string nev;
  std::vector<std::size_t> nevhossz;
  int fejsor = 0;
  std::string_view szoveg;  // the input text that the values stand in

  // A loaded relation: per data row, `oszlop` + 1 offsets into `szoveg`.
  // Value k starts at offset k and ends one byte (its comma) before offset
  // k + 1; a row's missing values are empty ones a byte apart past its end.
  std::uint32_t* hatarok = nullptr;
  std::uint32_t* sorszamok = nullptr;  // per data row, its line in the input
  bool rovid_sora = false;     // a row has fewer values than attributes
  bool rovid_ertekei = false;  // every value is shorter than `kRovidErtek` bytes

  // A join result: per data row, the row number in each of `forrasok` that
  // the row was made of, and per column its `hely`. Its sources must outlive
  // it.
  std::vector<const tabla*> forrasok;
  std::vector<std::uint16_t, terulet_foglalo<std::uint16_t>> forrassorok;
  std::vector<hely> helyek;
  // Per data row, the left and the right row it was joined from.
  std::vector<std::pair<int, int>> parok;
};

// A value whose text is no longer than this is written in one piece.
constexpr std::size_t kRovidErtek = 16;

// Cell (r, k); empty outside what the table holds.
std::string_view ertek(const tabla& t, int r, int k);

// The relation's name as its header gives it; a join result's is the names
// of its relations.
const std::string& tabla_neve(const tabla& t);

// Attribute k as written: its name, then its type (empty when the header had
// no white space in it).
std::pair<std::string_view, std::string_view> nev_es_tipus(const tabla& t, int k);

// An attribute as written, from its stored name and its name's length as
// written: name, blank and type, or the name alone (empty when it has
// neither).
std::string irva(std::string_view tarolt, std::size_t nevhossz);

// Attribute k of `t` as written.
std::string irva(const tabla& t, int k);

// The first column of `t` whose stored name is `nev` (-1 for none), whether
// there is one, and how many there are.
int elso_oszlopa(const tabla& t, std::string_view nev);
inline bool fejlecben(const tabla& t, std::string_view nev) { return elso_oszlopa(t, nev) >= 0; }
int hanyszor(const tabla& t, std::string_view nev);

// The input line of a loaded relation's header; for a join result, of its
// last relation's.
int fejlec_sorszama(const tabla& t);

// The input text that the values of `t` stand in.
std::string_view tabla_szovege(const tabla& t);

// The loaded relations that the rows of `t` are made of: 1 for a loaded
// relation.
std::size_t forrasszam(const tabla& t);

// Whether every value of `t` is shorter than `kRovidErtek` bytes.
bool rovid_ertekei(const tabla& t);

// Empties every cell; `sor` and `oszlop` stay, and the join sets them.
void urit(tabla& t);

// --- filling a loaded relation ------------------------------------------------

// A relation's header as the reader read it.
struct fejlec {
  std::string nev;                    // the relation's name
  int sorszam = 0;                    // the input line where the name stands
  std::vector<std::string> nevek;     // the stored attribute names
  std::vector<std::size_t> nevhossz;  // each one's name's length, as written
  // The attributes after which a comma inside a type's parentheses, as in
  // decimal(10,2), parted the header (for the reader's warning).
  std::vector<std::size_t> tipusban_vesszo;
};

// The header of `t` as the reader gives one: its name, line, stored
// attribute names and their names' lengths as written.
fejlec tabla_fejlece(const tabla& t);

// Makes `t` a relation of the input text `szoveg` with the header `f` (1 to
// 50 attributes) and room for `max_sor` data rows.
void relaciot_kezd(tabla& t, std::string_view szoveg, fejlec f, std::size_t max_sor);

// Where the reader stores the `oszlop` + 1 offsets of data row r.
inline std::uint32_t* sor_hatarai(tabla& t, int r) {
  NJ_ELLENORIZ(t.fajta == tablafajta::relacio && r >= 1 && r < kMaxSor);
  return t.hatarok + static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(t.oszlop + 1);
}

// Where the reader stores the input line of data row r.
inline void sor_sorszamat_tarol(tabla& t, int r, int sorszam) {
  NJ_ELLENORIZ(t.fajta == tablafajta::relacio && r >= 1 && r < kMaxSor && sorszam >= 1);
  t.sorszamok[r - 1] = static_cast<std::uint32_t>(sorszam);
}

// Ends the loading: rows 1 to `sor`-1 are stored.
void relaciot_lezar(tabla& t, int sor, bool rovid_sora, bool rovid_ertekei);

// --- storing a join result -----------------------------------------------------

// A column of a join result: column `oszlop` of the left table, or of the
// right one when `jobbrol`.
struct oszlopforras {
  bool jobbrol;
  int oszlop;
};

// Stores the join of `bal` and `jobb` in `cel`: its columns, in order, and its
// data rows, each a pair of a left and a right data row number. The two
// tables' sources together may be at most 50.
void joint_tarol(tabla& cel, const tabla& bal, const tabla& jobb,
                 const std::vector<oszlopforras>& oszlopok, std::vector<std::pair<int, int>> parok);

// --- where a row came from ---------------------------------------------------------

// The left and the right data row that data row r of a join result was made
// of, in the two tables it was joined from. Inline: the join's warnings walk
// every row of a result with it.
inline std::pair<int, int> joinolt_sorok(const tabla& t, int r) {
  NJ_ELLENORIZ(t.fajta == tablafajta::join && r >= 1 && r < t.sor);
  return t.parok[static_cast<std::size_t>(r - 1)];
}

// The loaded relation that is source f of a join result (a loaded relation
// is its own single source), and the row of it that data row r came from.
const tabla* forrasa(const tabla& t, std::size_t f);
int forras_sora(const tabla& t, int r, std::size_t f);

// The loaded relation that column k of `t` comes from, and its column there:
// `t` itself and k for a loaded relation.
std::pair<const tabla*, int> oszlop_forrasa(const tabla& t, int k);

// Where data row r of a loaded relation starts in the input text, and its
// line there.
std::size_t adatsor_helye(const tabla& t, int r);
int adatsor_sorszama(const tabla& t, int r);

// The input line of the value in column k of data row r of `t`: the line of
// the loaded relation's row that it comes from.
int ertek_sorszama(const tabla& t, int r, int k);

// --- reading the data rows -------------------------------------------------------

// The value of `szoveg` whose offsets stand at `hatarok`: it starts at its
// offset and ends one byte (its comma) before the next one.
inline std::string_view ertek_hatarokbol(const char* szoveg, const std::uint32_t* hatarok) {
  return std::string_view(szoveg + hatarok[0], hatarok[1] - hatarok[0] - 1);
}

// Reads the data rows of a table one after the other, each value straight
// from the loaded relation it comes from. A loaded relation reads as its own
// single source; a join result has at most 50 sources (a run has at most 9).
struct sorolvaso {
  std::size_t forrasszam = 0;
  std::array<const tabla*, kMaxOszlop> forrasok{};
  std::array<std::size_t, kMaxOszlop> forrasindex{};     // each source's place in the table's
  std::string_view szoveg;                               // the text that all sources read
  std::array<hely, kMaxOszlop> helyek{};                 // where column k comes from
  std::array<const std::uint32_t*, kMaxOszlop> alap{};   // each source's offsets
  std::array<std::size_t, kMaxOszlop> lepes{};           // and the offsets of a row
  std::array<const std::uint32_t*, kMaxOszlop> sorok{};  // each source's row in hand
};

// Starts reading `t`; its columns beyond 50 are not read.
sorolvaso sorolvaso_kezd(const tabla& t);

// Starts reading only the columns `oszlopok[0]` to `oszlopok[n - 1]` of `t`,
// as the reader's columns 0 to n-1, and only the sources they come from (a
// join reads its key columns so).
sorolvaso sorolvaso_kezd(const tabla& t, const int* oszlopok, int n);

// Moves the reader to data row r of `t`, the table it reads.
inline void sorra_all(sorolvaso& o, const tabla& t, int r) {
  NJ_ELLENORIZ(r >= 1 && r < t.sor && o.forrasszam <= static_cast<std::size_t>(kMaxOszlop));
  if (t.fajta != tablafajta::join) {
    o.sorok[0] = o.alap[0] + static_cast<std::size_t>(r - 1) * o.lepes[0];
    return;
  }
  const std::uint16_t* sorszamok =
      t.forrassorok.data() + static_cast<std::size_t>(r - 1) * t.forrasok.size();
  for (std::size_t f = 0; f < o.forrasszam; ++f)
    o.sorok[f] = o.alap[f] + static_cast<std::size_t>(sorszamok[o.forrasindex[f]] - 1) * o.lepes[f];
}

// Value k of the row in hand.
inline std::string_view ertek(const sorolvaso& o, int k) {
  const hely h = o.helyek[k];
  return ertek_hatarokbol(o.szoveg.data(), o.sorok[h.forras] + h.oszlop);
}

// Reads one column of a table, a data row at a time in any order: a check
// that looks at a whole column reads a value in a few instructions, where a
// `sorolvaso` that moves to the row costs about 20.
struct oszlopolvaso {
  const char* szoveg = nullptr;
  const std::uint32_t* alap = nullptr;  // the source's offsets, at the column
  std::size_t lepes = 0;                // the offsets of a source row
  // A join result's: per data row its `forrasszam` source rows, of which
  // the column's source is number `forras`.
  const std::uint16_t* forrassorok = nullptr;
  std::size_t forrasszam = 0;
  std::size_t forras = 0;
  int sor = 0;  // the table's rows
};

// Starts reading column k of `t`, one of its columns in use.
oszlopolvaso oszlopolvaso_kezd(const tabla& t, int k);

// The value of data row r.
inline std::string_view ertek(const oszlopolvaso& o, int r) {
  NJ_ELLENORIZ(r >= 1 && r < o.sor);
  const std::size_t i = static_cast<std::size_t>(r - 1);
  const std::size_t sor =
      o.forrasszam == 0 ? i : o.forrassorok[i * o.forrasszam + o.forras] - std::size_t{1};
  return ertek_hatarokbol(o.szoveg, o.alap + sor * o.lepes);
}

// Calls f(r, value) for the data rows r of the column that `o` reads, in
// order, until f returns false. A loaded relation's value costs two loads
// and no index arithmetic: the scans that look at every row of a column.
template <typename F>
void oszlopon_vegig(const oszlopolvaso& o, F f);

// Calls f(r) for the data rows r of the column that `o` reads, in order,
// whose value's first byte `jo` accepts (of an empty value, the byte after
// it): one load a loaded relation's row, for a scan that tells most rows by
// their first byte.
template <typename J, typename F>
void elso_bajtok_szerint(const oszlopolvaso& o, J jo, F f) {
  if (o.forrasszam != 0) {
    oszlopon_vegig(o, [&](int r, std::string_view v) {
      if (jo(*v.data())) f(r);
      return true;
    });
    return;
  }
  const char* const szoveg = o.szoveg;
  const std::size_t lepes = o.lepes;
  const std::uint32_t* h = o.alap;
  for (int r = 1; r < o.sor; ++r, h += lepes)
    if (jo(szoveg[*h])) [[unlikely]]
      f(r);
}

template <typename F>
void oszlopon_vegig(const oszlopolvaso& o, F f) {
  if (o.forrasszam == 0) {
    const char* const szoveg = o.szoveg;
    const std::size_t lepes = o.lepes;
    const std::uint32_t* h = o.alap;
    for (int r = 1; r < o.sor; ++r, h += lepes)
      if (!f(r, ertek_hatarokbol(szoveg, h))) return;
    return;
  }
  for (int r = 1; r < o.sor; ++r)
    if (!f(r, ertek(o, r))) return;
}

// The row in hand as a writer's loop reads it: kept in locals, since a byte
// written may alias anything and would make the compiler read the reader
// again after every value.
struct sornezet {
  const char* szoveg;
  const hely* helyek;
  const std::uint32_t* const* sorok;
};

inline sornezet nezet(const sorolvaso& o) {
  return {o.szoveg.data(), o.helyek.data(), o.sorok.data()};
}

// Value k of the row in hand.
inline std::string_view ertek(const sornezet& n, int k) {
  const hely h = n.helyek[k];
  return ertek_hatarokbol(n.szoveg, n.sorok[h.forras] + h.oszlop);
}

// The offsets of the row in hand of a loaded relation, and its value k:
// column k of a single source is its value k.
inline const std::uint32_t* egy_forras_sora(const sornezet& n) { return n.sorok[0]; }
inline std::string_view egy_forras_erteke(const sornezet& n, const std::uint32_t* sor, int k) {
  return ertek_hatarokbol(n.szoveg, sor + k);
}

// A run of a table's columns that come from consecutive columns of one
// source: in the input text its values stand with their commas just as the
// result block writes them.
struct futam {
  int forras;
  int oszlop;
  int db;
};

// Puts in `ki` the runs of the reader's first `n` columns, in order. False
// when a source has a row with fewer values than attributes, whose missing
// values stand apart from the text.
bool futamokra_bont(const sorolvaso& o, int n, std::vector<futam>& ki);

// The values of run `f` of the row in hand, with the commas between them.
inline std::string_view futam_erteke(const sornezet& n, const futam& f) {
  const std::uint32_t* const hatarok = n.sorok[f.forras] + f.oszlop;
  return std::string_view(n.szoveg + hatarok[0], hatarok[f.db] - hatarok[0] - 1);
}
