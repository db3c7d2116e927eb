#include "valasz.h"

#include <vector>

#include "bemenet.h"
#include "figyelmeztetes.h"
#include "olvaso.h"

void valaszt_olvas(valasz& v, const std::string& nev, std::string_view szoveg,
                   const fejlec& eredmeny) {
  v = valasz{};
  // The reader's warnings of the block are no matter here: the rules below
  // make an answer unreadable where they would warn of an input.
  figyelmeztetesek csend =
      figyelmeztetesek_kezd(nev, nyelv::magyar, [](int, const uzenet&, const std::string&) {});
  std::vector<beolvasott_sor> sorok;
  int masik_fejlec = 0;
  try {
    fejlec fej = eredmeny;
    fej.sorszam = 0;  // it stands in no line of the answer
    sorok = blokkot_olvas(nev, szoveg, fej, v.t, csend, masik_fejlec);
  } catch (const hiba& h) {
    v.hiba = valasz_hiba::elutasitva;
    v.sorszam = h.sorszam;
    v.elutasitas = h;
    return;
  }
  v.fejleces = fejlec_sorszama(v.t) != 0;
  if (v.fejleces) {
    for (int k = 0; k < v.t.oszlop; ++k) {
      if (!ertek(v.t, 0, k).empty()) continue;
      v.hiba = valasz_hiba::ures_attributum;
      v.sorszam = fejlec_sorszama(v.t);
      return;
    }
  }
  // The first line that breaks a rule, a line of rows at a time.
  const std::size_t oszlop = static_cast<std::size_t>(v.t.oszlop);
  for (std::size_t i = 0; i < sorok.size(); ++i) {
    const int sorszam = sorok[i].sorszam;
    if (i + 1 < sorok.size() && sorok[i + 1].sorszam == sorszam) {
      v.hiba = valasz_hiba::terkoz;
      v.sorszam = sorszam;
      return;
    }
    if (sorok[i].ertekszam != oszlop) {
      v.hiba = valasz_hiba::ertekszam;
      v.sorszam = sorszam;
      v.ertekszam = sorok[i].ertekszam;
      v.vart = oszlop;
      return;
    }
  }
  if (masik_fejlec != 0) {
    v.hiba = valasz_hiba::masik_fejlec;
    v.sorszam = masik_fejlec;
  }
}
