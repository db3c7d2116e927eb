#include "valasz.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "bajtkereso.h"
#include "bemenet.h"
#include "ellenorzes.h"
#include "kisbetu.h"
#include "utf8.h"

namespace {

// A line of the answer: its bytes, without its line end, and its number.
struct sor {
  std::string_view szoveg;
  int sorszam;
};

bool ures_e(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view nyesve(std::string_view s) {
  while (!s.empty() && ures_e(s.front())) s.remove_prefix(1);
  while (!s.empty() && ures_e(s.back())) s.remove_suffix(1);
  return s;
}

bool terkozes(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return ures_e(c) || c == '\r' || c == '\n'; });
}

// The answer's text as UTF-8 without its byte-order mark: a UTF-16 text with
// its mark turned into UTF-8 (in `tarolo`), a UTF-8 mark skipped.
std::string_view szovege(std::string_view s, std::string& tarolo) {
  if (s.size() >= 2 && ((s[0] == '\xFF' && s[1] == '\xFE') || (s[0] == '\xFE' && s[1] == '\xFF'))) {
    tarolo = utf16bol(s.substr(2), s[0] == '\xFE');
    return tarolo;
  }
  if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
  return s;
}

// The lines of `s`: each ends at LF, CR LF or a lone CR; the line end of the
// last one may be left out.
std::vector<sor> sorai(std::string_view s) {
  std::vector<sor> ki;
  int sorszam = 1;
  std::size_t eleje = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\n' && s[i] != '\r') continue;
    ki.push_back({s.substr(eleje, i - eleje), sorszam++});
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    eleje = i + 1;
  }
  if (eleje < s.size()) ki.push_back({s.substr(eleje), sorszam});
  return ki;
}

// The pieces of `s` between its commas, every comma parting two.
std::vector<std::string_view> vesszoknel(std::string_view s) {
  std::vector<std::string_view> ki;
  std::size_t eleje = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && s[i] != ',') continue;
    ki.push_back(s.substr(eleje, i - eleje));
    eleje = i + 1;
  }
  return ki;
}

// The values of `s` as natjoin's reader reads an input's row: a comma ends
// a value, and the byte after it always belongs to the next one, a comma
// too.
std::vector<std::string_view> beolvasva(std::string_view s) {
  std::vector<std::string_view> ki;
  std::size_t eleje = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != ',') continue;
    ki.push_back(s.substr(eleje, i - eleje));
    eleje = i + 1;
    ++i;  // the byte after the comma is the next value's
  }
  ki.push_back(s.substr(std::min(eleje, s.size())));
  return ki;
}

// The result's rows as natjoin writes them, by the hash of their line, made
// when first asked: a line that a value starting with a comma makes
// ambiguous is read as the row it was written from.
struct kiirt_sorok {
  const tabla& e;
  std::optional<std::unordered_multimap<std::size_t, int>> sorok;

  static std::string kiirva(const tabla& t, int r) {
    std::string s;
    for (int k = 0; k < t.oszlop; ++k) {
      if (k > 0) s += ',';
      s += ertek(t, r, k);
    }
    return s;
  }

  // The result's row written as `szoveg`, or 0.
  int keres(std::string_view szoveg) {
    if (!sorok) {
      sorok.emplace();
      for (int r = 1; r < e.sor; ++r) sorok->emplace(std::hash<std::string>{}(kiirva(e, r)), r);
    }
    const auto [tol, ig] = sorok->equal_range(std::hash<std::string_view>{}(szoveg));
    for (auto i = tol; i != ig; ++i)
      if (kiirva(e, i->second) == szoveg) return i->second;
    return 0;
  }
};

// The values of the row `s`, `vart` of them wanted: parted at every comma;
// where that gives more, a line of natjoin's result written from a row whose
// value starts with a comma, or one read as natjoin's reader reads a row.
// Blanks around each value are dropped.
std::vector<std::string_view> ertekei(std::string_view s, std::size_t vart, kiirt_sorok* eredmeny) {
  std::vector<std::string_view> ki = vesszoknel(s);
  if (ki.size() > vart) {
    if (eredmeny != nullptr) {
      if (const int r = eredmeny->keres(s); r != 0) {
        ki.clear();
        std::size_t p = 0;
        for (int k = 0; k < eredmeny->e.oszlop; ++k) {
          const std::size_t n = ertek(eredmeny->e, r, k).size();
          ki.push_back(s.substr(p, n));
          p += n + 1;
        }
        return ki;
      }
    }
    if (std::vector<std::string_view> b = beolvasva(s); b.size() == vart) ki = std::move(b);
  }
  for (std::string_view& v : ki) v = nyesve(v);
  return ki;
}

// A header line: `name(attr type, ...)`, a blank before the parenthesis
// allowed, and its closing parenthesis too where the line's end tells where
// it would be; its attributes, each as written, or nothing for another
// line. `irt_forma`: read as natjoin writes a header, `result(` to the
// line's last `)`, whatever parentheses its attributes hold; else the
// parentheses' balance tells where the list ends.
std::optional<std::vector<std::string_view>> fejlec_attributumai(std::string_view s, bool irt_forma) {
  s = nyesve(s);
  const std::size_t nyito = s.find('(');
  if (nyito == std::string_view::npos || s.substr(0, nyito).find(',') != std::string_view::npos) return std::nullopt;
  int nyitva = 0;
  if (irt_forma) {
    if (!ascii_kisbetusen_egyenlo(nyesve(s.substr(0, nyito)), "result") || s.back() != ')') return std::nullopt;
  } else {
    for (const char c : s.substr(nyito)) nyitva += c == '(' ? 1 : c == ')' ? -1 : 0;
  }
  if (nyitva != 0 && nyitva != 1) return std::nullopt;
  if (nyitva == 0 && s.back() != ')') return std::nullopt;
  std::vector<std::string_view> ki = vesszoknel(s.substr(nyito + 1, s.size() - nyito - 1 - (nyitva == 0 ? 1 : 0)));
  for (std::string_view& a : ki) a = nyesve(a);
  return ki;
}

// An attribute as written, stored as a header stores it: white space
// dropped; and the length of its name before the white space that parts it
// from its type.
std::pair<std::string, std::size_t> tarolva(std::string_view irva) {
  std::string t;
  std::size_t nevhossz = std::string_view::npos;
  for (const char c : irva) {
    if (ures_e(c)) {
      if (nevhossz == std::string_view::npos) nevhossz = t.size();
      continue;
    }
    t += c;
  }
  return {t, nevhossz == std::string_view::npos ? t.size() : nevhossz};
}

// Whether the result has a column of the attribute written `irva`: by its
// stored name, or by its name alone where it has no type.
bool eredmenyben(const tabla& e, std::string_view irva) {
  const std::string t = tarolva(irva).first;
  for (int k = 0; k < e.oszlop; ++k)
    if (ertek(e, 0, k) == t || nev_es_tipus(e, k).first == t) return true;
  return false;
}

// Whether the line `s` is a header: a header line whose relation is named
// `result` or which names one of the result's columns; or, as a plain line
// of names, one that names only the result's columns.
std::optional<std::vector<std::string_view>> fejleckent(std::string_view s, const tabla& e) {
  // natjoin's own form first; where the parentheses' balance reads more of
  // the result's attributes (`result(t char(10)` whose closing parenthesis
  // is left out), that.
  const auto talalat = [&](const std::optional<std::vector<std::string_view>>& a) {
    return !a ? -1 : static_cast<int>(std::count_if(a->begin(), a->end(), [&](std::string_view x) { return eredmenyben(e, x); }));
  };
  std::optional<std::vector<std::string_view>> a = fejlec_attributumai(s, true);
  if (std::optional<std::vector<std::string_view>> b = fejlec_attributumai(s, false); talalat(b) > talalat(a)) a = std::move(b);
  if (a) {
    const std::string_view neve = nyesve(nyesve(s).substr(0, nyesve(s).find('(')));
    if (ascii_kisbetusen_egyenlo(neve, "result") ||
        std::any_of(a->begin(), a->end(), [&](std::string_view x) { return eredmenyben(e, x); }) ||
        vesszoknel(s).size() != static_cast<std::size_t>(e.oszlop))
      return a;
  }
  std::vector<std::string_view> nevek = vesszoknel(s);
  for (std::string_view& n : nevek) n = nyesve(n);
  if (std::all_of(nevek.begin(), nevek.end(), [&](std::string_view x) { return !x.empty() && eredmenyben(e, x); }))
    return nevek;
  return std::nullopt;
}

void elutasitva(valasz& v, const std::string& nev, int sorszam, uzenet mit) {
  v.hiba = valasz_hiba::elutasitva;
  v.sorszam = sorszam;
  v.elutasitas = hiba{kHibasInput, nev, sorszam, std::move(mit)};
}

// The rows of the text `s` from `poz` on, each a line of `oszlop` values
// parted by commas, loaded into `t` with the header `f`, `sorszam` the line
// at `poz`; false, with `t` half filled, for a text that needs the reading
// below: a blank line, a byte up to 0x20 but a line's end (LF or CR LF), an
// opening parenthesis, a line of another number of values, more rows than
// a table holds. It exists because an answer is most often the result
// block or close to it: the values are the text's own bytes (nothing is
// copied) and its commas are found 16 bytes at a time, so that reading a
// large answer costs about what reading the input's block does.
// Precondition: `s` is followed by the zero bytes of a loaded text.
bool gyorsan_olvas(std::string_view s, std::size_t poz, int sorszam, std::size_t oszlop, fejlec f, tabla& t) {
  NJ_ELLENORIZ(utana_nullak(s) && poz <= s.size() && oszlop >= 1);
  relaciot_kezd(t, s, std::move(f), std::min<std::size_t>(kMaxAdatsor, (s.size() - poz) / 2 + 1));
  int r = 1;
  std::size_t eleje = poz;    // where the line starts
  std::size_t k = 0;          // its commas so far
  std::size_t hosszak = 0;    // the values' lengths ORed
  std::size_t atlep = s.size() + 1;  // the LF of a CR LF, already counted
  std::uint32_t* h = nullptr;
  const auto sor_kezd = [&](std::size_t hol) {
    eleje = hol;
    k = 0;
    if (r > kMaxAdatsor) return false;
    h = sor_hatarai(t, r);
    h[0] = static_cast<std::uint32_t>(hol);
    return true;
  };
  // The line ends at byte i; its values are stored.
  const auto sor_vege = [&](std::size_t i) {
    if (i == eleje || k + 1 != oszlop) return false;
    h[oszlop] = static_cast<std::uint32_t>(i + 1);
    for (std::size_t j = 0; j < oszlop; ++j) hosszak |= h[j + 1] - 1 - h[j];
    sor_sorszamat_tarol(t, r, sorszam++);
    ++r;
    return true;
  };
  if (poz < s.size() && !sor_kezd(poz)) return false;
  for (std::size_t blokk = poz; blokk < s.size(); blokk += 16) {
    std::uint32_t m = bajtkereso::szohatarok(s.data() + blokk) | bajtkereso::bajtok(s.data() + blokk, ',');
    for (; m != 0; m &= m - 1) {
      const std::size_t i = blokk + bajtkereso::elso(m);
      if (i == atlep) continue;
      if (i >= s.size()) break;
      const char c = s[i];
      if (c == ',') {
        if (++k >= oszlop) return false;
        h[k] = static_cast<std::uint32_t>(i + 1);
        continue;
      }
      const bool crlf = c == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
      if (c != '\n' && !crlf) return false;
      if (!sor_vege(i)) return false;
      if (crlf) atlep = i + 1;
      const std::size_t kovetkezo = i + (crlf ? 2 : 1);
      if (kovetkezo < s.size() && !sor_kezd(kovetkezo)) return false;
      eleje = kovetkezo;
    }
  }
  // A last line without its line end.
  if (eleje < s.size() && !sor_vege(s.size())) return false;
  relaciot_lezar(t, r, false, hosszak < kRovidErtek);
  return true;
}

}  // namespace

void valaszt_olvas(valasz& v, const std::string& nev, std::string_view nyers, const tabla& eredmeny) {
  v = valasz{};
  std::string utf8;
  std::string_view szoveg = szovege(nyers, utf8);
  if (!utf8.empty()) szoveg = szoveget_melle_tolt(utf8);

  // The header, if the first line that is not blank is one.
  std::size_t poz = 0;
  int sorszam = 1;
  const auto sor_vege = [&](std::size_t p) { return std::min(szoveg.find_first_of("\r\n", p), szoveg.size()); };
  const auto tovabb = [&](std::size_t vege) {
    ++sorszam;
    return vege < szoveg.size() && szoveg[vege] == '\r' && vege + 1 < szoveg.size() && szoveg[vege + 1] == '\n'
               ? vege + 2
               : vege + 1;
  };
  while (poz < szoveg.size() && nyesve(szoveg.substr(poz, sor_vege(poz) - poz)).empty()) poz = tovabb(sor_vege(poz));
  fejlec f;
  f.nev = "result";
  if (poz < szoveg.size()) {
    if (auto a = fejleckent(szoveg.substr(poz, sor_vege(poz) - poz), eredmeny)) {
      if (a->size() > static_cast<std::size_t>(kMaxOszlop))
        return elutasitva(v, nev, sorszam, {uzenet_fajta::tul_sok_attributum, {szamkent(kMaxOszlop)}});
      for (const std::string_view x : *a) {
        auto [tarolt, nevhossz] = tarolva(x);
        f.nevek.push_back(std::move(tarolt));
        f.nevhossz.push_back(nevhossz);
      }
      f.sorszam = sorszam;
      v.fejleces = true;
      poz = std::min(tovabb(sor_vege(poz)), szoveg.size());
    }
  }
  if (!v.fejleces) {
    const fejlec e = tabla_fejlece(eredmeny);
    f.nevek = e.nevek;
    f.nevhossz = e.nevhossz;
  }
  const std::size_t oszlop = f.nevek.size();
  if (gyorsan_olvas(szoveg, poz, sorszam, oszlop, f, v.t)) return;

  // Line by line, each line's values read as a line needs.
  std::vector<sor> sorok = sorai(szoveg.substr(poz));
  for (sor& s : sorok) s.sorszam += sorszam - 1;
  const auto ures_sor = [](const sor& s) { return nyesve(s.szoveg).empty(); };
  std::size_t i = 0;
  // Where the answer's columns are the result's, in its order, a line of
  // the result is read as the row it was written from.
  kiirt_sorok kiirt{eredmeny, std::nullopt};
  const bool eredmeny_oszlopai = !v.fejleces || f.nevek == tabla_fejlece(eredmeny).nevek;

  // The data rows, each a line; in a one-column answer a blank line is an
  // empty value, but for blank lines at the end past the result's empty
  // values (a line end too many).
  std::vector<std::pair<std::vector<std::string_view>, int>> adatsorok;
  std::size_t vege = sorok.size();
  if (oszlop == 1) {
    int ures_ertekek = 0;
    for (int r = 1; r < eredmeny.sor && eredmeny.oszlop == 1; ++r) ures_ertekek += ertek(eredmeny, r, 0).empty();
    while (vege > i && ures_sor(sorok[vege - 1])) --vege;
    for (std::size_t j = i; j < vege; ++j) ures_ertekek -= ures_sor(sorok[j]);
    while (vege < sorok.size() && ures_ertekek-- > 0) ++vege;
  }
  std::size_t elso_ertekszam = 0;
  for (; i < vege; ++i) {
    const sor& s = sorok[i];
    if (oszlop != 1 && ures_sor(s)) continue;
    if ((fejlec_attributumai(s.szoveg, true) || fejlec_attributumai(s.szoveg, false)) && fejleckent(s.szoveg, eredmeny)) {
      v.hiba = valasz_hiba::masik_fejlec;
      v.sorszam = s.sorszam;
      return;
    }
    const std::size_t vart = v.fejleces || elso_ertekszam == 0 ? oszlop : elso_ertekszam;
    std::vector<std::string_view> ertekek = ertekei(s.szoveg, vart, eredmeny_oszlopai ? &kiirt : nullptr);
    for (const std::string_view e : ertekek) {
      if (!terkozes(e)) continue;
      v.hiba = valasz_hiba::terkoz;
      v.sorszam = s.sorszam;
      v.hibas = e;
      return;
    }
    if (ertekek.size() > static_cast<std::size_t>(kMaxOszlop))
      return elutasitva(v, nev, s.sorszam, {uzenet_fajta::tul_sok_ertek, {szamkent(kMaxOszlop)}});
    if (elso_ertekszam == 0) elso_ertekszam = ertekek.size();
    // Without a header the first row sets how many values a row has.
    const std::size_t kell = v.fejleces ? oszlop : elso_ertekszam;
    if (ertekek.size() != kell) {
      v.hiba = valasz_hiba::ertekszam;
      v.sorszam = s.sorszam;
      v.ertekszam = ertekek.size();
      v.vart = kell;
      v.hibas = nyesve(s.szoveg);
      return;
    }
    if (adatsorok.size() == static_cast<std::size_t>(kMaxAdatsor))
      return elutasitva(v, nev, s.sorszam, {uzenet_fajta::tul_sok_adatsor, {szamkent(kMaxAdatsor)}});
    adatsorok.push_back({std::move(ertekek), s.sorszam});
  }
  if (!v.fejleces && elso_ertekszam != 0 && elso_ertekszam != oszlop) {
    v.oszlopszam = static_cast<int>(elso_ertekszam);
    adatsorok.clear();
  }

  // The table: the rows written again as one text beside the run's, each
  // value a run of its bytes.
  std::string tiszta;
  for (const auto& [ertekek, sora] : adatsorok) {
    for (std::size_t k = 0; k < ertekek.size(); ++k) {
      if (k > 0) tiszta += ',';
      tiszta += ertekek[k];
    }
    tiszta += '\n';
  }
  const std::string_view betoltve = szoveget_melle_tolt(tiszta);
  relaciot_kezd(v.t, betoltve, std::move(f), adatsorok.size());
  std::size_t p = 0;
  std::size_t hosszak = 0;
  int r = 1;
  for (const auto& [ertekek, sora] : adatsorok) {
    std::uint32_t* h = sor_hatarai(v.t, r);
    for (std::size_t k = 0; k < ertekek.size(); ++k) {
      h[k] = static_cast<std::uint32_t>(p);
      p += ertekek[k].size() + 1;
      hosszak |= ertekek[k].size();
    }
    h[ertekek.size()] = static_cast<std::uint32_t>(p);
    sor_sorszamat_tarol(v.t, r, sora);
    ++r;
  }
  relaciot_lezar(v.t, r, false, hosszak < kRovidErtek);
}
