// Helpers of the tests of what a kept run tells: a run whose tables are kept,
// random small chains of relations, and the near-miss rule read plainly.
#pragma once

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "bemenet.h"
#include "futas.h"
#include "hiba.h"
#include "lanc.h"

// Runs `szoveg` as the input file be.txt, without its report, and keeps its
// tables; its warnings go to no one.
inline lanc tartva_futtat(const std::string& szoveg) {
  lanc l;
  futas_beallitas b{"be.txt"};
  lanc_megtarto megtarto(l);
  b.figyelmeztetesek_ide = [](int, const uzenet&, const std::string&) {};
  futtat(b, szoveget_betolt(szoveg), {&megtarto});
  return l;
}

// A whole number's canonical form read plainly: an optional sign and 1 to 64
// digits, without leading zeros and without the sign of 0; "" for a value
// that is none.
inline std::string kanonikus(const std::string& v) {
  std::size_t i = v.size() > 0 && (v[0] == '+' || v[0] == '-') ? 1 : 0;
  const std::string jegyek = v.substr(i);
  if (jegyek.empty() || jegyek.size() > 64) return "";
  for (const char c : jegyek)
    if (!std::isdigit(static_cast<unsigned char>(c))) return "";
  const std::size_t elso = jegyek.find_first_not_of('0');
  if (elso == std::string::npos) return "0";
  return (v[0] == '-' ? "-" : "") + jegyek.substr(elso);
}

// How two different ASCII values of an attribute part, read plainly: 1 as
// one whole number (an integer attribute's), 2 in letter case only, else 0.
inline int kozel_egyszeruen(const std::string& a, const std::string& b, bool egesz) {
  if (egesz && !kanonikus(a).empty() && kanonikus(a) == kanonikus(b)) return 1;
  if (a.size() != b.size()) return 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return 0;
  return 2;
}

// A random chain of 2 to 4 relations named r1, r2, ...: 1 to 3 attributes
// each, drawn from a few names with two types (one name may have both), in
// any order, and 0 to 5 rows of values that often meet and nearly meet.
inline std::string veletlen_lanc(std::mt19937& g) {
  const auto v = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
  const std::vector<std::string> nevek = {"a", "b", "c", "A"};
  const std::vector<std::string> tipusok = {"int", "char(2)"};
  const std::vector<std::string> egeszek = {"1", "01", "+1", "2", "10", "0", "-0"};
  const std::vector<std::string> betuk = {"x", "X", "ab", "Ab", "AB", "1"};
  const int n = 2 + v(3);
  std::string s = "JOIN(";
  for (int j = 1; j <= n; ++j) s += (j > 1 ? "," : "") + std::string("r") + std::to_string(j);
  s += ")\n";
  for (int j = 1; j <= n; ++j) {
    std::vector<std::pair<std::string, std::string>> attr;
    const int m = 1 + v(3);
    while (static_cast<int>(attr.size()) < m) {
      const std::pair<std::string, std::string> a{nevek[static_cast<std::size_t>(v(4))],
                                                  tipusok[static_cast<std::size_t>(v(2))]};
      bool volt = false;
      for (const auto& b : attr) volt = volt || b == a;
      if (!volt) attr.push_back(a);
    }
    s += "r" + std::to_string(j) + "(";
    for (std::size_t k = 0; k < attr.size(); ++k)
      s += (k > 0 ? ", " : "") + attr[k].first + " " + attr[k].second;
    s += ")\n";
    const int sorok = v(6);
    for (int r = 0; r < sorok; ++r) {
      for (std::size_t k = 0; k < attr.size(); ++k) {
        const auto& keszlet = attr[k].second == "int" ? egeszek : betuk;
        s += (k > 0 ? "," : "") + keszlet[static_cast<std::size_t>(v(static_cast<int>(keszlet.size())))];
      }
      s += "\n";
    }
  }
  return s;
}
