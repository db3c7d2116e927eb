// The capacities of the input format: how many names, rows, columns and
// common attribute pairs a run may hold. Each limit itself is allowed; one
// more is refused, and the refusal names the limit from here.
#pragma once

constexpr int kMaxNev = 9;                // names on the join line
constexpr int kMaxSor = 10000;            // rows of a table, header row included
constexpr int kMaxAdatsor = kMaxSor - 1;  // data rows of a table
constexpr int kMaxOszlop = 50;            // columns of a table, values of a data row
constexpr int kMaxKozos = 50;             // common attribute pairs of one join
