#include "csv.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "bajtkereso.h"
#include "bemenet.h"
#include "eredmeny.h"
#include "platform.h"
#include "tablairo.h"
#include "utf8.h"

namespace {

// Whether the input text `s` holds no quote, no comma right after a comma
// (a value that starts with one) and, with `kepletvedelem`, no word after a
// comma or a line end that a spreadsheet would take for a formula, 16 bytes
// at a time: a 5 MB text in about a million instructions, where a search for
// ",," stops at every comma. Precondition: `s` is followed by the zero bytes
// of a loaded text.
bool idezni_semmit(std::string_view s, bool kepletvedelem) {
  NJ_ELLENORIZ(utana_nullak(s));
  std::uint32_t elotte = 1;  // bit 0: the block before ended with a comma or a line end (or none was)
  for (std::size_t p = 0; p < s.size(); p += 16) {
    const char* b = s.data() + p;
    if (bajtkereso::bajtok(b, '"') != 0) return false;
    const std::uint32_t v = bajtkereso::bajtok(b, ',');
    const std::uint32_t hatar = v | bajtkereso::bajtok(b, '\n');
    const std::uint32_t eleje = ((hatar << 1) | elotte) & 0xFFFF;  // the bytes that start a value
    if ((v & eleje) != 0) return false;
    if (kepletvedelem) {
      // A value that starts like a formula is looked at whole: a plain
      // number (+65101, -1) is written as it is.
      std::uint32_t gyanus = bajtkereso::keplet_jelek(b) & eleje;
      for (; gyanus != 0; gyanus &= gyanus - 1) {
        const std::size_t eleje_v = p + static_cast<std::size_t>(std::countr_zero(gyanus));
        const std::size_t vege_v = std::min(s.find_first_of(",\n\r", eleje_v), s.size());
        if (kepletnek_latszik(s.substr(eleje_v, vege_v - eleje_v))) return false;
      }
    }
    elotte = hatar >> 15;
  }
  return true;
}

// The line of the first input row of data row r of the final table `t`.
int elso_forras_sorszama(const tabla& t, int r) { return adatsor_sorszama(*forrasa(t, 0), forras_sora(t, r, 0)); }

// What the CSV's bytes are: UTF-8 text throughout, or else whether some row
// (the header line is row 0) is UTF-8 beyond ASCII, and the first row that
// is not UTF-8 and how many are not.
struct csv_kodolasa {
  bool utf8 = true;
  bool utf8_betu = false;
  int elso_rossz = 0;
  int rossz = 0;
};

csv_kodolasa kodolasat_vizsgal(const tabla& t) {
  csv_kodolasa k;
  // The CSV's bytes are the input's, where all of them are UTF-8.
  if (utf8_e(tabla_szovege(t))) return k;
  const auto sort_vesz = [&](int r, auto ertek_k) {
    bool jo = true;
    bool betu = false;
    for (int c = 0; c < t.oszlop; ++c) {
      const std::string_view v = ertek_k(c);
      jo = jo && utf8_e(v);
      betu = betu || std::any_of(v.begin(), v.end(), [](char b) { return (static_cast<unsigned char>(b) & 0x80) != 0; });
    }
    if (jo) {
      k.utf8_betu = k.utf8_betu || betu;
      return;
    }
    if (k.rossz++ == 0) k.elso_rossz = r;
    k.utf8 = false;
  };
  sort_vesz(0, [&](int c) { return ertek(t, 0, c); });
  sorolvaso o = sorolvaso_kezd(t);
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    sort_vesz(r, [&](int c) { return ertek(o, c); });
  }
  return k;
}

}  // namespace

void csv_ir(kimenet& ki, const tabla& t, bool kepletvedelem) {
  const int n = std::clamp(t.oszlop, 0, kMaxOszlop);
  for (int k = 0; k < n; ++k) {
    if (k > 0) ir(ki, ",");
    mezot_ir(ki, ujratagol(ertek(t, 0, k)), n == 1, kepletvedelem);
  }
  ir(ki, kCrLf);
  if (t.sor <= 1) return;
  // The fast path: a row of two or more fields, none holding a quote or a
  // comma, nor starting like a formula, is the result block's data line
  // with another line end, so the result block's own writer writes it. A value holds no CR or LF (they
  // part rows), and a comma only as its first byte, after the comma before
  // it: where the text holds no ",", no value holds one. It writes the CSV
  // of a 5 MB result in a fourth of the instructions of a field at a time.
  if (n > 1 && idezni_semmit(tabla_szovege(t), kepletvedelem)) {
    adatsorokat_vesszovel(ki, t, kCrLf);
    return;
  }
  sorolvaso o = sorolvaso_kezd(t);
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    for (int k = 0; k < n; ++k) {
      if (k > 0) ir(ki, ",");
      mezot_ir(ki, ertek(o, k), n == 1, kepletvedelem);
    }
    ir(ki, kCrLf);
  }
}

void csv_tabla::lepest_lat(const lepes& l) {
  if (!l.vegso) return;
  const csv_tabla& c = *this;
  const csv_kodolasa k = kodolasat_vizsgal(*l.t);
  if (!k.utf8 && k.utf8_betu) {
    figyelmeztetesek f = figyelmeztetesek_kezd(c.be_nev, c.ny, c.figyelmeztetesek_ide);
    const int sorszam = k.elso_rossz == 0 ? fejlec_sorszama(*l.t) : elso_forras_sorszama(*l.t, k.elso_rossz);
    figyelmeztet(f, sorszam, {uzenet_fajta::csv_nem_utf8, {szamkent(k.elso_rossz), szamkent(k.rossz)}});
    figyelmeztetesek_kiir(f, tabla_szovege(*l.t));
  }
  kimenet& ki = c.cel();
  if (k.utf8) ir(ki, kUtf8Bom);
  csv_ir(ki, *l.t, c.kepletvedelem);
}
