// ASCII letters in either case: the integer types' names (INT, Int) and SQL
// names, which SQLite and DuckDB take for one when they differ only so. Other
// bytes, those of an accented letter too, stand for themselves.
#pragma once

#include <string_view>

// `c` with an ASCII capital made small.
constexpr char kisbetus(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `a` and `b` are equal but for the case of ASCII letters (kozel.h
// has the fold of every letter, UTF-8 or ISO 8859-2, for values).
constexpr bool ascii_kisbetusen_egyenlo(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (kisbetus(a[i]) != kisbetus(b[i])) return false;
  return true;
}
