// The output file: the input file's text, one more line end, and the final
// table as one more relation block named result, its attribute names spaced
// out again.
//
// `masol` writes the copy; `eredmenyt_ir` the result block and `lezar`
// completes the file, which the run calls apart so that the new file
// replaces the old one only after the report has shown the final table
// (`ment` is the two in a row). The old output file is never lost to a failed
// run: the new one replaces it only once it is complete (`csere` in
// platform.h). The output file may not be the input file.
#pragma once

#include <string>
#include <string_view>

#include "kimenet.h"
#include "platform.h"
#include "tabla.h"

// The output file from `masol` until it is complete.
struct eredmenyfajl {
  std::string nev;  // the output file name as given
  csere fajl;
  kimenet ki;

  eredmenyfajl() = default;
  eredmenyfajl(const eredmenyfajl&) = delete;
  eredmenyfajl& operator=(const eredmenyfajl&) = delete;
  ~eredmenyfajl();  // removes an unfinished new file
};

// Opens the output file `ki_nev` and writes the copy of the input text
// `szoveg` (the file `be_nev`) followed by one line end. Refuses with
// `kHibasOutput`.
void masol(eredmenyfajl& f, const std::string& be_nev, const std::string& ki_nev,
           std::string_view szoveg);

// Opens the output file `ki_nev` for a text of its own (a script or a table
// for another program), written to `f.ki` and completed with `lezar`, with
// the checks and refusals of `masol`.
void megnyit(eredmenyfajl& f, const std::string& be_nev, const std::string& ki_nev);

// Appends the result block of `t` and completes the output file. Refuses with
// `kHibasOutput`; the old output file then stays as it was.
void ment(eredmenyfajl& f, const tabla& t);

// The two halves of `ment`: writing the result block, and completing (what
// waits in `f.ki` written out first).
void eredmenyt_ir(eredmenyfajl& f, const tabla& t);
void lezar(eredmenyfajl& f);

// Writes the separator line and the result block of `t`: the header line
// "result(" with the re-spaced names, then one line of comma-separated values
// per data row.
void eredmenyblokk(kimenet& ki, const tabla& t);

// A stored attribute name written again as name, blank and type: a blank
// before a closing "int", or before the last "c" of a char type. Any other
// name is written as it is stored.
std::string ujratagol(std::string_view nev);
