/*
 * Tests a field for a formula start first and quotes it after, so that an added apostrophe stands
 * inside the quotes.
 */
#include "csvmezo.h"

#include <string>

bool kepletnek_latszik(std::string_view v) {
  if (v.empty() || std::string_view("=+-@\t").find(v[0]) == std::string_view::npos) return false;
  if (v[0] != '+' && v[0] != '-') return true;
  // A plain number: digits with at most one point among or before them,
  // and an exponent.
  std::size_t i = 1;
  std::size_t szamjegy = 0;
  bool pont = false;
  for (; i < v.size(); ++i) {
    if (v[i] >= '0' && v[i] <= '9') ++szamjegy;
    else if (v[i] == '.' && !pont) pont = true;
    else break;
  }
  if (szamjegy == 0) return true;
  if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
    ++i;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    const std::size_t eleje = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    if (i == eleje) return true;
  }
  // -1.5e3 is read to its end and passes as a number; -1+2 stops at the second sign, i = 2 of 4,
  // and counts as a formula.
  return i != v.size();
}

void mezot_ir(kimenet& ki, std::string_view v, bool egyedul, bool kepletvedelem) {
  if (egyedul && v.empty()) {
    ir(ki, "\"\"");
    return;
  }
  // Declared outside the branch because v may view its bytes until the field is written.
  std::string vedett;
  if (kepletvedelem && kepletnek_latszik(v)) {
    vedett = "'";
    vedett += v;
    v = vedett;
  }
  if (v.find_first_of("\",\r\n") == std::string_view::npos) {
    ir(ki, v);
    return;
  }
  idezve_ir(ki, v, '"');
}
