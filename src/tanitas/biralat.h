// A learner's answer judged against a kept run's final table: compared as a
// bag of rows, columns matched by stored attribute name, values byte for
// byte; and for each difference what tells it: a missing row's input rows,
// an extra row's values found in no input row, its nearest combination of
// input rows and the join that drops it or where its row parts from the
// answer's, a row counted another number of times, a column missing, one too
// many, one kept twice, one that no relation has. Findings, not words: the
// console words them in its language, the web page in its own.
//
// How much the findings tell is a hint level, lowest first: the verdict
// only; the kinds (how many rows are missing, extra or counted otherwise, and
// the column findings, naming no row); the rows (a missing row's input rows
// but not its values, an extra or miscounted row, which is the learner's
// own, with the input rows nearest to it and the attributes where they part,
// but no value of the input there but a near miss's own); or everything.
// Below everything, nothing told holds a value of a result row that the
// answer does not hold.
//
// An answer's score, 0 to 100, is the teacher's partial credit (pontszam).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "leletek.h"
#include "magyarazat.h"
#include "valasz.h"

enum class tipp_szint { itelet, fajtak, sorok, minden };

// The level that `--hints` or an exercise's address names ("verdict",
// "kinds", "rows" or "all"); false for another.
bool tipp_szint_neve(std::string_view nev, tipp_szint& sz);


struct lelet {
  lelet_fajta fajta = lelet_fajta::hianyzo_oszlop;
  // A column's: the attribute as written (as the result writes it, where it
  // has it), for an unknown one the types that the loaded relations write its
  // name with, how many times the answer and the result have it (a row's:
  // the row), and whether it is a common attribute of a join. Of
  // `oszlopszam`: the answer's rows' values and the result's columns.
  std::string attributum;
  std::vector<std::string> tipusok;
  bool kozos = false;
  // A row's: its values (the answer's columns that the result has, in the
  // answer's order; an extra row's all of them), empty where the level
  // hides them; how many times the answer and the result have it; a row of
  // it in the result and in the answer (its line there too).
  std::vector<std::string_view> ertekek;
  int valaszban = 0;
  int eredmenyben = 0;
  int eredmeny_sora = 0;
  int valasz_sora = 0;
  int valasz_sorszama = 0;
  // A missing row's input rows.
  std::vector<bemeneti_sor> forrasai;
  // An extra row's: its values found in no input row (attribute as written
  // and value), the input rows nearest to it, one a relation, and the join
  // that drops them (with where its two sides part), or, when none does,
  // where the answer's row parts from what they make. Where the level hides
  // the input's values (`reszek_ertekei` false), a part keeps its attribute
  // and kind, and only a near miss of the answer's row its answer's value.
  std::vector<std::pair<std::string, std::string_view>> sehol;
  std::vector<bemeneti_sor> legkozelebbi;
  int ejto_join = 0;
  std::vector<kulonbseg> reszek;
  bool reszek_ertekei = true;
};

struct biralat {
  tipp_szint szint = tipp_szint::minden;  // what it tells
  valasz_hiba hiba = valasz_hiba::nincs;  // unreadable, at `sorszam`
  int sorszam = 0;
  bool helyes = false;
  // The findings, and how many of each (none at the verdict level).
  std::vector<lelet> leletek;
  int elteresek = 0;  // the findings of every kind
  int hianyzo = 0;
  int folosleges = 0;
  int darabszam = 0;
  int oszlop = 0;
  // Of the rows of each kind, those beyond the first kMaxReszletezett
  // (kapacitas.h), which are counted and not told one by one: a report of
  // ten thousand rows would teach nothing and cost minutes.
  int tobbi_hianyzo = 0;
  int tobbi_folosleges = 0;
  int tobbi_darabszam = 0;
  // The rows of the answer, of the result, and those they have in common
  // as bags (each row as many times as the fewer of them has it), whatever
  // the level tells.
  int valasz_sorai = 0;
  int eredmeny_sorai = 0;
  int kozos_sorok = 0;
  // Without a header, columns that are the result's in another order: which
  // column of the result each of the answer's holds (empty where they are
  // in its order). Not a difference: the report says it.
  std::vector<int> sorrend;
};

// Judges the answer `v`, read against the run that `m` explains: all
// that it finds.
biralat valaszt_biral(magyarazo& m, const valasz& v);

// What of `b` level `sz` tells.
biralat szinten(biralat b, tipp_szint sz);

// The cases of finding `f` that its words ask for (leletek.json's esetek),
// a bit each of lelet_fajta_eset.
unsigned lelet_esetei(const lelet& f);

// The score of the judged answer `b`: 100 when it is right; 0 when it
// cannot be read or has a column finding; otherwise the rows it has in
// common with the result as a percentage of the larger of their row counts,
// rounded down, and at most 99.
int pontszam(const biralat& b);
