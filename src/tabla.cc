/*
 * Resolves a table's cells to bytes of the input text, whichever kind the table is. A loaded
 * relation is filled between relaciot_kezd and relaciot_lezar and finds its values through a flat
 * array of offsets. A join result copies no values: joint_tarol stores row numbers and column
 * places that point straight at loaded relations, even when its inputs are joins themselves. The
 * readers set up here turn these into base pointers and strides, so that the inline functions of
 * the header can walk the rows.
 */
#include "tabla.h"

#include <algorithm>
#include <cstring>

std::string_view ertek(const tabla& t, int r, int k) {
  if (r < 0 || k < 0 || k >= kMaxOszlop) return "";
  // Row 0 is bounded by the stored names, not by `oszlop`, which `urit` leaves as it was when it
  // clears them.
  if (r == 0) return k < static_cast<int>(t.fej.size()) ? std::string_view(t.fej[k]) : "";
  if (r >= t.sor || k >= t.oszlop) return "";
  if (t.fajta == tablafajta::relacio) {
    // With 3 columns a row takes 4 offsets, so value 1 of row 2 starts at offset (2-1)*4+1 = 5 and
    // ends a byte before offset 6.
    const std::size_t lepes = static_cast<std::size_t>(t.oszlop) + 1;
    return ertek_hatarokbol(t.szoveg.data(),
                            t.hatarok + static_cast<std::size_t>(r - 1) * lepes + k);
  }
  // The row numbers of row r stand together, one per source. An emptied table may still have its
  // old `sor` and `oszlop`, so the kind is tested before anything is indexed.
  const std::size_t i = static_cast<std::size_t>(r - 1) * t.forrasok.size();
  if (t.fajta != tablafajta::join || i >= t.forrassorok.size() ||
      k >= static_cast<int>(t.helyek.size()))
    return "";
  const hely h = t.helyek[k];
  // This recurses one step only, since `joint_tarol` never stores a join as a source.
  return ertek(*t.forrasok[h.forras], t.forrassorok[i + h.forras], h.oszlop);
}

const std::string& tabla_neve(const tabla& t) { return t.nev; }

std::pair<std::string_view, std::string_view> nev_es_tipus(const tabla& t, int k) {
  const std::string_view tarolt = ertek(t, 0, k);
  // A stored name "idint" with length 2 splits into "id" and "int". Without a stored length the
  // whole text counts as the name. Both views point into `t.fej` and last only as long as it is
  // unchanged.
  const std::size_t h = static_cast<std::size_t>(k) < t.nevhossz.size()
                            ? std::min(t.nevhossz[k], tarolt.size())
                            : tarolt.size();
  return {tarolt.substr(0, h), tarolt.substr(h)};
}

std::string irva(std::string_view tarolt, std::size_t nevhossz) {
  const std::size_t h = std::min(nevhossz, tarolt.size());
  // Nothing follows the name, so no blank is added after it.
  if (h == tarolt.size()) return std::string(tarolt);
  return std::string(tarolt.substr(0, h)) + " " + std::string(tarolt.substr(h));
}

std::string irva(const tabla& t, int k) {
  const auto [nev, tipus] = nev_es_tipus(t, k);
  return irva(ertek(t, 0, k), nev.size());
}

int elso_oszlopa(const tabla& t, std::string_view nev) {
  for (int k = 0; k < t.oszlop; ++k)
    if (ertek(t, 0, k) == nev) return k;
  return -1;
}

int hanyszor(const tabla& t, std::string_view nev) {
  int db = 0;
  for (int k = 0; k < t.oszlop; ++k) db += ertek(t, 0, k) == nev;
  return db;
}

int fejlec_sorszama(const tabla& t) { return t.fejsor; }

std::string_view tabla_szovege(const tabla& t) { return t.szoveg; }

std::size_t forrasszam(const tabla& t) {
  return t.fajta == tablafajta::join ? t.forrasok.size() : 1;
}

// A join's own flag is stored as false, so its sources are asked. One source with a long value
// gives false, even if no row or column of the result shows that value.
bool rovid_ertekei(const tabla& t) {
  if (t.fajta != tablafajta::join) return t.rovid_ertekei;
  for (const tabla* f : t.forrasok)
    if (!f->rovid_ertekei) return false;
  return true;
}

// The arrays are only let go of, not freed, because they belong to the arena.
void urit(tabla& t) {
  t.fajta = tablafajta::ures;
  t.fej.clear();
  t.nev.clear();
  t.nevhossz.clear();
  t.hatarok = nullptr;
  t.sorszamok = nullptr;
  t.forrasok.clear();
  t.forrassorok.clear();
  t.helyek.clear();
  t.parok.clear();
}

fejlec tabla_fejlece(const tabla& t) {
  fejlec f;
  f.nev = t.nev;
  f.sorszam = t.fejsor;
  f.nevek = t.fej;
  f.nevhossz = t.nevhossz;
  return f;
}

void relaciot_kezd(tabla& t, std::string_view szoveg, fejlec f, std::size_t max_sor) {
  // `max_sor` stays below `kMaxSor` because the header row counts as a row too, and so each row
  // number fits the 16 bits a join keeps.
  NJ_ELLENORIZ(!f.nevek.empty() && f.nevek.size() <= static_cast<std::size_t>(kMaxOszlop) &&
               f.nevhossz.size() == f.nevek.size() && max_sor < kMaxSor);
  urit(t);
  t.fajta = tablafajta::relacio;
  t.szoveg = szoveg;
  t.nev = std::move(f.nev);
  t.fejsor = f.sorszam;
  t.fej = std::move(f.nevek);
  t.nevhossz = std::move(f.nevhossz);
  t.oszlop = static_cast<int>(t.fej.size());
  // Until `relaciot_lezar` sets the real count, `ertek` finds no data rows and so does not read
  // offsets still to be written.
  t.sor = 1;
  const std::size_t lepes = static_cast<std::size_t>(t.oszlop) + 1;
  t.hatarok = static_cast<std::uint32_t*>(terulet_foglal(max_sor * lepes * sizeof(std::uint32_t)));
  t.sorszamok = static_cast<std::uint32_t*>(terulet_foglal(max_sor * sizeof(std::uint32_t)));
  t.rovid_sora = t.rovid_ertekei = false;
}

void relaciot_lezar(tabla& t, int sor, bool rovid_sora, bool rovid_ertekei) {
  NJ_ELLENORIZ(t.fajta == tablafajta::relacio && sor >= 1 && sor <= kMaxSor);
  t.sor = sor;
  t.rovid_sora = rovid_sora;
  t.rovid_ertekei = rovid_ertekei;
}

// `cel` must be neither `bal` nor `jobb`: its fields are overwritten while theirs are still being
// read.
void joint_tarol(tabla& cel, const tabla& bal, const tabla& jobb,
                 const std::vector<oszlopforras>& oszlopok,
                 std::vector<std::pair<int, int>> parok) {
  // The sources of the result: those of the left table, then the right's.
  auto forrasai = [](const tabla& t) {
    // A join hands on its own sources, which keeps the result flat.
    return t.fajta == tablafajta::join ? t.forrasok : std::vector<const tabla*>{&t};
  };
  const std::vector<const tabla*> bal_forrasai = forrasai(bal);
  const int Fb = static_cast<int>(bal_forrasai.size());
  cel.forrasok = bal_forrasai;
  for (const tabla* f : forrasai(jobb)) cel.forrasok.push_back(f);
  NJ_ELLENORIZ(cel.forrasok.size() <= static_cast<std::size_t>(kMaxOszlop));

  cel.fej.clear();
  cel.nevhossz.clear();
  cel.helyek.clear();
  for (const oszlopforras& o : oszlopok) {
    const tabla& t = o.jobbrol ? jobb : bal;
    cel.fej.emplace_back(ertek(t, 0, o.oszlop));
    cel.nevhossz.push_back(nev_es_tipus(t, o.oszlop).first.size());
    hely h = t.fajta == tablafajta::join ? t.helyek[o.oszlop] : hely{0, o.oszlop};
    // The right table's sources stand after the left's: with 2 on the left, the right's source 1
    // becomes 3.
    if (o.jobbrol) h.forras += Fb;
    cel.helyek.push_back(h);
  }

  // Each row: the source row numbers of the left row, then of the right row.
  const std::size_t F = cel.forrasok.size();
  // The new elements are not cleared. Each pair below writes exactly F numbers, so the whole array
  // gets filled.
  cel.forrassorok.resize(parok.size() * F);
  std::uint16_t* ide = cel.forrassorok.data();
  auto sorszamai = [&](const tabla& t, int r) {
    if (t.fajta != tablafajta::join) {
      *ide++ = static_cast<std::uint16_t>(r);
      return;
    }
    // A join's row already holds loaded relations' row numbers, so they are copied as they are.
    const std::size_t Ft = t.forrasok.size();
    std::memcpy(ide, t.forrassorok.data() + static_cast<std::size_t>(r - 1) * Ft,
                Ft * sizeof(std::uint16_t));
    ide += Ft;
  };
  // Left before right, the same order as in `cel.forrasok`.
  for (const auto& [a, b] : parok) {
    sorszamai(bal, a);
    sorszamai(jobb, b);
  }
  cel.fajta = tablafajta::join;
  cel.nev = bal.nev + ", " + jobb.nev;
  cel.fejsor = jobb.fejsor;
  cel.szoveg = jobb.szoveg;
  cel.hatarok = nullptr;
  cel.sorszamok = nullptr;
  cel.rovid_sora = cel.rovid_ertekei = false;
  cel.oszlop = static_cast<int>(cel.helyek.size());
  cel.sor = 1 + static_cast<int>(parok.size());
  // Moved last, as the row count above still needs its size.
  cel.parok = std::move(parok);
}

const tabla* forrasa(const tabla& t, std::size_t f) {
  return t.fajta == tablafajta::join ? t.forrasok[f] : &t;
}

int forras_sora(const tabla& t, int r, std::size_t f) {
  if (t.fajta != tablafajta::join) return r;
  return t.forrassorok[static_cast<std::size_t>(r - 1) * t.forrasok.size() + f];
}

std::pair<const tabla*, int> oszlop_forrasa(const tabla& t, int k) {
  if (t.fajta != tablafajta::join) return {&t, k};
  const hely h = t.helyek[static_cast<std::size_t>(k)];
  return {t.forrasok[static_cast<std::size_t>(h.forras)], h.oszlop};
}

std::size_t adatsor_helye(const tabla& t, int r) {
  NJ_ELLENORIZ(t.fajta == tablafajta::relacio && r >= 1 && r < t.sor);
  return t.hatarok[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(t.oszlop + 1)];
}

int adatsor_sorszama(const tabla& t, int r) {
  NJ_ELLENORIZ(t.fajta == tablafajta::relacio && r >= 1 && r < t.sor);
  return static_cast<int>(t.sorszamok[r - 1]);
}

// Finds the column's source among the table's sources by address, then the row of it that r came
// from. r must be a data row.
int ertek_sorszama(const tabla& t, int r, int k) {
  const auto [forras, oszlop] = oszlop_forrasa(t, k);
  for (std::size_t f = 0; f < forrasszam(t); ++f)
    if (forrasa(t, f) == forras) return adatsor_sorszama(*forras, forras_sora(t, r, f));
  return fejlec_sorszama(t);
}

namespace {

// Sets up the text and the offsets of the reader's sources, which all read
// one input text.
void forrasokat_kezd(sorolvaso& o) {
  o.szoveg = o.forrasok[0]->szoveg;
  for (std::size_t f = 0; f < o.forrasszam; ++f) {
    const tabla& forras = *o.forrasok[f];
    // The reader keeps a single text pointer, so offsets of a source with another text would point
    // at wrong bytes.
    NJ_ELLENORIZ(forras.fajta == tablafajta::relacio && forras.szoveg.data() == o.szoveg.data());
    o.lepes[f] = static_cast<std::size_t>(forras.oszlop) + 1;
    o.alap[f] = forras.hatarok;
  }
}

}  // namespace

sorolvaso sorolvaso_kezd(const tabla& t) {
  sorolvaso o;
  const int n = std::clamp(t.oszlop, 0, kMaxOszlop);
  if (t.fajta != tablafajta::join) {
    o.forrasszam = 1;
    o.forrasok[0] = &t;
    for (int k = 0; k < n; ++k) o.helyek[k] = {0, k};
  } else {
    o.forrasszam = std::min<std::size_t>(t.forrasok.size(), kMaxOszlop);
    std::copy_n(t.forrasok.begin(), o.forrasszam, o.forrasok.begin());
    // All sources are kept in the table's order, so each one's place is its own number.
    for (std::size_t f = 0; f < o.forrasszam; ++f) o.forrasindex[f] = f;
    std::copy_n(t.helyek.begin(), std::min<std::size_t>(t.helyek.size(), n), o.helyek.begin());
  }
  if (t.fajta != tablafajta::ures) forrasokat_kezd(o);
  return o;
}

sorolvaso sorolvaso_kezd(const tabla& t, const int* oszlopok, int n) {
  if (t.fajta != tablafajta::join) {
    sorolvaso o = sorolvaso_kezd(t);
    for (int p = 0; p < n; ++p) o.helyek[p] = {0, oszlopok[p]};
    return o;
  }
  sorolvaso o;
  // Sources are renumbered as they first appear: columns from sources 4, 1, 4 read as 0, 1, 0,
  // with `forrasindex` holding 4, 1. `sorra_all` then positions two sources only.
  for (int p = 0; p < n; ++p) {
    const hely h = t.helyek[oszlopok[p]];
    std::size_t f = 0;
    while (f < o.forrasszam && o.forrasindex[f] != static_cast<std::size_t>(h.forras)) ++f;
    if (f == o.forrasszam) {
      o.forrasindex[f] = static_cast<std::size_t>(h.forras);
      o.forrasok[f] = t.forrasok[h.forras];
      ++o.forrasszam;
    }
    o.helyek[p] = {static_cast<int>(f), h.oszlop};
  }
  if (o.forrasszam == 0) {
    // No column: the reader still stands on a row.
    o.forrasszam = 1;
    o.forrasok[0] = t.forrasok[0];
  }
  forrasokat_kezd(o);
  return o;
}

oszlopolvaso oszlopolvaso_kezd(const tabla& t, int k) {
  NJ_ELLENORIZ(t.fajta != tablafajta::ures && k >= 0 && k < t.oszlop);
  oszlopolvaso o;
  o.sor = t.sor;
  // For a loaded relation `forrasszam` stays 0, which is how `ertek` and the scans tell it from a
  // join.
  hely h{0, k};
  if (t.fajta == tablafajta::join) {
    h = t.helyek[k];
    o.forrassorok = t.forrassorok.data();
    o.forrasszam = t.forrasok.size();
    o.forras = static_cast<std::size_t>(h.forras);
  }
  const tabla& forras = *forrasa(t, static_cast<std::size_t>(h.forras));
  o.szoveg = forras.szoveg.data();
  o.lepes = static_cast<std::size_t>(forras.oszlop) + 1;
  // The column is added once here, so a step of `lepes` stays in it: for column 2 of 3, row 2 is
  // at offset 2+4 = 6.
  o.alap = forras.hatarok + h.oszlop;
  return o;
}

bool futamokra_bont(const sorolvaso& o, int n, std::vector<futam>& ki) {
  for (std::size_t f = 0; f < o.forrasszam; ++f)
    if (o.forrasok[f]->rovid_sora) return false;
  // `ki` is cleared only after the check, so a false result leaves it untouched.
  ki.clear();
  for (int k = 0; k < n; ++k) {
    const hely h = o.helyek[k];
    // A run grows only while the source stays the same and its columns follow on: source 0's
    // columns 1, 2, then source 1's column 0, then source 0's column 3 make three runs.
    if (!ki.empty() && ki.back().forras == h.forras && ki.back().oszlop + ki.back().db == h.oszlop)
      ++ki.back().db;
    else
      ki.push_back({h.forras, h.oszlop, 1});
  }
  return true;
}
