// Helpers of the tests: relations loaded from an input text, and a table's
// cells read back as plain strings.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "relations.h"

using Racs = std::vector<std::vector<std::string>>;

// Reads `szoveg` as the input file be.txt and loads as many relation blocks
// as its join line names.
inline std::vector<tabla> betolt(const std::string& szoveg) {
  inp_szovegbol("be.txt", szoveg);
  std::array<std::string, kMaxNev + 1> nevek;
  const int n = nevbeolvas(nevek);
  elofeltolt();
  std::vector<tabla> t(n);
  for (tabla& egy : t) feltolt(egy);
  return t;
}

// Every cell in use, header row first.
inline Racs cellak(const tabla& t) {
  Racs ki;
  for (int r = 0; r < t.sor; ++r) {
    ki.emplace_back();
    for (int k = 0; k < t.oszlop; ++k) ki.back().emplace_back(ertek(t, r, k));
  }
  return ki;
}
