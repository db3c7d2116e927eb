// Refusals: a run that cannot go on ends with an exit status and one line on
// standard error that names the file and, for the input, the line. What the
// line says is a message (uzenet.h): a kind and its values, worded in the
// language asked for.
#pragma once

#include <string>

#include "uzenet.h"

// Exit statuses of a refused run.
constexpr int kNincsInput = 1;   // the input file cannot be opened or read
constexpr int kHibasInput = 2;   // the input breaks a capacity or ends early
constexpr int kHibasOutput = 3;  // the output file cannot be written

// A refusal: the run ends with status `kod` and one line on standard error
// naming `fajl` and, when not 0, its line `sorszam`.
struct hiba {
  int kod;
  std::string fajl;
  int sorszam;
  uzenet mit;    // what it says
  int join = 0;  // the join that was refused, counted from 1; 0 for another refusal
};

// Refuses the run: throws the `hiba`, which `main` reports.
[[noreturn]] void elutasit(int kod, std::string fajl, int sorszam, uzenet mit);

// The file that the refusal's line names: its own, or for a refusal of the
// input that names none, `be_nev`; none when empty.
std::string hiba_fajlja(const hiba& h, const std::string& be_nev);

// The refusal's line, "natjoin: FILE:LINE: MESSAGE" and its end, with the
// names as the error output shows them and the message in `ny`. A refusal of
// the input that names no file names `be_nev`.
std::string hibasor(hiba h, const std::string& be_nev, nyelv ny = nyelv::magyar);
