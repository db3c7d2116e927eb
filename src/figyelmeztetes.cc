/*
 * Gathers warnings in one shared list while the input is read and joined, then writes them sorted
 * by line. Each entry keeps a sort key apart from the line number it shows, so a counting line,
 * which shows none, still has a place. Writing takes two passes, as a warning quotes its line only
 * if another names the same one.
 */
#include "figyelmeztetes.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform.h"

namespace {

void kiir(const figyelmeztetesek& f, int sorszam, const uzenet& mit) {
  std::string szovegsor = "natjoin: " + f.bemenet_nev;
  if (sorszam > 0) szovegsor += ":" + std::to_string(sorszam);
  szovegsor += ": " + szovegge({uzenet_fajta::figyelmeztetes, {}}, f.ny) + ": " +
               szovegge(mit, f.ny) + "\n";
  if (f.kiiro)
    f.kiiro(sorszam, mit, szovegsor);
  else
    folyamba_ir(stderr, szovegsor.data(), szovegsor.size());
}

}  // namespace

figyelmeztetesek figyelmeztetesek_kezd(const std::string& bemenet_nev, nyelv ny,
                                       figyelmeztetes_kiiro kiiro) {
  return {megjelenitett(bemenet_nev, true), ny, false, std::move(kiiro), {}};
}

void figyelmeztet(figyelmeztetesek& f, int sorszam, uzenet mit) {
  if (!f.lezarva) f.talalt.push_back({sorszam, sorszam, std::move(mit)});
}

void osszegez(figyelmeztetesek& f, const szamlalo& sz, uzenet mit) {
  // With 5 counted, 3 were shown and the message gets 2 as its last value.
  if (sz.db <= 3 || f.lezarva) return;
  mit.ertekek.push_back(szamkent(sz.db - 3));
  // Right after the last one shown of its kind, the warning found before it.
  f.talalt.push_back({f.talalt.empty() ? 0 : f.talalt.back().kulcs, 0, std::move(mit)});
}

void figyelmeztetesek_kiir(figyelmeztetesek& f, std::string_view szoveg) {
  // Emptying the list first means a second call does not write the same warnings again.
  const std::vector<talalt_figyelmeztetes> talalt = std::move(f.talalt);
  f.talalt.clear();
  // By line, those of a line in the order found.
  std::vector<std::pair<int, std::size_t>> sorrend;
  for (std::size_t i = 0; i < talalt.size(); ++i) sorrend.push_back({talalt[i].kulcs, i});
  // The index breaks ties between equal keys, which keeps the order found.
  std::sort(sorrend.begin(), sorrend.end());
  // The lines with more than one, ascending, and their texts: one walk over
  // the text's line feeds, up to the last of them.
  std::vector<int> tobbes;
  int elozo = 0;
  int db = 0;
  for (const auto& [kulcs, i] : sorrend) {
    const int s = talalt[i].sorszam;
    if (s == 0) continue;
    db = s == elozo ? db + 1 : 1;
    elozo = s;
    // Exactly 2, so a line with three warnings is still entered once.
    if (db == 2) tobbes.push_back(s);
  }
  std::vector<std::string_view> sorai;
  std::size_t poz = 0;
  int sorszam = 1;
  for (const int s : tobbes) {
    // `poz` and `sorszam` carry over between rounds, which works because `tobbes` ascends.
    for (; sorszam < s && poz < szoveg.size(); ++sorszam) {
      const std::size_t lf = szoveg.find('\n', poz);
      poz = lf == std::string_view::npos ? szoveg.size() : lf + 1;
    }
    std::string_view sor = szoveg.substr(poz, std::min(szoveg.find('\n', poz), szoveg.size()) - poz);
    if (!sor.empty() && sor.back() == '\r') sor.remove_suffix(1);
    sorai.push_back(sor);
  }
  for (const auto& [kulcs, i] : sorrend) {
    const talalt_figyelmeztetes& t = talalt[i];
    // `sorai` runs parallel to `tobbes`, so the position found here indexes both.
    const auto hol = std::lower_bound(tobbes.begin(), tobbes.end(), t.sorszam);
    if (t.sorszam > 0 && hol != tobbes.end() && *hol == t.sorszam)
      kiir(f, t.sorszam, {uzenet_fajta::idezett_sorral,
                          {uzenetkent(t.mit), szovegkent(std::string(sorai[static_cast<std::size_t>(hol - tobbes.begin())]))}});
    else
      kiir(f, t.sorszam, t.mit);
  }
}
