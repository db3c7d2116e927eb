// What the page asks of the kept run's tables (oldal_kerdesek.h).
#include "oldal_kerdesek.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "bemenet.h"
#include "biralat.h"
#include "hiba.h"
#include "kozel.h"
#include "protokoll.h"
#include "tabla.h"
#include "tevhit.h"
#include "valasz.h"

namespace {

// Why an answer cannot be read, by the page's name for it: each of
// valasz.h's kinds paired with its name here, whatever their order.
protokoll::answer_error::fajta valasz_hiba_neve(valasz_hiba h) {
  using nev = protokoll::answer_error::fajta;
  constexpr std::pair<valasz_hiba, nev> kNevek[] = {
      {valasz_hiba::nincs, nev::none},
      {valasz_hiba::elutasitva, nev::refused},
      {valasz_hiba::masik_fejlec, nev::another_header},
      {valasz_hiba::terkoz, nev::white_space},
      {valasz_hiba::ertekszam, nev::value_count},
  };
  for (const auto& [hiba, neve] : kNevek)
    if (hiba == h) return neve;
  // A kind that has no pair in the table comes out as refused, yet with an empty `refusal`, since
  // valaszt_ir fills that field by the kind itself. A new valasz_hiba therefore needs its pair
  // above.
  return nev::refused;
}

// A row of a loaded relation: its relation's number and name, its row and
// its input line.
void bemeneti_sorok(rekord& r, const oldal_futas& f, std::string_view nev,
                    const std::vector<bemeneti_sor>& sorok) {
  // rekordok announces how many records follow, and exactly that many must then be written to the
  // same buffer, each closed before the next begins. The other list fields here keep the same
  // rule.
  rekordok(r, nev, sorok.size());
  for (const bemeneti_sor& b : sorok) {
    rekord x = rekord_kezd(r.ide);
    szam(x, "relation", static_cast<std::uint32_t>(b.relacio));
    // The name is looked up in the kept run, so this may be called only while its tables are
    // there; the entry points below see to that before they write a list of rows.
    szoveg(x, "name", tabla_neve(relacio(lanca(f), b.relacio)));
    szam(x, "row", static_cast<std::uint32_t>(b.sor));
    szam(x, "line", static_cast<std::uint32_t>(b.sorszam));
    rekord_zar(x);
  }
}

// How two different values part, by the page's name for it.
protokoll::near_kind::fajta kozel_neve(kozel_fajta f) {
  // There is no default case, so a compiler that checks enum switches can point out a new
  // kozel_fajta. Until it has a case, such a kind would be told as `other`.
  switch (f) {
    case kozel_fajta::egesz:
      return protokoll::near_kind::integer;
    case kozel_fajta::kisbetu:
      return protokoll::near_kind::letter_case;
    case kozel_fajta::mas:
      break;
  }
  return protokoll::near_kind::other;
}

// Where two rows part: per attribute (as written), this row's value, the
// other's, and how near they are.
void kulonbsegek(rekord& r, std::string_view nev, const std::vector<kulonbseg>& k) {
  rekordok(r, nev, k.size());
  for (const kulonbseg& d : k) {
    rekord x = rekord_kezd(r.ide);
    szoveg(x, "attribute", d.irva);
    szoveg(x, "mine", d.enyem);
    szoveg(x, "theirs", d.ove);
    szam(x, "kind", kozel_neve(d.fajta));
    rekord_zar(x);
  }
}

// A field of texts, each a record of its `text`.
template <typename T>
void szovegek(rekord& r, std::string_view nev, const std::vector<T>& sz) {
  rekordok(r, nev, sz.size());
  for (const T& s : sz) {
    rekord x = rekord_kezd(r.ide);
    szoveg(x, "text", s);
    rekord_zar(x);
  }
}

// Begins the answer to a question: `tables`, whether the run's tables are
// there to answer it (else the page runs the input again and asks anew), and
// whether the question is about a join `k` that the run has.
rekord kerdest_kezd(std::string& kerdes, const oldal_futas& f, bool ervenyes) {
  // The former answer goes here, and with it the bytes that natjoin_resz pointed to for the
  // `query` part. The page must have read them before it asks again.
  kerdes.clear();
  rekord r = rekord_kezd(kerdes);
  // With 0 here the callers write no further field, so this one has to be read first. Their
  // conditions already include the kept tables, as joinja and sikeres_tablai both test `tablak`.
  szam(r, "tables", tablai_vannak(f) && ervenyes ? 1 : 0);
  return r;
}

// The hint level that the page names (protocol.json's hints); all for a
// number it does not name.
tipp_szint szint_neve(int szint) {
  using nev = protokoll::hints::fajta;
  constexpr std::pair<nev, tipp_szint> kSzintek[] = {
      {nev::verdict, tipp_szint::itelet},
      {nev::kinds, tipp_szint::fajtak},
      {nev::rows, tipp_szint::sorok},
      {nev::all, tipp_szint::minden},
  };
  // The page sends a bare number, so it is compared as a number and never cast to the enum
  // unchecked.
  for (const auto& [neve, sz] : kSzintek)
    if (static_cast<int>(neve) == szint) return sz;
  return tipp_szint::minden;
}

// The way back from szint_neve. It serves the `level` field, which is taken from the judgement
// itself and not from the number that the page sent.
protokoll::hints::fajta szint_szama(tipp_szint sz) {
  switch (sz) {
    case tipp_szint::itelet:
      return protokoll::hints::verdict;
    case tipp_szint::fajtak:
      return protokoll::hints::kinds;
    case tipp_szint::sorok:
      return protokoll::hints::rows;
    case tipp_szint::minden:
      break;
  }
  return protokoll::hints::all;
}

// Why data row r of side `oldal` of join k found no partner.
void miert_ir(rekord& r, oldal_futas& f, int k, int oldal, int sor) {
  const miert_nincs m = miert_nincs_parja(magyarazoja(f), k, oldal, sor);
  rekordok(r, "values", m.ertekek.size());
  for (const kozos_ertek& v : m.ertekek) {
    rekord x = rekord_kezd(r.ide);
    szoveg(x, "attribute", v.irva);
    szoveg(x, "value", v.ertek);
    rekord_zar(x);
  }
  szam(r, "otherRows", static_cast<std::uint32_t>(m.masik_sorai));
  // This may be larger than the length of `nearest`, which holds the first three at most: with
  // five rows equally near, the count is 5 and three of them are listed.
  szam(r, "nearestCount", static_cast<std::uint32_t>(m.legkozelebbi_szama));
  szam(r, "agreeMin", static_cast<std::uint32_t>(m.egyezik_legalabb));
  szam(r, "agreeMax", static_cast<std::uint32_t>(m.egyezik_legfeljebb));
  rekordok(r, "nearest", m.legkozelebbi.size());
  for (const kozeli_sor& n : m.legkozelebbi) {
    rekord x = rekord_kezd(r.ide);
    szam(x, "row", static_cast<std::uint32_t>(n.sor));
    // The lists are written through `x`, so they belong to this row's record; `x` must stay open
    // until both are done.
    bemeneti_sorok(x, f, "sources", n.forrasok);
    kulonbsegek(x, "parts", n.reszek);
    rekord_zar(x);
  }
  rekordok(r, "clashes", m.ket_tipus.size());
  for (const ket_tipusu_nev& c : m.ket_tipus) {
    rekord x = rekord_kezd(r.ide);
    szoveg(x, "name", c.nev);
    szovegek(x, "left", c.bal);
    szovegek(x, "right", c.jobb);
    rekord_zar(x);
  }
}

// A judged answer's findings.
void leletek_ir(rekord& r, const oldal_futas& o, const biralat& b) {
  // In this function `o` is the run and `f` a finding, unlike in its neighbours. Each finding gets
  // the same fields whatever its kind, with lists that may be empty, so the page can read them all
  // alike.
  rekordok(r, "findings", b.leletek.size());
  for (const lelet& f : b.leletek) {
    rekord x = rekord_kezd(r.ide);
    // The kind's number in its catalogue (leletek.json), which the page
    // words it from, and the cases its words ask for.
    szam(x, "kind", static_cast<std::uint32_t>(f.fajta));
    szam(x, "cases", lelet_esetei(f));
    szoveg(x, "attribute", f.attributum);
    szam(x, "common", f.kozos ? 1 : 0);
    szovegek(x, "types", f.tipusok);
    szovegek(x, "values", f.ertekek);
    szam(x, "answer", static_cast<std::uint32_t>(f.valaszban));
    szam(x, "result", static_cast<std::uint32_t>(f.eredmenyben));
    szam(x, "resultRow", static_cast<std::uint32_t>(f.eredmeny_sora));
    szam(x, "answerRow", static_cast<std::uint32_t>(f.valasz_sora));
    szam(x, "answerLine", static_cast<std::uint32_t>(f.valasz_sorszama));
    bemeneti_sorok(x, o, "sources", f.forrasai);
    rekordok(x, "nowhere", f.sehol.size());
    for (const auto& [attributum, ertek_] : f.sehol) {
      rekord y = rekord_kezd(r.ide);
      szoveg(y, "attribute", attributum);
      szoveg(y, "value", ertek_);
      rekord_zar(y);
    }
    bemeneti_sorok(x, o, "nearest", f.legkozelebbi);
    szam(x, "dropped", static_cast<std::uint32_t>(f.ejto_join));
    kulonbsegek(x, "parts", f.reszek);
    szam(x, "valued", f.reszek_ertekei ? 1 : 0);
    rekord_zar(x);
  }
}

}  // namespace

void eredetet_ir(std::string& kerdes, oldal_futas& f, int k, int r) {
  try {
    // Row 0 is the header and `sor` counts it: with `sor` 5, rows 1 to 4 can be asked about, while
    // 0 and 5 cannot. joinja has to come first, since the result of a join may be looked up only
    // when the kept run has that join.
    const bool van = joinja(f, k) && r >= 1 && r < eredmeny(lanca(f), k).sor;
    rekord q = kerdest_kezd(kerdes, f, van);
    if (van) {
      const eredet o = sor_eredete(magyarazoja(f), k, r);
      bemeneti_sorok(q, f, "sources", o.forrasok);
      rekordok(q, "results", o.eredmenyek.size());
      for (const auto& [join, sor] : o.eredmenyek) {
        rekord x = rekord_kezd(kerdes);
        szam(x, "join", static_cast<std::uint32_t>(join));
        szam(x, "row", static_cast<std::uint32_t>(sor));
        rekord_zar(x);
      }
      rekordok(q, "matches", o.egyezesek.size());
      // The list starts with join 1 at index 0, hence the `j + 1` below. A join's entry is written
      // even when it has no common attributes, so the numbering has no gaps.
      for (std::size_t j = 0; j < o.egyezesek.size(); ++j) {
        rekord x = rekord_kezd(kerdes);
        szam(x, "join", static_cast<std::uint32_t>(j + 1));
        rekordok(x, "attributes", o.egyezesek[j].size());
        for (const kozos_ertek& v : o.egyezesek[j]) {
          rekord y = rekord_kezd(kerdes);
          szoveg(y, "written", v.irva);
          szoveg(y, "stored", v.tarolt);
          szoveg(y, "value", v.ertek);
          rekord_zar(y);
        }
        rekord_zar(x);
      }
    }
    rekord_zar(q);
  } catch (const std::bad_alloc&) {
    // A half-written record would be misread, so it is dropped whole and the page finds an empty
    // part. Catching it here also keeps the exception from leaving through the extern "C" entry
    // points. The other questions do the same.
    kerdes.clear();
  }
}

void joint_ir(std::string& kerdes, oldal_futas& f, int k) {
  try {
    rekord q = kerdest_kezd(kerdes, f, joinja(f, k));
    if (joinja(f, k)) {
      const join_ismerete& j = joinrol(magyarazoja(f), k);
      szovegek(q, "twice", j.ketszer);
      // The order matters: left comes first, then right, the same numbers by which
      // par_nelkulieket_ir takes its `oldal`.
      rekordok(q, "sides", 2);
      for (int oldal = 0; oldal < 2; ++oldal) {
        rekord x = rekord_kezd(kerdes);
        szam(x, "all", static_cast<std::uint32_t>(j.par_nelkul[oldal].size()));
        // The header is not counted: a side stored in 6 rows has size 5, the same kind of count as
        // `all`.
        szam(x, "size", static_cast<std::uint32_t>(oldala(magyarazoja(f), k, oldal).sor - 1));
        // Join 1 starts from a loaded relation; from join 2 on, the left side is the result before
        // it. So k = 1 gives 0 and 0, and k = 3 gives 1 for the left and 0 for the right.
        szam(x, "ofResult", oldal == 0 && k > 1 ? 1 : 0);
        rekord_zar(x);
      }
    }
    rekord_zar(q);
  } catch (const std::bad_alloc&) {
    kerdes.clear();
  }
}

void par_nelkulieket_ir(std::string& kerdes, oldal_futas& f, int k, int oldal, int tol, int db) {
  try {
    // Negative numbers must be turned away before the casts below, where -1 would become a huge
    // unsigned value. `oldal` is checked because it indexes the two lists of par_nelkul.
    const bool van = joinja(f, k) && (oldal == 0 || oldal == 1) && tol >= 0 && db >= 0;
    rekord q = kerdest_kezd(kerdes, f, van);
    if (van) {
      const std::vector<int>& sorok = joinrol(magyarazoja(f), k).par_nelkul[oldal];
      // Both ends are cut to the list, so `vege - eleje` cannot wrap below zero. With 7 rows,
      // `tol` 5 and `db` 10 give rows 5 and 6; `tol` 9 gives an empty list, still with `tables` 1.
      const std::size_t eleje = std::min(static_cast<std::size_t>(tol), sorok.size());
      const std::size_t vege = std::min(eleje + static_cast<std::size_t>(db), sorok.size());
      rekordok(q, "rows", vege - eleje);
      for (std::size_t i = eleje; i < vege; ++i) {
        rekord x = rekord_kezd(kerdes);
        szam(x, "row", static_cast<std::uint32_t>(sorok[i]));
        bemeneti_sorok(x, f, "sources",
                       sor_forrasai(magyarazoja(f), oldala(magyarazoja(f), k, oldal), sorok[i]));
        // A single nested record is written as a list of one; `refusal` in valaszt_ir does the
        // same with a list of none or one.
        rekordok(x, "why", 1);
        rekord w = rekord_kezd(kerdes);
        miert_ir(w, f, k, oldal, sorok[i]);
        rekord_zar(w);
        rekord_zar(x);
      }
    }
    rekord_zar(q);
  } catch (const std::bad_alloc&) {
    kerdes.clear();
  }
}

void valaszt_ir(std::string& kerdes, oldal_futas& f, std::string_view valasz_szovege, int szint) {
  try {
    // This is stricter than the other questions: after a refused run the joins before the refusal
    // can still be asked about, but there is no final result to judge an answer against.
    const bool van = sikeres_tablai(f);
    rekord q = kerdest_kezd(kerdes, f, van);
    if (van) {
      valasz v;
      // The kept tables are read during this call and after it, so the answer's text has to be
      // loaded beside the run's and must not replace it. The name "answer.txt" has to match the
      // one given to hiba_fajlja and hibasor below.
      valaszt_olvas(v, "answer.txt", szoveget_melle_tolt(valasz_szovege), vegso(lanca(f)));
      const biralat teljes = valaszt_biral(magyarazoja(f), v);
      // The misconceptions are sought in the full judgement, before szinten cuts it to the hint
      // level, so what is found does not depend on the level asked for.
      const tevhitek t = tevhiteket_keres(magyarazoja(f), v, teljes);
      const biralat b = szinten(teljes, szint_neve(szint));
      szam(q, "error", valasz_hiba_neve(v.hiba));
      szam(q, "line", static_cast<std::uint32_t>(v.sorszam));
      szam(q, "count", static_cast<std::uint32_t>(v.ertekszam));
      szam(q, "want", static_cast<std::uint32_t>(v.vart));
      szoveg(q, "bad", idezve(v.hibas));
      szam(q, "headed", v.fejleces ? 1 : 0);
      const bool elutasitva = v.hiba == valasz_hiba::elutasitva;
      rekordok(q, "refusal", elutasitva ? 1 : 0);
      if (elutasitva) {
        rekord x = rekord_kezd(kerdes);
        szoveg(x, "file", hiba_fajlja(v.elutasitas, "answer.txt"));
        szam(x, "line", static_cast<std::uint32_t>(v.elutasitas.sorszam));
        std::string sor = hibasor(v.elutasitas, "answer.txt");
        // The line end is taken off, as uzenetet_gyujt does for the run's own messages.
        if (!sor.empty() && sor.back() == '\n') sor.pop_back();
        szoveg(x, "text", sor);
        uzenetet_ir(x, v.elutasitas.mit);
        rekord_zar(x);
      }
      // These fields are written even when the answer could not be read, so `error` has to be
      // looked at before them.
      szam(q, "right", b.helyes ? 1 : 0);
      szam(q, "level", szint_szama(b.szint));
      szam(q, "common", static_cast<std::uint32_t>(b.kozos_sorok));
      szamok(q, "order", std::vector<std::uint32_t>(b.sorrend.begin(), b.sorrend.end()));
      // The misconceptions, which name no row, from the kinds up.
      const bool tevhit_latszik = b.szint != tipp_szint::itelet;
      // The count must agree with the loop below, so both hang on `tevhit_latszik`. One sure and
      // two probable ones give 3 records, with `probable` 0, 1 and 1; at the verdict level the
      // count is 0 and the loop runs over empty lists.
      rekordok(q, "misconceptions", tevhit_latszik ? t.biztos.size() + t.valoszinu.size() : 0);
      for (const auto& [lista, valoszinu] : {std::pair(&t.biztos, 0), std::pair(&t.valoszinu, 1)})
        for (const tevhit x : tevhit_latszik ? *lista : std::vector<tevhit>{}) {
          rekord y = rekord_kezd(kerdes);
          szoveg(y, "key", tevhit_kulcsa(x));
          szam(y, "probable", static_cast<std::uint32_t>(valoszinu));
          rekord_zar(y);
        }
      // The counts and the findings come from `b`, the judgement at the hint level, and not from
      // `teljes`: writing from the latter could tell the learner more than the level allows.
      szam(q, "differences", static_cast<std::uint32_t>(b.elteresek));
      szam(q, "missing", static_cast<std::uint32_t>(b.hianyzo));
      szam(q, "extra", static_cast<std::uint32_t>(b.folosleges));
      szam(q, "counted", static_cast<std::uint32_t>(b.darabszam));
      szam(q, "columns", static_cast<std::uint32_t>(b.oszlop));
      szam(q, "moreMissing", static_cast<std::uint32_t>(b.tobbi_hianyzo));
      szam(q, "moreExtra", static_cast<std::uint32_t>(b.tobbi_folosleges));
      szam(q, "moreCounted", static_cast<std::uint32_t>(b.tobbi_darabszam));
      leletek_ir(q, f, b);
    }
    rekord_zar(q);
  } catch (const std::bad_alloc&) {
    kerdes.clear();
  }
}
