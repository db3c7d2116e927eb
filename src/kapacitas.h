// The capacities of the input format: how many names, rows, columns and
// common attribute pairs a run may hold. Each limit itself is allowed; one
// more is refused, and the refusal names the limit from here.
#pragma once

constexpr int kMaxNev = 9;                // names on the join line
constexpr int kMaxSor = 10000;            // rows of a table, header row included
constexpr int kMaxAdatsor = kMaxSor - 1;  // data rows of a table
constexpr int kMaxOszlop = 50;            // columns of a table, values of a data row
constexpr int kMaxKozos = 50;             // common attribute pairs of one join

// A judged answer's rows of one kind of finding (missing, extra, counted
// otherwise) that are told one by one; those beyond are counted.
constexpr int kMaxReszletezett = 10;

// The SQL script's: a statement of at most kSqlUtasitas bytes, well under
// SQLite's 1,000,000,000 and PostgreSQL's 1 GB (a longer value goes in in
// pieces), and a row's values of at most kSqlSor bytes together, which
// SQLite's largest row (1,000,000,000 bytes) holds with its record's header.
// A test build lowers them, to show long values at a size it can afford.
#ifndef NATJOIN_SQL_UTASITAS
#define NATJOIN_SQL_UTASITAS 100000000
#endif
#ifndef NATJOIN_SQL_SOR
#define NATJOIN_SQL_SOR 999000000
#endif
constexpr unsigned long long kSqlUtasitas = NATJOIN_SQL_UTASITAS;
constexpr unsigned long long kSqlSor = NATJOIN_SQL_SOR;
