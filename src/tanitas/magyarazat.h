// Why a kept run's rows are where they are: where a row of a join result
// came from, which rows of each side of a join found no partner, and, for
// such a row, the rows of the other side nearest to it. Facts, not words: a
// front end words them in its language. Every row of every table is told.
//
// What is worked out once (a join's common attributes and rows without a
// partner, the indexes of the columns that rows are told against) is kept in the `magyarazo`, built as it is
// first asked; telling a row then costs what it has in common with the other
// side, not the other side's size.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kozel.h"
#include "lanc.h"
#include "oszlopindex.h"

// A row of a loaded relation: the relation's number (1 to n), the data row
// and its line in the input.
struct bemeneti_sor {
  int relacio = 0;
  int sor = 0;
  int sorszam = 0;
};

// A common attribute of a join, as the left side writes it, and a row's
// value of it.
struct kozos_ertek {
  std::string irva;
  std::string_view tarolt;
  std::string_view ertek;
};

// Where two rows part on an attribute: this row's value, the other's, and
// how near they are.
struct kulonbseg {
  std::string irva;
  std::string_view enyem;
  std::string_view ove;
  kozel_fajta fajta = kozel_fajta::mas;
};

// An attribute name that the two sides of a join write with two types: its
// name and its types on each side, each once.
struct ket_tipusu_nev {
  std::string nev;
  std::vector<std::string> bal;
  std::vector<std::string> jobb;
};

// What is known of join k once asked.
struct join_ismerete {
  bool kesz = false;
  std::vector<int> bal_oszlopok;  // the common attributes, each once: its left column
  std::vector<int> jobb_oszlopok;  // and its right one
  std::vector<bool> egesz;         // whether it is of an integer type
  std::vector<std::string> ketszer;  // the common attributes a side holds twice
  std::vector<ket_tipusu_nev> ket_tipus;
  std::vector<int> par_nelkul[2];  // the data rows of each side without a partner
};

struct magyarazo {
  const lanc* l = nullptr;
  std::vector<join_ismerete> joinok;        // per join
  std::map<std::pair<const tabla*, int>, oszlopindex> indexek;
};

magyarazo magyarazo_kezd(const lanc& l);

// The index of column k of `t`, a table of the run, for `kozeli_sorok`.
oszlopindex& oszlop_indexe(magyarazo& m, const tabla& t, int k);

// Whether column k of `t` is of an integer attribute.
bool egesz_oszlop(const tabla& t, int k);

// The loaded relations' rows that data row r of `t`, a table of the run, was
// made of, in the chain's order (a loaded relation's row is its own).
std::vector<bemeneti_sor> sor_forrasai(magyarazo& m, const tabla& t, int r);

// Where row r of join k's result came from: the loaded relations' rows, the
// rows of the results it went through (the row asked first, then those of
// joins 1 to k-1), and for each join 1 to k its common attributes (each
// once) with the row's value of each.
struct eredet {
  std::vector<bemeneti_sor> forrasok;
  std::vector<std::pair<int, int>> eredmenyek;  // join and row
  std::vector<std::vector<kozos_ertek>> egyezesek;
};
eredet sor_eredete(magyarazo& m, int k, int r);

// What join k is, as its explanations tell it: its common attributes, its
// rows without a partner on each side.
const join_ismerete& joinrol(magyarazo& m, int k);

// The tables of join k: side 0 is its left one (relation 1 or the result
// so far), side 1 its right one (relation k + 1).
const tabla& oldala(const magyarazo& m, int k, int oldal);

// Why data row r of side `oldal` of join k found no partner: its values of
// the common attributes; the other side's rows; the rows of the other side
// that are nearest to it (those that agree with it on the most common
// attributes, a near miss counted half an agreement; the first three, each
// with where it parts), how many are as near, and on how few and how many
// common attributes they agree; the names with two types, which the join
// keeps apart.
struct kozeli_sor {
  int sor = 0;
  std::vector<bemeneti_sor> forrasok;
  std::vector<kulonbseg> reszek;
};
struct miert_nincs {
  std::vector<kozos_ertek> ertekek;
  int masik_sorai = 0;
  std::vector<kozeli_sor> legkozelebbi;
  int legkozelebbi_szama = 0;
  int egyezik_legalabb = 0;
  int egyezik_legfeljebb = 0;
  std::vector<ket_tipusu_nev> ket_tipus;
};
miert_nincs miert_nincs_parja(magyarazo& m, int k, int oldal, int r);
