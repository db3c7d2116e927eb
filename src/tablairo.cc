#include "tablairo.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "konzol.h"

namespace {

// Writes the value `v`, for which room was made, in one 16-byte piece when
// it is short. Precondition: `v` stands in the input text, which goes on
// readable for 16 bytes from any value's start (bemenet.h).
inline void ertek_ir(irohely& h, std::string_view v) {
  NJ_ELLENORIZ(static_cast<std::size_t>(h.vege - h.p) >= v.size() + kRahagyas);
  if (v.size() <= kRovidErtek)
    std::memcpy(h.p, v.data(), kRovidErtek);
  else
    std::memcpy(h.p, v.data(), v.size());
  h.p += v.size();
}

// Writes the value `v`, known to be short, as `ertek_ir` does but without
// looking at its length.
inline void rovid_erteket_ir(irohely& h, std::string_view v) {
  NJ_ELLENORIZ(v.size() <= kRovidErtek &&
               static_cast<std::size_t>(h.vege - h.p) >= v.size() + kRahagyas);
  std::memcpy(h.p, v.data(), kRovidErtek);
  h.p += v.size();
}

// Writes a line end of one or two bytes, for which room was made: two bytes
// stored without a branch, the second one slack for a one-byte end.
inline void sorveget_ir(irohely& h, std::string_view sorvege) {
  NJ_ELLENORIZ(h.vege - h.p >= 2 && (sorvege.size() == 1 || sorvege.size() == 2));
  h.p[0] = sorvege.front();
  h.p[1] = sorvege.back();
  h.p += sorvege.size();
}

// Writes the header row of `t` as the console shows it.
void fejsort_kiir(const tabla& t, int n) {
  irohely h = helyet(konzol, 1);
  for (int k = 0; k < n; ++k) {
    const std::string_view v = ertek(t, 0, k);
    helyet_biztosit(konzol, h, v.size() + 5);
    szoveget_ir(h, v);
    szokozt_ir(h, k == 0 ? 1 : 5);
  }
  bajtot_ir(h, '\n');
  rogzit(konzol, h);
}

// Writes the data rows of `t`, their first `n` values, to `ki`: each value
// and then one blank after the first one and five after each other one, then
// the line end; with `vesszovel`, the values separated by commas, then the
// line end `sorvege` (one or two bytes). The fast path of both: room for a row of short values made at
// once, and each value and its separator moved in one piece.
template <bool vesszovel, bool egy_forras, bool rovidek>
void adatsorokat_ir(kimenet& ki, const tabla& t, int n, std::string_view sorvege) {
  NJ_ELLENORIZ(sorvege.size() == 1 || sorvege.size() == 2);
  constexpr std::size_t kTobbi = vesszovel ? 1 : 5;
  constexpr std::size_t kErtekkel = kRovidErtek + kTobbi;
  const char elvalaszto[8] = {
      vesszovel ? ',' : ' ', vesszovel ? ',' : ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  sorolvaso o = sorolvaso_kezd(t);
  const sornezet ertekek = nezet(o);
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    irohely h = helyet(ki, static_cast<std::size_t>(n) * kErtekkel + 2);
    const std::uint32_t* const sor = egy_forras_sora(ertekek);
    // Value k and the separator after it: one blank after the first value on
    // the console.
    auto ertekkel = [&](int k, std::size_t utana) {
      const std::string_view v =
          egy_forras ? egy_forras_erteke(ertekek, sor, k) : ertek(ertekek, k);
      if (rovidek) {
        rovid_erteket_ir(h, v);
      } else if (v.size() <= kRovidErtek) [[likely]] {
        ertek_ir(h, v);
      } else {
        helyet_biztosit(ki, h, v.size() + static_cast<std::size_t>(n - k) * kErtekkel + 2);
        ertek_ir(h, v);
      }
      std::memcpy(h.p, elvalaszto, 8);
      h.p += utana;
    };
    if (n > 0) ertekkel(0, 1);
    for (int k = 1; k < n; ++k) ertekkel(k, kTobbi);
    if (vesszovel && n > 0) --h.p;
    sorveget_ir(h, sorvege);
    rogzit(ki, h);
    sor_utan(ki);
  }
}

// A table whose values are all short has them written without a check of
// each one's length.
template <bool vesszovel>
void adatsorokat_ir(kimenet& ki, const tabla& t, int n, std::string_view sorvege) {
  using iro = void (*)(kimenet&, const tabla&, int, std::string_view);
  // [a loaded relation][all values short]
  constexpr iro kIrok[2][2] = {
      {adatsorokat_ir<vesszovel, false, false>, adatsorokat_ir<vesszovel, false, true>},
      {adatsorokat_ir<vesszovel, true, false>, adatsorokat_ir<vesszovel, true, true>}};
  kIrok[forrasszam(t) == 1][rovid_ertekei(t)](ki, t, n, sorvege);
}

// Writes the data rows of `t` as the result block holds them, a run of
// columns at a time: a run's values stand in the input text with their
// commas just as the block holds them, so each run is copied whole.
bool futamokban_ir(kimenet& ki, const tabla& t, int n, std::string_view sorvege) {
  sorolvaso o = sorolvaso_kezd(t);
  std::vector<futam> futamok;
  if (!futamokra_bont(o, n, futamok)) return false;
  const sornezet ertekek = nezet(o);
  const futam* const eleje = futamok.data();
  const std::size_t fdb = futamok.size();
  constexpr std::size_t kFutammal = kRovidErtek + 1;
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    irohely h = helyet(ki, fdb * kFutammal + 2);
    for (std::size_t i = 0; i < fdb; ++i) {
      const std::string_view v = futam_erteke(ertekek, eleje[i]);
      if (v.size() > kRovidErtek) helyet_biztosit(ki, h, v.size() + (fdb - i) * kFutammal + 2);
      ertek_ir(h, v);
      bajtot_ir(h, ',');
    }
    if (fdb > 0) --h.p;
    sorveget_ir(h, sorvege);
    rogzit(ki, h);
    sor_utan(ki);
  }
  return true;
}

}  // namespace

void adatsorokat_vesszovel(kimenet& ki, const tabla& t, std::string_view sorvege) {
  const int n = std::clamp(t.oszlop, 0, kMaxOszlop);
  if (!futamokban_ir(ki, t, n, sorvege)) adatsorokat_ir<true>(ki, t, n, sorvege);
}

void kiir(const tabla& t) {
  const int n = std::clamp(t.oszlop, 0, kMaxOszlop);
  if (t.sor > 0) {
    fejsort_kiir(t, n);
    sor_utan(konzol);
  }
  adatsorokat_ir<false>(konzol, t, n, "\n");
}
