#include "biralat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bemenet.h"
#include "tartott_futas.h"
#include "tablak.h"

namespace {

const std::string kLanc =
    "JOIN(emp,dep)\n"
    "emp(dept int, eid int, name char(10))\n"
    "10,1,Anna\n"
    "20,2,Bela\n"
    "010,4,Dora\n"
    "dep(city char(10), dept int)\n"
    "Paris,10\n"
    "Rome,20\n";
// Its result: city char(10), dept int, eid int, name char(10).

biralat biral(lanc& l, const std::string& valasz_szoveg, tipp_szint sz = tipp_szint::minden) {
  magyarazo m = magyarazo_kezd(l);
  valasz v;
  valaszt_olvas(v, "valasz.txt", szoveget_melle_tolt(valasz_szoveg), vegso(l));
  return szinten(valaszt_biral(m, v), sz);
}

std::vector<lelet_fajta> fajtai(const biralat& b) {
  std::vector<lelet_fajta> ki;
  for (const lelet& f : b.leletek) ki.push_back(f.fajta);
  return ki;
}

std::vector<std::string> szovegek(const std::vector<std::string_view>& v) {
  return std::vector<std::string>(v.begin(), v.end());
}

TEST(Biralat, RightAnswersWithOrWithoutAHeaderInAnyOrder) {
  lanc l = tartva_futtat(kLanc);
  for (const std::string v : {
           "result(city char(10), dept int, eid int, name char(10))\nParis,10,1,Anna\nRome,20,2,Bela\n",
           "Rome,20,2,Bela\nParis,10,1,Anna\n",
           "result(name char(10), eid int, dept  int, city char(10))\n\nBela,2,20,Rome\r\nAnna,1,10,Paris\n",
       }) {
    const biralat b = biral(l, v);
    EXPECT_TRUE(b.helyes) << v;
    EXPECT_TRUE(b.leletek.empty()) << v;
  }
  // In the result's order but for the last value, or a row twice in place
  // of another: wrong, each difference found.
  for (const auto& [v, elteresek] : std::vector<std::pair<std::string, int>>{
           {"Paris,10,1,Anna\nRome,20,2,Bel\n", 2},
           {"Paris,10,1,Anna\nParis,10,1,Anna\n", 2},
       }) {
    const biralat b = biral(l, v);
    EXPECT_FALSE(b.helyes) << v;
    EXPECT_EQ(b.elteresek, elteresek) << v;
  }
}

TEST(Biralat, RowsMissingExtraAndCountedOtherwise) {
  lanc l = tartva_futtat(kLanc);
  // Anna twice, Bela missing, Dora made up with 10 for her 010.
  const biralat b = biral(l, "Paris,10,1,Anna\nParis,10,1,Anna\nParis,10,4,Dora\n");
  EXPECT_FALSE(b.helyes);
  EXPECT_EQ(fajtai(b), (std::vector<lelet_fajta>{lelet_fajta::hianyzo_sor, lelet_fajta::folosleges_sor,
                                                 lelet_fajta::darabszam}));
  EXPECT_EQ(b.elteresek, 3);
  EXPECT_EQ(b.hianyzo, 1);
  EXPECT_EQ(b.folosleges, 1);
  EXPECT_EQ(b.darabszam, 1);
  const lelet& hianyzo = b.leletek[0];
  EXPECT_EQ(szovegek(hianyzo.ertekek), (std::vector<std::string>{"Rome", "20", "2", "Bela"}));
  ASSERT_EQ(hianyzo.forrasai.size(), 2u);
  EXPECT_EQ(hianyzo.forrasai[0].sorszam, 4);
  EXPECT_EQ(hianyzo.forrasai[1].sorszam, 8);
  // Dora's row: emp row 3 and dep's Paris row are nearest, and join 1 drops
  // them: 010 against 10, equal only as whole numbers.
  const lelet& extra = b.leletek[1];
  EXPECT_EQ(extra.valasz_sorszama, 3);
  EXPECT_TRUE(extra.sehol.empty());
  ASSERT_EQ(extra.legkozelebbi.size(), 2u);
  EXPECT_EQ(extra.legkozelebbi[0].sor, 3);
  EXPECT_EQ(extra.legkozelebbi[1].sor, 1);
  EXPECT_EQ(extra.ejto_join, 1);
  ASSERT_EQ(extra.reszek.size(), 1u);
  EXPECT_EQ(extra.reszek[0].irva, "dept int");
  EXPECT_EQ(extra.reszek[0].enyem, "010");
  EXPECT_EQ(extra.reszek[0].ove, "10");
  EXPECT_EQ(extra.reszek[0].fajta, kozel_fajta::egesz);
  const lelet& darab = b.leletek[2];
  EXPECT_EQ(darab.valaszban, 2);
  EXPECT_EQ(darab.eredmenyben, 1);
}

TEST(Biralat, ColumnFindings) {
  lanc l = tartva_futtat(kLanc);
  const biralat b = biral(l,
                          "result(city char(10), dept int, dept int, eid char(2), nick char(10))\n"
                          "Paris,10,10,1,A\n");
  // An attribute at a time, the result's first; the rows are compared on
  // the columns both have: city and dept.
  EXPECT_EQ(fajtai(b), (std::vector<lelet_fajta>{lelet_fajta::ketszeres_oszlop, lelet_fajta::hianyzo_oszlop,
                                                 lelet_fajta::hianyzo_oszlop, lelet_fajta::ismeretlen_oszlop,
                                                 lelet_fajta::ismeretlen_oszlop, lelet_fajta::hianyzo_sor}));
  EXPECT_EQ(b.leletek[0].attributum, "dept int");
  EXPECT_EQ(b.leletek[1].attributum, "eid int");
  EXPECT_EQ(b.leletek[2].attributum, "name char(10)");
  EXPECT_EQ(b.leletek[3].attributum, "eid char(2)");
  EXPECT_EQ(b.leletek[3].tipusok, (std::vector<std::string>{"int"}));
  EXPECT_TRUE(b.leletek[4].tipusok.empty());
  EXPECT_EQ(b.oszlop, 5);
  EXPECT_EQ(szovegek(b.leletek[5].ertekek), (std::vector<std::string>{"Rome", "20"}));
}

// How many times the answer has an attribute against the result: each
// case its own finding, common attributes told apart.
TEST(Biralat, AnAttributeTooFewOrTooManyTimes) {
  struct eset {
    const char* mi;
    std::string bemenet;
    std::string valasz;
    lelet_fajta fajta;
    std::string attributum;
    int valaszban;
    int eredmenyben;
    bool kozos;
  };
  // Headers not in ascending order of name keep the common attribute x
  // twice: the result is y int, x int, x int.
  const std::string ketszer = "JOIN(a,b)\na(y int, x int)\n1,2\nb(x int)\n2\n";
  for (const eset& e : std::vector<eset>{
           {"a common attribute twice", kLanc, "result(city char(10), dept int, dept int, eid int, name char(10))\n",
            lelet_fajta::ketszeres_oszlop, "dept int", 2, 1, true},
           {"a common attribute three times", kLanc,
            "result(city char(10), dept int, dept int, dept int, eid int, name char(10))\n",
            lelet_fajta::ketszeres_oszlop, "dept int", 3, 1, true},
           {"another attribute twice", kLanc, "result(city char(10), dept int, eid int, eid int, name char(10))\n",
            lelet_fajta::ketszeres_oszlop, "eid int", 2, 1, false},
           {"missing", kLanc, "result(city char(10), dept int, name char(10))\n", lelet_fajta::hianyzo_oszlop,
            "eid int", 0, 1, false},
           {"once what the result keeps twice", ketszer, "result(y int, x int)\n", lelet_fajta::kevesebb_oszlop,
            "x int", 1, 2, false},
           {"none of what the result keeps twice", ketszer, "result(y int)\n", lelet_fajta::hianyzo_oszlop, "x int",
            0, 2, false},
       }) {
    lanc l = tartva_futtat(e.bemenet);
    const biralat b = biral(l, e.valasz);
    ASSERT_FALSE(b.leletek.empty()) << e.mi;
    const lelet& f = b.leletek[0];
    EXPECT_EQ(std::make_tuple(f.fajta, f.attributum, f.valaszban, f.eredmenyben, f.kozos),
              std::make_tuple(e.fajta, e.attributum, e.valaszban, e.eredmenyben, e.kozos))
        << e.mi;
    EXPECT_EQ(b.oszlop, 1) << e.mi;
  }
}

// A header of names without types, or a plain line of names, matches the
// result's columns by name where each name is one column; without a header,
// columns in another order are told as such.
TEST(Biralat, ColumnsByNameAndInAnotherOrder) {
  lanc l = tartva_futtat(kLanc);
  for (const std::string v : {"result(city, dept, eid, name)\nParis,10,1,Anna\nRome,20,2,Bela\n",
                              "name,eid,city,dept\nAnna,1,Paris,10\nBela,2,Rome,20\n"}) {
    const biralat b = biral(l, v);
    EXPECT_TRUE(b.helyes) << v;
    EXPECT_TRUE(b.sorrend.empty()) << v;
  }
  // Without a header: name, eid, city, dept is the result's 3, 2, 0, 1.
  biralat b = biral(l, "Anna,1,Paris,10\nBela,2,Rome,20\n");
  EXPECT_TRUE(b.helyes);
  EXPECT_EQ(b.sorrend, (std::vector<int>{3, 2, 0, 1}));
  // A row wrong in another order: the order still told, the row found.
  b = biral(l, "Anna,1,Paris,10\nBela,2,Rome,21\n");
  EXPECT_FALSE(b.helyes);
  EXPECT_EQ(b.sorrend, (std::vector<int>{3, 2, 0, 1}));
  EXPECT_EQ(fajtai(b), (std::vector<lelet_fajta>{lelet_fajta::hianyzo_sor, lelet_fajta::folosleges_sor}));
  // Another number of values: a column finding, not unreadable.
  b = biral(l, "Paris,10,1\n");
  EXPECT_EQ(b.hiba, valasz_hiba::nincs);
  EXPECT_EQ(fajtai(b), (std::vector<lelet_fajta>{lelet_fajta::oszlopszam}));
  EXPECT_EQ(std::make_pair(b.leletek[0].valaszban, b.leletek[0].eredmenyben), std::make_pair(3, 4));
  // No column in common: the columns told, no row.
  b = biral(l, "result(nick char(10))\nA\nB\n");
  EXPECT_EQ(fajtai(b), (std::vector<lelet_fajta>{lelet_fajta::hianyzo_oszlop, lelet_fajta::hianyzo_oszlop,
                                                 lelet_fajta::hianyzo_oszlop, lelet_fajta::hianyzo_oszlop,
                                                 lelet_fajta::ismeretlen_oszlop}));
}

TEST(Biralat, AValueInNoInputRowAndARowThatPassesEveryJoin) {
  lanc l = tartva_futtat(kLanc);
  const biralat b = biral(l, "Paris,10,1,Anna\nRome,20,2,Bela\nParis,10,1,Zed\n");
  ASSERT_EQ(b.leletek.size(), 1u);
  const lelet& extra = b.leletek[0];
  ASSERT_EQ(extra.sehol.size(), 1u);
  EXPECT_EQ(extra.sehol[0].first, "name char(10)");
  EXPECT_EQ(extra.sehol[0].second, "Zed");
  EXPECT_EQ(extra.ejto_join, 0);
  ASSERT_EQ(extra.reszek.size(), 1u);
  EXPECT_EQ(extra.reszek[0].enyem, "Zed");
  EXPECT_EQ(extra.reszek[0].ove, "Anna");
}

TEST(Biralat, HintLevels) {
  lanc l = tartva_futtat(kLanc);
  const std::string v = "Paris,10,1,Anna\nParis,10,4,Dora\n";
  const biralat itelet = biral(l, v, tipp_szint::itelet);
  EXPECT_FALSE(itelet.helyes);
  EXPECT_TRUE(itelet.leletek.empty());
  EXPECT_EQ(itelet.elteresek, 0);
  EXPECT_EQ(itelet.hianyzo, 0);
  // The kinds: how many of each, and no row.
  const biralat fajtak = biral(l, "result(city char(10), dept int, eid int)\nParis,10,1\nParis,10,4\n",
                               tipp_szint::fajtak);
  EXPECT_EQ(fajtai(fajtak), (std::vector<lelet_fajta>{lelet_fajta::hianyzo_oszlop}));
  EXPECT_EQ(std::make_tuple(fajtak.elteresek, fajtak.hianyzo, fajtak.folosleges, fajtak.oszlop),
            std::make_tuple(3, 1, 1, 1));
  const biralat sorok = biral(l, v, tipp_szint::sorok);
  ASSERT_EQ(fajtai(sorok), (std::vector<lelet_fajta>{lelet_fajta::hianyzo_sor, lelet_fajta::folosleges_sor}));
  EXPECT_TRUE(sorok.leletek[0].ertekek.empty());          // the result's row is not given away
  EXPECT_EQ(sorok.leletek[0].forrasai.size(), 2u);         // but the input rows it is made of
  EXPECT_EQ(sorok.leletek[1].ertekek.size(), 4u);          // the learner's own row is told
  EXPECT_EQ(biral(l, v, tipp_szint::minden).leletek[0].ertekek.size(), 4u);
}

// Below all, where an extra row's nearest rows part is told by attribute:
// the input's value never, the answer's own only for a near miss.
TEST(Biralat, TheRowsLevelTellsNoValueOfTheInputWhereRowsPart) {
  lanc l = tartva_futtat(kLanc);
  struct eset {
    std::string valasz;
    int ejto_join;
    std::vector<std::string> enyem;  // what stays of each part's values
  };
  for (const eset& e : std::vector<eset>{
           // Dora's row joined with Paris: join 1 drops them, 010 against 10.
           {"Paris,10,1,Anna\nRome,20,2,Bela\nParis,10,4,Dora\n", 1, {""}},
           // Passes every join, but Anna is written Zed: the input's name not told.
           {"Paris,10,1,Anna\nRome,20,2,Bela\nParis,10,1,Zed\n", 0, {""}},
           // A near miss of the answer's own value: its value and kind told.
           {"Paris,10,1,Anna\nRome,20,2,Bela\nParis,10,1,anna\n", 0, {"anna"}},
       }) {
    const biralat minden = biral(l, e.valasz, tipp_szint::minden);
    const biralat b = biral(l, e.valasz, tipp_szint::sorok);
    ASSERT_EQ(fajtai(b), (std::vector<lelet_fajta>{lelet_fajta::folosleges_sor})) << e.valasz;
    const lelet& f = b.leletek[0];
    EXPECT_FALSE(f.reszek_ertekei);
    EXPECT_EQ(f.ejto_join, e.ejto_join) << e.valasz;
    ASSERT_EQ(f.reszek.size(), e.enyem.size()) << e.valasz;
    for (std::size_t i = 0; i < f.reszek.size(); ++i) {
      EXPECT_EQ(f.reszek[i].enyem, e.enyem[i]) << e.valasz;
      EXPECT_EQ(f.reszek[i].ove, "") << e.valasz;
      EXPECT_EQ(f.reszek[i].irva, minden.leletek[0].reszek[i].irva);
      EXPECT_EQ(f.reszek[i].fajta, minden.leletek[0].reszek[i].fajta);
      EXPECT_NE(minden.leletek[0].reszek[i].ove, "") << "all tells the input's value";
    }
  }
}

TEST(Biralat, TheScoreIsTheRowsInCommonOverTheLargerRowCount) {
  lanc l = tartva_futtat(kLanc);
  struct eset {
    std::string valasz;
    int pont;
  };
  for (const eset& e : std::vector<eset>{
           {"Rome,20,2,Bela\nParis,10,1,Anna\n", 100},
           {"Paris,10,1,Anna\n", 50},                                // 1 of 2
           {"Paris,10,1,Anna\nRome,20,2,Bela\nRome,20,2,Bela\n", 66},  // 2 of 3, rounded down
           {"Paris,10,1,Anna\nParis,10,1,Anna\n", 50},              // a row twice counts once
           {"Lima,30,3,Cili\n", 0},
           {"", 0},
           {"result(city char(10), dept int, eid int)\nParis,10,1\nRome,20,2\n", 0},  // a column missing
           {"Paris,10,1\n", 0},                                        // unreadable
       }) {
    magyarazo m = magyarazo_kezd(l);
    valasz v;
    valaszt_olvas(v, "valasz.txt", szoveget_melle_tolt(e.valasz), vegso(l));
    EXPECT_EQ(pontszam(valaszt_biral(m, v)), e.pont) << e.valasz;
  }
  // Nearly right is never a full score: 99 of 100 rows in common.
  biralat b;
  b.valasz_sorai = b.eredmeny_sorai = 1000;
  b.kozos_sorok = 999;
  EXPECT_EQ(pontszam(b), 99);
}

TEST(Biralat, UnreadableAnswers) {
  lanc l = tartva_futtat(kLanc);
  EXPECT_EQ(biral(l, "Paris,10,1,Anna\nParis,10,1\n").hiba, valasz_hiba::ertekszam);
  EXPECT_EQ(biral(l, "Paris,10,1,Anna Bela\n").hiba, valasz_hiba::terkoz);
  const biralat b = biral(l, "Paris,10,1,Anna\nresult(city char(10))\n");
  EXPECT_EQ(b.hiba, valasz_hiba::masik_fejlec);
  EXPECT_EQ(b.sorszam, 2);
  EXPECT_FALSE(b.helyes);
}

TEST(TippSzint, Names) {
  tipp_szint sz = tipp_szint::minden;
  EXPECT_TRUE(tipp_szint_neve("verdict", sz));
  EXPECT_EQ(sz, tipp_szint::itelet);
  EXPECT_TRUE(tipp_szint_neve("kinds", sz));
  EXPECT_EQ(sz, tipp_szint::fajtak);
  EXPECT_TRUE(tipp_szint_neve("rows", sz));
  EXPECT_EQ(sz, tipp_szint::sorok);
  EXPECT_TRUE(tipp_szint_neve("all", sz));
  EXPECT_EQ(sz, tipp_szint::minden);
  EXPECT_FALSE(tipp_szint_neve("ALL", sz));
}

// --- random answers against a plain comparison -----------------------------

// The result's rows written as an answer: its header (or none), then rows.
struct valasz_racs {
  bool fejleces = true;
  std::vector<std::string> fej;  // as written
  std::vector<std::vector<std::string>> sorok;
};

std::string racs_szovege(const valasz_racs& v) {
  std::string s;
  if (v.fejleces) {
    s = "result(";
    for (std::size_t k = 0; k < v.fej.size(); ++k) s += (k > 0 ? ", " : "") + v.fej[k];
    s += ")\n";
  }
  for (const auto& sor : v.sorok) {
    for (std::size_t k = 0; k < sor.size(); ++k) s += (k > 0 ? "," : "") + sor[k];
    s += "\n";
  }
  return s;
}

// A value changed to a near miss of it, or to another value.
std::string elrontva(const std::string& v) {
  if (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0]))) return "0" + v;
  if (!v.empty() && std::isalpha(static_cast<unsigned char>(v[0]))) {
    std::string w = v;
    w[0] = static_cast<char>(std::isupper(static_cast<unsigned char>(w[0])) ? std::tolower(w[0]) : std::toupper(w[0]));
    return w;
  }
  return "zz";
}

valasz_racs veletlen_valasz(std::mt19937& g, const tabla& e) {
  const auto v = [&](std::size_t n) { return n == 0 ? std::size_t{0} : g() % n; };
  valasz_racs a;
  for (int k = 0; k < e.oszlop; ++k) a.fej.push_back(irva(e, k));
  for (int r = 1; r < e.sor; ++r) {
    a.sorok.emplace_back();
    for (int k = 0; k < e.oszlop; ++k) a.sorok.back().emplace_back(ertek(e, r, k));
  }
  std::shuffle(a.sorok.begin(), a.sorok.end(), g);
  const int valtozasok = static_cast<int>(g() % 3);
  for (int i = 0; i < valtozasok; ++i) {
    const std::size_t r = v(a.sorok.size());
    const std::size_t k = v(a.fej.size());
    const std::size_t k2 = v(a.fej.size());
    switch (g() % 9) {
      case 0:
        a.fejleces = false;
        break;
      case 1:
        if (!a.sorok.empty()) a.sorok.erase(a.sorok.begin() + static_cast<std::ptrdiff_t>(r));
        break;
      case 2:
        if (!a.sorok.empty()) a.sorok.push_back(a.sorok[r]);
        break;
      case 3:
        if (!a.sorok.empty()) a.sorok[r][k] = elrontva(a.sorok[r][k]);
        break;
      case 4:  // the header's names swapped, not the values
        std::swap(a.fej[k], a.fej[k2]);
        break;
      case 5:  // two columns swapped, names and values
        std::swap(a.fej[k], a.fej[k2]);
        for (auto& s : a.sorok) std::swap(s[k], s[k2]);
        break;
      case 6:
        if (a.fej.size() > 1) {
          a.fej.erase(a.fej.begin() + static_cast<std::ptrdiff_t>(k));
          for (auto& s : a.sorok) s.erase(s.begin() + static_cast<std::ptrdiff_t>(k));
        }
        break;
      case 7:
        a.fej.push_back(a.fej[k]);
        for (auto& s : a.sorok) s.push_back(s[k]);
        break;
      case 8:
        if (!a.sorok.empty()) {
          a.sorok.push_back(a.sorok[r]);
          a.sorok.back()[k] = a.sorok[v(a.sorok.size())][k];
        }
        break;
    }
  }
  return a;
}

// Why an extra row cannot be in the result, read plainly: every row of
// every relation scored.
struct plain_miert {
  std::vector<std::pair<std::string, std::string>> sehol;
  std::vector<std::pair<int, int>> legkozelebbi;  // relation, row
  int ejto_join = 0;
  std::vector<std::pair<std::string, std::string>> reszek;  // mine, theirs
};

plain_miert miert_egyszeruen(const lanc& l, const std::vector<std::pair<std::string, std::string>>& ertekek) {
  plain_miert p;
  std::vector<Racs> rel;
  for (int j = 1; j <= l.n; ++j) rel.push_back(cellak(relacio(l, j)));
  const auto oszlopa = [&](int j, const std::string& nev) {
    const auto& fej = rel[static_cast<std::size_t>(j - 1)][0];
    const auto i = std::find(fej.begin(), fej.end(), nev);
    return i == fej.end() ? -1 : static_cast<int>(i - fej.begin());
  };
  for (const auto& [nev, v] : ertekek) {
    bool van = false;
    bool megvan = false;
    for (int j = 1; j <= l.n; ++j) {
      const int c = oszlopa(j, nev);
      if (c < 0) continue;
      van = true;
      for (std::size_t r = 1; r < rel[static_cast<std::size_t>(j - 1)].size(); ++r)
        megvan = megvan || rel[static_cast<std::size_t>(j - 1)][r][static_cast<std::size_t>(c)] == v;
    }
    if (van && !megvan) p.sehol.push_back({nev, v});
  }
  std::vector<int> valasztott(static_cast<std::size_t>(l.n) + 1, 0);
  for (int j = 1; j <= l.n; ++j) {
    const Racs& t = rel[static_cast<std::size_t>(j - 1)];
    int legjobb = t.size() > 1 ? 1 : 0;
    int csucs = -1;
    for (std::size_t r = 1; r < t.size(); ++r) {
      int pont = 0;
      for (std::size_t c = 0; c < t[0].size(); ++c)
        for (const auto& [nev, v] : ertekek)
          if (t[0][c] == nev) pont += t[r][c] == v ? 2 : kozel_egyszeruen(v, t[r][c], nev.ends_with("int")) ? 1 : 0;
      if (pont > csucs) csucs = pont, legjobb = static_cast<int>(r);
    }
    valasztott[static_cast<std::size_t>(j)] = legjobb;
    if (legjobb != 0) p.legkozelebbi.push_back({j, legjobb});
  }
  const auto erteke = [&](int j, const std::string& nev) -> std::optional<std::string> {
    const int c = oszlopa(j, nev);
    const int r = valasztott[static_cast<std::size_t>(j)];
    if (c < 0 || r == 0) return std::nullopt;
    return rel[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  };
  const auto elso = [&](int utolso, const std::string& nev) {
    std::optional<std::string> v;
    for (int j = 1; j <= utolso && !v; ++j) v = erteke(j, nev);
    return v;
  };
  // Join k's common attributes: the left side's names that the right has.
  std::vector<std::string> bal = rel[0][0];
  for (int k = 1; k < l.n; ++k) {
    const auto& jobb = rel[static_cast<std::size_t>(k)][0];
    std::vector<std::string> kozos;
    for (const std::string& nev : bal)
      if (std::find(jobb.begin(), jobb.end(), nev) != jobb.end() &&
          std::find(kozos.begin(), kozos.end(), nev) == kozos.end())
        kozos.push_back(nev);
    for (const std::string& nev : kozos) {
      const auto a = elso(k, nev);
      const auto b = erteke(k + 1, nev);
      if (a && b && *a != *b) p.reszek.push_back({*a, *b});
    }
    if (!p.reszek.empty()) {
      p.ejto_join = k;
      return p;
    }
    bal = cellak(eredmeny(l, k))[0];

  }
  for (const auto& [nev, v] : ertekek) {
    const auto b = elso(l.n, nev);
    if (b && *b != v) p.reszek.push_back({v, *b});
  }
  return p;
}

TEST(Biralat, RandomAnswersAgreeWithAPlainComparison) {
  std::mt19937 g(1216);
  int leletek = 0;
  int helyesek = 0;
  for (int c = 0; c < 600; ++c) {
    const std::string bemenet = veletlen_lanc(g);
    lanc l = tartva_futtat(bemenet);
    const tabla& e = vegso(l);
    const valasz_racs a = veletlen_valasz(g, e);
    const std::string szoveg = racs_szovege(a);
    const std::string hol = bemenet + "answer:\n" + szoveg;
    const biralat b = biral(l, szoveg);
    ASSERT_EQ(b.hiba, valasz_hiba::nincs) << hol;
    if (!a.fejleces && !a.sorok.empty() && static_cast<int>(a.fej.size()) != e.oszlop) {
      // Without a header, rows of another number of values: a column finding.
      EXPECT_EQ(fajtai(b), std::vector<lelet_fajta>{lelet_fajta::oszlopszam}) << hol;
      continue;
    }

    // The plain comparison: columns by stored name, the first unused one.
    const Racs er = cellak(e);
    const std::vector<std::string> afej = a.fejleces ? [&] {
      std::vector<std::string> f;
      for (const std::string& w : a.fej) {
        std::string s;
        for (const char ch : w)
          if (ch != ' ') s += ch;
        f.push_back(s);
      }
      return f;
    }() : er[0];
    std::vector<int> hol_van(afej.size(), -1);
    std::vector<bool> hasznalt(er[0].size(), false);
    for (std::size_t i = 0; i < afej.size(); ++i)
      for (std::size_t k = 0; k < er[0].size(); ++k)
        if (!hasznalt[k] && er[0][k] == afej[i]) {
          hasznalt[k] = true;
          hol_van[i] = static_cast<int>(k);
          break;
        }
    // A column finding a name whose columns the two have another number of.
    std::map<std::string, std::pair<int, int>> nevek;  // answer's, result's
    for (const std::string& n : afej) ++nevek[n].first;
    for (const std::string& n : er[0]) ++nevek[n].second;
    int oszlop = 0;
    for (const auto& [n, db] : nevek) oszlop += db.first != db.second;
    // The rows as bags of their matched values.
    struct osszevetve {
      int hianyzo = 0, folosleges = 0, darab = 0, kozos = 0;
    };
    const auto osszevet = [&](const std::vector<int>& oszlopok) {
      std::map<std::vector<std::string>, std::pair<int, int>> zsak;  // answer, result
      for (std::size_t r = 1; r < er.size(); ++r) {
        std::vector<std::string> kulcs;
        for (const int h : oszlopok)
          if (h >= 0) kulcs.push_back(er[r][static_cast<std::size_t>(h)]);
        ++zsak[kulcs].second;
      }
      for (const auto& sor : a.sorok) {
        std::vector<std::string> kulcs;
        for (std::size_t i = 0; i < oszlopok.size(); ++i)
          if (oszlopok[i] >= 0) kulcs.push_back(sor[i]);
        ++zsak[kulcs].first;
      }
      osszevetve o;
      for (const auto& [kulcs, db] : zsak) {
        o.hianyzo += db.first == 0;
        o.folosleges += db.second == 0;
        o.darab += db.first != 0 && db.second != 0 && db.first != db.second;
        o.kozos += std::min(db.first, db.second);
      }
      return o;
    };
    osszevetve ossz = osszevet(hol_van);
    if (!b.sorrend.empty()) {
      // Without a header, columns told in another order: a permutation
      // that explains the answer better than the result's order does.
      EXPECT_FALSE(a.fejleces) << hol;
      std::vector<int> rendezve = b.sorrend;
      std::sort(rendezve.begin(), rendezve.end());
      for (int k = 0; k < e.oszlop; ++k) EXPECT_EQ(rendezve[static_cast<std::size_t>(k)], k) << hol;
      const osszevetve m = osszevet(b.sorrend);
      EXPECT_LT(m.hianyzo + m.folosleges + m.darab, ossz.hianyzo + ossz.folosleges + ossz.darab) << hol;
      ossz = m;
    }
    const int hianyzo = ossz.hianyzo, folosleges = ossz.folosleges, darab = ossz.darab, kozos = ossz.kozos;
    EXPECT_EQ(std::make_tuple(b.valasz_sorai, b.eredmeny_sorai, b.kozos_sorok),
              std::make_tuple(static_cast<int>(a.sorok.size()), e.sor - 1, kozos)) << hol;
    EXPECT_EQ(b.oszlop, oszlop) << hol;
    EXPECT_EQ(b.hianyzo, hianyzo) << hol;
    EXPECT_EQ(b.folosleges, folosleges) << hol;
    EXPECT_EQ(b.darabszam, darab) << hol;
    EXPECT_EQ(b.helyes, oszlop + hianyzo + folosleges + darab == 0) << hol;
    helyesek += b.helyes;
    leletek += b.elteresek;

    for (const lelet& f : b.leletek) {
      if (f.fajta == lelet_fajta::hianyzo_sor) {
        // The input rows it is made of give its values.
        for (int k = 0; k < e.oszlop; ++k) {
          const auto [forras, o] = oszlop_forrasa(e, k);
          const bemeneti_sor& s = f.forrasai[static_cast<std::size_t>(relacio_szama(l, forras) - 1)];
          EXPECT_EQ(ertek(e, f.eredmeny_sora, k), ertek(*forras, s.sor, o)) << hol;
        }
      }
      if (f.fajta != lelet_fajta::folosleges_sor) continue;
      std::vector<std::pair<std::string, std::string>> ertekek;
      for (std::size_t i = 0; i < afej.size(); ++i) {
        bool volt = false;
        for (const auto& p : ertekek) volt = volt || p.first == afej[i];
        if (!volt) ertekek.push_back({afej[i], std::string(f.ertekek[i])});
      }
      const plain_miert p = miert_egyszeruen(l, ertekek);
      std::vector<std::pair<int, int>> legkozelebbi;
      for (const bemeneti_sor& s : f.legkozelebbi) legkozelebbi.push_back({s.relacio, s.sor});
      EXPECT_EQ(legkozelebbi, p.legkozelebbi) << hol;
      EXPECT_EQ(f.sehol.size(), p.sehol.size()) << hol;
      EXPECT_EQ(f.ejto_join, p.ejto_join) << hol;
      std::vector<std::pair<std::string, std::string>> reszek;
      for (const kulonbseg& d : f.reszek) reszek.push_back({std::string(d.enyem), std::string(d.ove)});
      EXPECT_EQ(reszek, p.reszek) << hol;
    }
  }
  EXPECT_GT(leletek, 300);
  EXPECT_GT(helyesek, 60);
}

}  // namespace
