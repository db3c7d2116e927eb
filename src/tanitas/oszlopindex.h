// The rows of a table's column by value, for finding the rows near a value:
// the rows of each value, of each whole number (an integer attribute's
// values, read as the join's warnings read them) and of each spelling
// regardless of letter case (kozel.h). Each is built the first time it is
// asked, in one pass over the column: the rows chained by the hash of that
// form, as the join chains its right rows; a lookup walks the chain of the
// value's hash and compares its rows. Finding the rows near a value then
// costs what they have in common with it, not the table's size.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "tabla.h"

struct oszlopindex {
  const tabla* t = nullptr;
  int oszlop = 0;
  bool egesz = false;  // an integer attribute's column
  bool utf8 = false;   // the text is UTF-8
  bool ertekek_kesz = false;
  bool egeszek_kesz = false;
  bool kisbetusek_kesz = false;
  // Per form, the rows chained by hash: the first row of each of a power of
  // two of chains, and each row's next, ascending; 0 ends a chain.
  struct lancok {
    std::size_t maszk = 0;
    std::vector<int> eleje;
    std::vector<int> kovetkezo;
  };
  lancok ertekek;
  lancok egeszek;
  lancok kisbetusek;
};

// The index of column k of `t`, of an integer attribute where `egesz`, in a
// text that is UTF-8 where `utf8`. Nothing is read yet.
oszlopindex oszlopindex_kezd(const tabla& t, int k, bool egesz, bool utf8);

// Whether a data row's value is `v`.
bool van_ilyen(oszlopindex& x, std::string_view v);

// Calls f(r) for each data row r whose value is `v`, ascending.
void pontos_sorai(oszlopindex& x, std::string_view v, const std::function<void(int)>& f);

// Appends the data rows whose value is `v` or nearly `v` (`kozelseg`: the
// same whole number, or the same but for letter case), ascending within
// each kind, a row perhaps twice.
void kozeli_sorok(oszlopindex& x, std::string_view v, std::vector<int>& ki);
