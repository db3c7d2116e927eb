// Helpers of the tests: relations loaded from an input text, a table's
// cells read back as plain strings, and the refusal a call throws.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "bemenet.h"
#include "figyelmeztetes.h"
#include "futas.h"
#include "hiba.h"
#include "tabla.h"

using Racs = std::vector<std::vector<std::string>>;

// The warnings of the input be.txt, to no one: the tests that look at
// warnings gather their own.
inline figyelmeztetesek& csendben() {
  static figyelmeztetesek f =
      figyelmeztetesek_kezd("be.txt", nyelv::magyar, [](int, const uzenet&, const std::string&) {});
  return f;
}

// Reads `szoveg` as the input file be.txt and loads, as a run does, as many
// relation blocks as its join line names.
inline std::vector<tabla> betolt(const std::string& szoveg) {
  std::array<std::string, kMaxNev + 1> nevek;
  std::vector<tabla> t;
  const int n =
      relaciokat_betolt("be.txt", szoveget_betolt(szoveg), csendben(), nevek, t, [](int) {});
  t.resize(static_cast<std::size_t>(n));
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

// The refusal that `f` throws; a test failure and a refusal with status 0
// when it throws none.
template <typename F>
hiba elutasitas(F f) {
  try {
    f();
  } catch (const hiba& h) {
    return h;
  }
  ADD_FAILURE() << "no refusal";
  return {};
}
