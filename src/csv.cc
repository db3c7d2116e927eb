#include "csv.h"

#include <algorithm>
#include <string_view>

#include "eredmeny.h"
#include "platform.h"
#include "tablairo.h"

namespace {

// Writes field `v`; `egyedul` when it is its line's only one: an empty line
// would read as no field at all, so an empty field alone is quoted.
void mezot_ir(kimenet& ki, std::string_view v, bool egyedul) {
  if (egyedul && v.empty()) {
    ir(ki, "\"\"");
    return;
  }
  if (v.find_first_of("\",\r\n") == std::string_view::npos) {
    ir(ki, v);
    return;
  }
  idezve_ir(ki, v, '"');
}

}  // namespace

void csv_ir(kimenet& ki, const tabla& t) {
  const int n = std::clamp(t.oszlop, 0, kMaxOszlop);
  for (int k = 0; k < n; ++k) {
    if (k > 0) ir(ki, ",");
    mezot_ir(ki, ujratagol(ertek(t, 0, k)), n == 1);
  }
  ir(ki, kCrLf);
  if (t.sor <= 1) return;
  // The fast path: a row of two or more fields, none holding a quote or a
  // comma, is the result block's data line with another line end, so the
  // result block's own writer writes it. A value holds no CR or LF (they
  // part rows), and a comma only as its first byte, after the comma before
  // it: where the text holds no ",", no value holds one. It writes the CSV
  // of a 5 MB result in a fifth of the instructions of a field at a time.
  const std::string_view szoveg = tabla_szovege(t);
  if (n > 1 && szoveg.find('"') == std::string_view::npos &&
      szoveg.find(",,") == std::string_view::npos) {
    adatsorokat_vesszovel(ki, t, kCrLf);
    return;
  }
  sorolvaso o = sorolvaso_kezd(t);
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    for (int k = 0; k < n; ++k) {
      if (k > 0) ir(ki, ",");
      mezot_ir(ki, ertek(o, k), n == 1);
    }
    ir(ki, kCrLf);
  }
}
