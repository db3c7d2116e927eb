// Warnings: input that the run accepts as it stands but that seldom means what
// its writer wanted (a value with a blank in it, a join without a common
// attribute, a file saved as UTF-16, ...). Each is one line on standard error,
// "natjoin: FILE:LINE: figyelmeztetes: TEXT", written when it is found; the run
// goes on, and its console report, output file and exit status stay as they
// are. A long file can repeat one mistake on every row: the finders show the
// first three of one kind for one relation, then one line that counts the rest.
#pragma once

#include <string>
#include <string_view>

// Where the lines go: standard error, unless a front end sets another. It
// gets each line with the input line it names (0 for a line that counts).
extern void (*figyelmeztetes_kiiro)(int sorszam, const std::string& szovegsor);

// Starts the warnings of a new input, the file `bemenet_nev` as the lines
// name it; the reader calls it for every input it starts.
void figyelmeztetesek_kezd(std::string bemenet_nev);

// Closes the warnings of this input: one has explained all that would follow
// (a file that is not single-byte text makes every row and header look
// wrong), so no further one is shown.
void figyelmeztetesek_lezar();

// Shows a warning about line `sorszam` of the input file.
void figyelmeztet(int sorszam, std::string_view szoveg);

// Counts the warnings of one kind for one relation.
struct szamlalo {
  int db = 0;
  // Counts one more; whether it is to be shown.
  bool mutat() { return ++db <= 3; }
};

// After the last one of a kind: the line that counts those not shown, if any,
// "natjoin: FILE: figyelmeztetes: MI es meg N hasonlo sor".
void osszegez(const szamlalo& sz, std::string_view mi);
