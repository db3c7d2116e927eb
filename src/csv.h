// The final table as CSV, for a spreadsheet (RFC 4180): a header line of the
// attribute names as the result block writes them, then a line per data row,
// every line ended with CR LF; a field is quoted, its quotes doubled, only
// when it holds a quote, a comma or a line end.
#pragma once

#include "kimenet.h"
#include "tabla.h"

void csv_ir(kimenet& ki, const tabla& t);
