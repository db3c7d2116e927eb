// The console: the report's buffer on standard output, the file names typed
// at the prompts, and the wait for a key press at the end of the run.
//
// `konzol` is flushed at every line end on a terminal, elsewhere when its
// buffer is full, before standard input is read, before the wait and before
// the run ends.
#pragma once

#include <string>

#include "kimenet.h"

// The console report: standard output.
extern kimenet konzol;

// Points `konzol` at standard output, line by line when it is a terminal.
void konzol_indit();

// Reads one file name from standard input: a white-space-delimited word, or
// the text between double quotes, blanks included (as a console types a file
// dragged onto it). An empty name when the input ends first.
std::string szot_olvas();

// Flushes the console report and waits for a key press when standard input
// and standard output are both a terminal.
void varakozas();
