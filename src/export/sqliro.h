// The run as an SQL script that the sqlite3 shell, psql (PostgreSQL 13 or
// later) and DuckDB run unchanged to the rows of the result block: a table
// per loaded relation, its rows numbered in input order, and one SELECT that
// joins the tables on the very pairs of attributes the run joined on, orders
// the rows as the run did and names the columns as the result block does.
//
// Every value is a string literal and every column TEXT, so the databases
// compare bytes, as natjoin does. Before the SELECT a comment gives the same
// query written with NATURAL JOIN, or says where NATURAL JOIN, which joins on
// names alone, would part from natjoin (`elteres`).
//
// The script is gathered during a run, of which `sql_szkript` is a watcher
// (futas.h). Once the final table is shown, what
// SQL text cannot hold is refused (a `hiba`, thrown out of the run, before a
// byte is written), or the script is written where `cel` says.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "elteresek.h"
#include "futas.h"
#include "kimenet.h"
#include "tabla.h"
#include "uzenet.h"


// One such place: the attribute as written (name, blank, type) in relation
// `a` and in relation `b` (for `ketszer_marad`, the result's attribute twice).
struct elteres {
  elteres_fajta fajta;
  std::string a;
  std::string relacio_a;
  std::string b;
  std::string relacio_b;
};

// A column of a loaded relation: relation `relacio` (from 0) and its column.
struct relacio_oszlopa {
  int relacio;
  int oszlop;
};

struct sql_szkript : futas_figyelo {
  std::string be_nev;  // the input file, for a refusal's line
  nyelv ny = nyelv::magyar;  // the language of the script's comments
  // Where the script goes, asked once it is sure to be written: an output
  // file opened only then, standard output, or memory.
  std::function<kimenet&()> cel;

  // What the run showed, gathered step by step: the loaded relations, and
  // per join the pairs it joined on (left, right).
  std::vector<const tabla*> relaciok;
  std::vector<std::vector<std::pair<relacio_oszlopa, relacio_oszlopa>>> parok;

  // Once the script is written: where NATURAL JOIN parts (empty when it
  // gives the same).
  std::vector<elteres> elteresek;

  void lepest_lat(const lepes& l) override;
};
