// The writers of a table's rows: the console print (`kiir`) and the data
// lines of the result block. Most of a run's output is theirs, so they write
// through the buffer's fast protocol (kimenet.h): room for a row at once, then
// each value in one piece.
#pragma once

#include "kimenet.h"
#include "tabla.h"

// Prints the rows in use on the console: each cell followed by one blank
// after column 0 and five blanks after every other column, then a line end.
void kiir(const tabla& t);

// Writes the data rows of `t` to `ki` as the result block holds them: the
// values separated by commas, then the line end `sorvege` (one or two bytes).
void adatsorokat_vesszovel(kimenet& ki, const tabla& t, std::string_view sorvege = "\n");
