// The reader of the input text, which it walks once from front to back:
// `nevbeolvas` reads the join line, `elofeltolt` the first relation header
// and `feltolt` one relation block at a time. It warns of what seldom means
// what its writer wanted, and refuses input that breaks a capacity or ends
// where the run still needs data, naming the line.
//
// Its whole state is in the program-wide `inp`, `ch` and `str`, which
// `olvasast_kezd` sets up for a new input.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "figyelmeztetes.h"
#include "tabla.h"

// Where the header of the next relation block stands.
enum class fuggo {
  nincs,    // there is none: the input ended
  hianyos,  // the input ended inside it
  kesz      // it is in `str`
};

// The input being read, and where the reader stands in it.
struct folyam {
  std::string nev;                      // the input file, as messages name it
  std::string_view szoveg;              // the input text (bemenet.h)
  std::size_t poz = 0;                  // the next byte to read
  int sorszam = 1;                      // its line: the line feeds before it, and 1
  std::size_t utolso = 0;               // the last byte read, for a refusal's line
  std::size_t fej_kezd = 0;             // where the pending header begins
  int fej_sorszam = 0;                  // the line where its name stands
  fuggo fejlec = fuggo::nincs;          // the pending header
  int blokkszam = 0;                    // relation blocks loaded so far
  std::vector<std::string> join_nevek;  // the names on the join line
  figyelmeztetesek* figyelo = nullptr;  // the run's warnings, which the reader adds to
};

extern folyam inp;       // the input being read
extern char ch;          // the latest byte read
extern std::string str;  // the pending relation header, white space removed

// Starts reading `szoveg`, an input text (bemenet.h), as the input file
// `nev`, from its first byte; its warnings go to `f`, which the reader uses
// until the next input.
void olvasast_kezd(std::string nev, std::string_view szoveg, figyelmeztetesek& f);


// Reads the join line into slots 1 to n of `nevek` and returns n (1 to 9).
// Warns first of a file that does not look like single-byte or UTF-8 text.
int nevbeolvas(std::array<std::string, kMaxNev + 1>& nevek);

// Reads the first relation header into `str`.
void elofeltolt();

// A data row as the reader read it: its input line and its number of values.
struct beolvasott_sor {
  int sorszam;
  std::size_t ertekszam;
};

// Loads the next relation block into `t` and leaves the header after it
// pending in `str`. Warns of a block whose name is not the join line's name in
// its place, of empty attribute names, and of data rows whose number of values
// is not the number of attributes. With `fej`, the block has no header in the
// text: its data rows start at the next word, and `fej` is its header. With
// `sorok`, each data row as read is put there too.
void feltolt(tabla& t, const fejlec* fej = nullptr, std::vector<beolvasott_sor>* sorok = nullptr);

// Reads `szoveg` (bemenet.h), the text `nev`, as one relation block whose
// header may be left out: a first word that holds an opening parenthesis
// begins it, and without one `fej` is the block's header. Loads the block
// into `t` as `feltolt` loads one and returns each data row's line and
// number of values; the reading stops at the end or at a word that begins
// another header, whose line `masik_fejlec` gets (0 when none). Refuses as
// `feltolt` does; its warnings go to `f`.
std::vector<beolvasott_sor> blokkot_olvas(std::string nev, std::string_view szoveg,
                                          const fejlec& fej, tabla& t, figyelmeztetesek& f,
                                          int& masik_fejlec);
