#include "csv.h"

#include <algorithm>
#include <string_view>

#include "bajtkereso.h"
#include "bemenet.h"
#include "eredmeny.h"
#include "platform.h"
#include "tablairo.h"
#include "utf8.h"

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

namespace {

// Whether the input text `s` holds no quote and no comma right after a comma
// (a value that starts with one), 16 bytes at a time: a 5 MB text in about
// half a million instructions, where a search for ",," stops at every comma.
// Precondition: `s` is followed by the zero bytes of a loaded text.
bool idezni_semmit(std::string_view s) {
  NJ_ELLENORIZ(utana_nullak(s));
  std::uint32_t vesszovel_vegzodott = 0;  // bit 0: the block before ended with a comma
  for (std::size_t p = 0; p < s.size(); p += 16) {
    if (bajtkereso::bajtok(s.data() + p, '"') != 0) return false;
    const std::uint32_t v = bajtkereso::bajtok(s.data() + p, ',');
    if ((v & ((v << 1) | vesszovel_vegzodott)) != 0) return false;
    vesszovel_vegzodott = v >> 15;
  }
  return true;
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
  // of a 5 MB result in a fourth of the instructions of a field at a time.
  if (n > 1 && idezni_semmit(tabla_szovege(t))) {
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

void csv_lepes(void* adat, const lepes& l) {
  if (!l.vegso) return;
  kimenet& ki = static_cast<csv_tabla*>(adat)->cel();
  if (utf8_e(tabla_szovege(*l.t))) ir(ki, kUtf8Bom);
  csv_ir(ki, *l.t);
}
