#include "magyarazat.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tartott_futas.h"
#include "tablak.h"

namespace {

const std::string kLanc =
    "JOIN(emp,dep,loc)\n"
    "emp(dept int, eid int, name char(10))\n"
    "10,1,Anna\n"
    "20,2,Bela\n"
    "40,3,Cili\n"
    "010,4,Dora\n"
    "dep(city char(10), dept int)\n"
    "Paris,10\n"
    "Rome,20\n"
    "Oslo,30\n"
    "loc(city char(10), country char(2))\n"
    "Paris,FR\n"
    "rome,IT\n";

std::vector<std::string> sorai(const std::vector<bemeneti_sor>& s) {
  std::vector<std::string> ki;
  for (const bemeneti_sor& b : s)
    ki.push_back(std::to_string(b.relacio) + ":" + std::to_string(b.sor) + "@" + std::to_string(b.sorszam));
  return ki;
}

TEST(Magyarazat, WhereARowCameFrom) {
  lanc l = tartva_futtat(kLanc);
  magyarazo m = magyarazo_kezd(l);
  // Join 2's only row: Anna, Paris, FR through join 1's row 1.
  ASSERT_EQ(eredmeny(l, 2).sor, 2);
  const eredet e = sor_eredete(m, 2, 1);
  EXPECT_EQ(sorai(e.forrasok), (std::vector<std::string>{"1:1@3", "2:1@8", "3:1@12"}));
  EXPECT_EQ(e.eredmenyek, (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}}));
  ASSERT_EQ(e.egyezesek.size(), 2u);
  ASSERT_EQ(e.egyezesek[0].size(), 1u);
  EXPECT_EQ(e.egyezesek[0][0].irva, "dept int");
  EXPECT_EQ(e.egyezesek[0][0].ertek, "10");
  ASSERT_EQ(e.egyezesek[1].size(), 1u);
  EXPECT_EQ(e.egyezesek[1][0].irva, "city char(10)");
  EXPECT_EQ(e.egyezesek[1][0].ertek, "Paris");
}

TEST(Magyarazat, RowsWithoutAPartnerAndTheirNearestRows) {
  lanc l = tartva_futtat(kLanc);
  magyarazo m = magyarazo_kezd(l);
  const join_ismerete& j1 = joinrol(m, 1);
  EXPECT_EQ(j1.par_nelkul[0], (std::vector<int>{3, 4}));
  EXPECT_EQ(j1.par_nelkul[1], (std::vector<int>{3}));
  // Dora's 010 is 10 as a whole number: dep's Paris row is nearer than the rest.
  const miert_nincs dora = miert_nincs_parja(m, 1, 0, 4);
  ASSERT_EQ(dora.legkozelebbi.size(), 1u);
  EXPECT_EQ(dora.legkozelebbi[0].sor, 1);
  ASSERT_EQ(dora.legkozelebbi[0].reszek.size(), 1u);
  EXPECT_EQ(dora.legkozelebbi[0].reszek[0].fajta, kozel_fajta::egesz);
  EXPECT_EQ(dora.legkozelebbi_szama, 1);
  // Cili's 40 shares nothing: every dep row is as near, the first three named.
  const miert_nincs cili = miert_nincs_parja(m, 1, 0, 3);
  EXPECT_EQ(cili.legkozelebbi_szama, 3);
  EXPECT_EQ(cili.legkozelebbi.size(), 3u);
  EXPECT_EQ(cili.egyezik_legfeljebb, 0);
  // Join 2: rome misses Rome only by letter case; the row of the result so
  // far is told by the loaded rows it came from.
  const join_ismerete& j2 = joinrol(m, 2);
  EXPECT_EQ(j2.par_nelkul[1], (std::vector<int>{2}));
  const miert_nincs rome = miert_nincs_parja(m, 2, 1, 2);
  ASSERT_EQ(rome.legkozelebbi.size(), 1u);
  EXPECT_EQ(rome.legkozelebbi[0].reszek[0].fajta, kozel_fajta::kisbetu);
  EXPECT_EQ(sorai(rome.legkozelebbi[0].forrasok), (std::vector<std::string>{"1:2@4", "2:2@9"}));
}

TEST(Magyarazat, EquallyNearRowsThatAgreeOnMoreOrFewer) {
  // 10,Ab against 010,ab (two near misses) and 10,x (one equal value): as
  // near as each other, agreeing on 0 and on 1 of the 2.
  lanc l = tartva_futtat(
      "JOIN(r1,r2)\nr1(a int, b char(2))\n10,Ab\nr2(a int, b char(2))\n010,ab\n10,x\n");
  magyarazo m = magyarazo_kezd(l);
  const miert_nincs w = miert_nincs_parja(m, 1, 0, 1);
  EXPECT_EQ(w.legkozelebbi_szama, 2);
  EXPECT_EQ(w.egyezik_legalabb, 0);
  EXPECT_EQ(w.egyezik_legfeljebb, 1);
}

TEST(Magyarazat, TwiceAndTwoTypes) {
  lanc l = tartva_futtat(
      "JOIN(r1,r2,r3)\nr1(b int, a int)\n1,10\n2,20\nr2(a int, b char(2))\n10,x\n20,y\n"
      "r3(a int)\n10\n30\n");
  magyarazo m = magyarazo_kezd(l);
  EXPECT_EQ(joinrol(m, 1).ket_tipus.size(), 1u);
  EXPECT_EQ(joinrol(m, 1).ket_tipus[0].nev, "b");
  EXPECT_EQ(joinrol(m, 2).ketszer, (std::vector<std::string>{"a int"}));
}

// Every join of random chains told against a plain reading of the tables:
// which rows find no partner (no row of the other side equal on every
// common pair), and for each the nearest rows (every row of the other side
// scored: 2 for an equal value of a common attribute, 1 for a near miss).
TEST(Magyarazat, RandomChainsAgreeWithAPlainReading) {
  std::mt19937 g(20261216);
  int sorok = 0;
  for (int c = 0; c < 400; ++c) {
    const std::string szoveg = veletlen_lanc(g);
    lanc l = tartva_futtat(szoveg);
    magyarazo m = magyarazo_kezd(l);
    for (int k = 1; k < l.n; ++k) {
      const Racs bal = cellak(oldala(m, k, 0));
      const Racs jobb = cellak(oldala(m, k, 1));
      std::vector<std::pair<int, int>> parok;
      for (std::size_t a = 0; a < bal[0].size(); ++a)
        for (std::size_t b = 0; b < jobb[0].size(); ++b)
          if (bal[0][a] == jobb[0][b]) parok.push_back({static_cast<int>(a), static_cast<int>(b)});
      // The attributes told: each left name once, by its first pair.
      std::vector<std::pair<int, int>> egyszer;
      for (const auto& p : parok) {
        bool volt = false;
        for (const auto& q : egyszer) volt = volt || bal[0][q.first] == bal[0][p.first];
        if (!volt) egyszer.push_back(p);
      }
      for (int oldal = 0; oldal < 2; ++oldal) {
        const Racs& ez = oldal == 0 ? bal : jobb;
        const Racs& masik = oldal == 0 ? jobb : bal;
        const auto oszlop = [&](const std::pair<int, int>& p, bool sajat) {
          return static_cast<std::size_t>((oldal == 0) == sajat ? p.first : p.second);
        };
        std::vector<int> nelkul;
        for (std::size_t r = 1; r < ez.size(); ++r) {
          bool van = false;
          for (std::size_t i = 1; i < masik.size() && !van; ++i) {
            bool mind = true;
            for (const auto& p : parok) mind = mind && ez[r][oszlop(p, true)] == masik[i][oszlop(p, false)];
            van = mind;
          }
          if (!van) nelkul.push_back(static_cast<int>(r));
        }
        const std::string hol = szoveg + "join " + std::to_string(k) + ", side " + std::to_string(oldal);
        ASSERT_EQ(joinrol(m, k).par_nelkul[oldal], nelkul) << hol;
        for (const int r : nelkul) {
          const miert_nincs w = miert_nincs_parja(m, k, oldal, r);
          ++sorok;
          std::vector<int> legjobb;
          std::vector<int> egyezik;
          int csucs = -1;
          for (std::size_t i = 1; i < masik.size(); ++i) {
            int e = 0;
            int pont = 0;
            for (const auto& p : egyszer) {
              const std::string& a = ez[r][oszlop(p, true)];
              const std::string& b = masik[i][oszlop(p, false)];
              const bool egesz = bal[0][p.first].ends_with("int");
              if (a == b) ++e, pont += 2;
              else if (kozel_egyszeruen(a, b, egesz) != 0) pont += 1;
            }
            if (pont > csucs) legjobb.clear(), egyezik.clear(), csucs = pont;
            if (pont == csucs) legjobb.push_back(static_cast<int>(i)), egyezik.push_back(e);
          }
          if (egyszer.empty() || masik.size() <= 1) {
            EXPECT_TRUE(w.legkozelebbi.empty()) << hol;
            continue;
          }
          EXPECT_EQ(w.legkozelebbi_szama, static_cast<int>(legjobb.size())) << hol << " row " << r;
          legjobb.resize(std::min<std::size_t>(3, legjobb.size()));
          std::vector<int> mondott;
          for (const kozeli_sor& s : w.legkozelebbi) mondott.push_back(s.sor);
          EXPECT_EQ(mondott, legjobb) << hol << " row " << r;
          EXPECT_EQ(w.egyezik_legalabb, *std::min_element(egyezik.begin(), egyezik.end())) << hol;
          EXPECT_EQ(w.egyezik_legfeljebb, *std::max_element(egyezik.begin(), egyezik.end())) << hol;
          for (const kozeli_sor& s : w.legkozelebbi)
            for (const kulonbseg& d : s.reszek) {
              const bool egesz = d.irva.ends_with("int");
              const int kind = kozel_egyszeruen(std::string(d.enyem), std::string(d.ove), egesz);
              EXPECT_EQ(static_cast<int>(d.fajta), kind) << hol;
            }
        }
      }
      // Every row of the result: each value is its source row's.
      const tabla& cel = eredmeny(l, k);
      for (int r = 1; r < cel.sor; ++r) {
        const eredet e = sor_eredete(m, k, r);
        ASSERT_EQ(static_cast<int>(e.forrasok.size()), k + 1);
        for (int o = 0; o < cel.oszlop; ++o) {
          const auto [forras, oszlop] = oszlop_forrasa(cel, o);
          const bemeneti_sor& b = e.forrasok[static_cast<std::size_t>(relacio_szama(l, forras) - 1)];
          EXPECT_EQ(ertek(cel, r, o), ertek(*forras, b.sor, oszlop)) << szoveg;
        }
      }
    }
  }
  EXPECT_GT(sorok, 500);
}

}  // namespace
