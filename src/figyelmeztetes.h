// Warnings: input that the run accepts as it stands but that seldom means what
// its writer wanted (a value with a blank in it, a join without a common
// attribute, a file saved as UTF-16, ...). Each is one line on standard error,
// "natjoin: FILE:LINE: figyelmeztetes: TEXT"; the run goes on, and its console
// report, output file and exit status stay as they are. The reader and the
// joins find them in the order they work; they are written in the order of
// the input's lines once the input is read and joined, or refused, and where
// one line has more than one, each quotes the line. A long file can repeat
// one mistake on every row: the finders show the first three of one kind for
// one relation, then one line that counts the rest, right after the third.
//
// What a warning says is a message (uzenet.h), worded in the language asked
// for. The warnings of one input are a `figyelmeztetesek` value that the run
// owns and hands to the reader and to each join.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "uzenet.h"

// Where a warning goes: the input line it names (0 for a line that counts),
// what it says, and its line as standard error shows it.
using figyelmeztetes_kiiro =
    std::function<void(int sorszam, const uzenet& mit, const std::string& szovegsor)>;

// A warning found, to be written in its place: `kulcs` is the line it is
// written by (a line that counts: the line of the warning before it).
struct talalt_figyelmeztetes {
  int kulcs = 0;
  int sorszam = 0;
  uzenet mit;
};

struct figyelmeztetesek {
  std::string bemenet_nev;  // the input file, as standard error shows it
  nyelv ny = nyelv::magyar;
  // Closed: one warning has explained all that would follow (a file that is
  // not single-byte text makes every row and header look wrong), so no
  // further one is shown.
  bool lezarva = false;
  figyelmeztetes_kiiro kiiro;  // standard error when empty
  std::vector<talalt_figyelmeztetes> talalt;  // found, not yet written
};

// The warnings of the input file `bemenet_nev`, in `ny`, going to `kiiro`.
figyelmeztetesek figyelmeztetesek_kezd(const std::string& bemenet_nev, nyelv ny = nyelv::magyar,
                                       figyelmeztetes_kiiro kiiro = {});

// A warning about line `sorszam` of the input file.
void figyelmeztet(figyelmeztetesek& f, int sorszam, uzenet mit);

// Writes the warnings found so far in the order of their lines, those of
// one line in the order found, each of a line with more than one quoting
// the line of `szoveg`, the input's text.
void figyelmeztetesek_kiir(figyelmeztetesek& f, std::string_view szoveg);

// Counts the warnings of one kind for one relation.
struct szamlalo {
  int db = 0;
  // Counts one more; whether it is to be shown.
  bool mutat() { return ++db <= 3; }
};

// After the last one of a kind: the line that counts those not shown, if any,
// "natjoin: FILE: figyelmeztetes: TEXT", `mit` saying it with the number not
// shown as its last value.
void osszegez(figyelmeztetesek& f, const szamlalo& sz, uzenet mit);
