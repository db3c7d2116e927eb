/*
 * Tests the natural join of two loaded relations, from pairing their columns to the warnings about
 * integers that differ only in how they are written. Most tests load a text with betolt, join its
 * first two relations and compare the target's cells, where row 0 is the header; the field sor
 * counts that row too. Column pairs go through the shared arrays kozos1 and kozos2, and printed
 * text goes to the shared konzol, so the tests depend on state outside their own variables. The
 * near-miss tests send the warnings to a list of lines and boil them down to short strings.
 */
#include "join.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figyelmeztetes.h"
#include "hiba.h"
#include "konzol.h"
#include "tablairo.h"
#include "tablak.h"

namespace {

// The relations that a joined table refers to; they stay loaded until the
// next test loads others.
std::vector<tabla> betoltott;

// Joins relation 1 and 2 of `szoveg` and returns the target; its warnings
// go to `f`.
tabla osszekapcsol(const std::string& szoveg, figyelmeztetesek& f = csendben()) {
  // Loading replaces betoltott, so a target from an earlier call must not be read after the next
  // one.
  std::vector<tabla>& t = betoltott = betolt(szoveg);
  tabla cel;
  // A fresh konzol drops what earlier tests printed; AscendingHeaders compares its whole contents.
  konzol = kimenet{};
  join(t[0], t[1], cel, f);
  return cel;
}

// Department 10 stands twice, so an employee of 10 gives two rows, North before East as in this
// table.
const std::string kDep = "dep(dept int, title char(10))\n10,North\n20,South\n10,East\n";

TEST(Kozosatr, ListsEveryEqualPairByLeftThenRightColumn) {
  std::vector<tabla> t = betolt(
      "JOIN(l,r)\n"
      "l(a int, b int, a int, c char(2))\n"
      "r(c int, a int, b int, a int)\n");
  // kozosatr returns the number of pairs and leaves them in kozos1 and kozos2. Column 0 of l, "a
  // int", equals columns 1 and 3 of r; column 2 does so again; "b int" adds one pair, making 5.
  // The two c columns differ in type and do not pair.
  ASSERT_EQ(kozosatr(t[0], t[1]), 5);
  std::vector<std::pair<int, int>> parok;
  for (int p = 0; p < 5; ++p) parok.emplace_back(kozos1[p], kozos2[p]);
  EXPECT_EQ(parok, (std::vector<std::pair<int, int>>{{0, 1}, {0, 3}, {1, 2}, {2, 1}, {2, 3}}));
}

TEST(Join, AscendingHeaders) {
  tabla cel = osszekapcsol(
      "JOIN(emp,dep)\nemp(dept int, id int, name char(10))\n"
      "10,1,Anna\n20,2,Bela\n10,3,Cili\n" +
      kDep);
  EXPECT_EQ(cellak(cel), (Racs{{"deptint", "idint", "namechar(10)", "titlechar(10)"},
                               {"10", "1", "Anna", "North"},
                               {"10", "1", "Anna", "East"},
                               {"20", "2", "Bela", "South"},
                               {"10", "3", "Cili", "North"},
                               {"10", "3", "Cili", "East"}}));
  kiir(cel);
  // One blank follows the first column and five follow every later one, the last included.
  EXPECT_EQ(tartalom(konzol),
            "deptint idint     namechar(10)     titlechar(10)     \n"
            "10 1     Anna     North     \n"
            "10 1     Anna     East     \n"
            "20 2     Bela     South     \n"
            "10 3     Cili     North     \n"
            "10 3     Cili     East     \n");
}

TEST(Join, HeaderNotInAscendingOrderKeepsTheAttributeTwice) {
  tabla cel = osszekapcsol(
      "JOIN(emp,dep)\nemp(id int, name char(10), dept int)\n"
      "1,Anna,10\n2,Bela,20\n3,Cili,10\n" +
      kDep);
  Racs c = cellak(cel);
  // The headers are merged from their heads. dept of dep sorts before id, so it is taken first;
  // id, name and then emp's own dept follow, all before title. The two dept columns never meet at
  // the heads, so they are not made one. With dept first on both sides, as in AscendingHeaders,
  // they meet at once.
  EXPECT_EQ(c[0], (std::vector<std::string>{"deptint", "idint", "namechar(10)", "deptint",
                                            "titlechar(10)"}));
  EXPECT_EQ(c[1], (std::vector<std::string>{"10", "1", "Anna", "10", "North"}));
  // The header plus two rows for Anna, one for Bela and two for Cili.
  EXPECT_EQ(cel.sor, 6);
}

TEST(Join, Matching) {
  struct eset {
    const char* nev;
    std::string szoveg;
    Racs vart;
  } esetek[] = {
      {"no common attribute gives the cross product",
       "JOIN(l,r)\nl(a int)\n1\n2\nr(b int)\nx\ny\n",
       {{"aint", "bint"}, {"1", "x"}, {"1", "y"}, {"2", "x"}, {"2", "y"}}},
      {"values compare byte for byte",
       "JOIN(l,r)\nl(k int,v int)\nAnna,1\n10,2\n1,3\n,4\n"
       "r(k int,w int)\nanna,a\nAnnaa,b\n100,c\n01,d\n,e\nAnna,f\n",
       {{"kint", "vint", "wint"}, {"Anna", "1", "f"}, {"", "4", "e"}}},
      {"a type makes a different attribute",
       "JOIN(l,r)\nl(id int)\n1\nr(id char(5))\n2\n",
       {{"idchar(5)", "idint"}, {"2", "1"}}},
      {"every common pair must agree",
       "JOIN(l,r)\nl(a int,b int)\n1,1\n1,2\nr(a int,b int)\n1,2\n2,2\n",
       {{"aint", "bint"}, {"1", "2"}}},
      {"no data rows", "JOIN(l,r)\nl(a int)\nr(a int, b int)\n1,2\n", {{"aint", "bint"}}},
      {"no matching rows", "JOIN(l,r)\nl(a int)\n1\nr(a int)\n2\n", {{"aint"}}},
  };
  // Values are compared as bytes even in int columns, so "01" does not match "1", while an empty
  // value matches an empty one. In the case with two types "idchar(5)" sorts before "idint", which
  // puts the right relation's column first.
  for (const eset& e : esetek) EXPECT_EQ(cellak(osszekapcsol(e.szoveg)), e.vart) << e.nev;
}

TEST(Join, RepeatedNames) {
  struct eset {
    std::string bal, jobb;
    std::vector<std::string> fej;
    std::vector<std::string> sor;
  } esetek[] = {
      {"l(d int, d int)\n1,1\n1,2\n", "r(d int)\n1\n", {"dint", "dint"}, {"1", "1"}},
      {"l(d int)\n1\n", "r(d int, d int)\n1,1\n1,2\n", {"dint", "dint"}, {"1", "1"}},
      {"l(d int, d int)\n1,1\n", "r(d int, d int)\n1,1\n", {"dint", "dint"}, {"1", "1"}},
  };
  for (const eset& e : esetek) {
    // Every equal pair of columns must agree, repeated ones too. In the first case both d columns
    // of l pair with the single d of r, so the row 1,2 fails on its second value and 1,1 remains.
    // The target has as many d columns as the side with more of them: one is merged and the other
    // is left over.
    tabla cel = osszekapcsol("JOIN(l,r)\n" + e.bal + e.jobb);
    EXPECT_EQ(cellak(cel), (Racs{e.fej, e.sor})) << e.bal << e.jobb;
  }
}

TEST(Join, MergeOrdersNamesByUnsignedBytes) {
  tabla cel = osszekapcsol(
      "JOIN(l,r)\n"
      "l(Nev char(10), name char(2), x int, \xe1 int)\n"
      "r(id int, name char(20), xinteger int, zz int)\n");
  // Capital N sorts before the small letters, and \xe1 after z; with signed char it would come
  // first. The type takes part in the order: "namechar(2)" precedes "namechar(20)" because ")" is
  // below "0", and "xint" precedes "xintegerint" as its beginning.
  EXPECT_EQ(cellak(cel)[0],
            (std::vector<std::string>{"Nevchar(10)", "idint", "namechar(2)", "namechar(20)", "xint",
                                      "xintegerint", "zzint", "\xe1int"}));
}

TEST(Join, EarlierContentsOfTheTargetDoNotShow) {
  std::vector<tabla> t = betolt("JOIN(l,r)\nl(a int,b int,c int)\n1,2,3\n4,5,6\nr(a int)\n1\n");
  tabla cel;
  join(t[0], t[0], cel, csendben());
  // The first join leaves two data rows in cel. The second gives one, so a leftover 4,5,6 would
  // show if urit or join kept old rows in view.
  urit(cel);
  join(t[0], t[1], cel, csendben());
  EXPECT_EQ(cellak(cel), (Racs{{"aint", "bint", "cint"}, {"1", "2", "3"}}));
}

TEST(Join, Capacities) {
  // 50 common pairs and 50 work columns: 25 equal names on each side.
  std::string fej;
  // Starting from 100 keeps every number at three digits, so the names are in ascending order as
  // bytes too and equal columns meet in the merge.
  for (int i = 0; i < 25; ++i) fej += (i ? ",c" : "c") + std::to_string(100 + i);
  tabla cel = osszekapcsol("JOIN(l,r)\nl(" + fej + ")\nr(" + fej + ")\n");
  EXPECT_EQ(cel.oszlop, 25);

  struct eset {
    const char* nev;
    std::string szoveg;
  } esetek[] = {
      {"51 common pairs", "JOIN(l,r)\nl(" + fej + ",c100)\nr(" + fej + ")\n"},
      {"51 work columns", "JOIN(l,r)\nl(" + fej + ",z)\nr(" + fej + ")\n"},
  };
  for (const eset& e : esetek) {
    std::vector<tabla> t = betolt(e.szoveg);
    tabla c;
    const hiba h = elutasitas([&] { join(t[0], t[1], c, csendben()); });
    EXPECT_EQ(h.kod, kHibasInput) << e.nev;
    EXPECT_EQ(h.sorszam, 3) << e.nev;
  }
}

TEST(Join, MatchingPairsCapacity) {
  // 99 x 101 = 9999 rows is the most a join may give; 100 x 100 is one too many.
  auto sorok = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::to_string(i) + "\n";
    return s;
  };
  tabla cel = osszekapcsol("JOIN(l,r)\nl(a int)\n" + sorok(99) + "r(b int)\n" + sorok(101));
  // The 9999 pairs and the header make 10000 rows, so index 9999 is the last pair: 98 from l with
  // 100 from r.
  EXPECT_EQ(cel.sor, 10000);
  EXPECT_EQ(cellak(cel)[9999], (std::vector<std::string>{"98", "100"}));

  std::vector<tabla> t = betolt("JOIN(l,r)\nl(a int)\n" + sorok(100) + "r(b int)\n" + sorok(100));
  EXPECT_THROW(join(t[0], t[1], cel, csendben()), hiba);
}

// The integer warning's pairs of the joins of relation 1 and 2 of `szoveg`:
// each "ROW_SIDE VALUE = OTHER_SIDE VALUE", and "+N" for a line that counts N
// more.
std::vector<std::string> egesz_figyelmeztetesek(const std::string& szoveg) {
  std::vector<std::string> sorok;
  // The callback holds a reference to sorok, which is therefore declared before f. The join runs
  // with f first, figyelmeztetesek_kiir follows with the same text, and sorok is read after both.
  figyelmeztetesek f = figyelmeztetesek_kezd(
      "be.txt", nyelv::magyar,
      [&](int, const uzenet&, const std::string& sor) { sorok.push_back(sor); });
  osszekapcsol(szoveg, f);
  figyelmeztetesek_kiir(f, szoveg);
  // The text between `elotte` and `utana`, from `poz` on; empty when not there.
  auto kozott = [](const std::string& sor, std::size_t& poz, const std::string& elotte,
                   const std::string& utana) {
    const std::size_t eleje = sor.find(elotte, poz);
    if (eleje == std::string::npos) return std::string();
    const std::size_t vege = sor.find(utana, eleje + elotte.size());
    if (vege == std::string::npos) return std::string();
    // poz moves past the closing text only when both ends are found, so successive calls read a
    // line from left to right. An empty `elotte` matches at poz itself and takes what follows at
    // once.
    poz = vege + utana.size();
    return sor.substr(eleje + elotte.size(), vege - eleje - elotte.size());
  };
  std::vector<std::string> ki;
  for (const std::string& sor : sorok) {
    std::size_t poz = 0;
    const std::string oldal = kozott(sor, poz, "attributumban a(z) ", " relacio ");
    if (!oldal.empty()) {
      const std::string v = kozott(sor, poz, "", " erteke csak egesz szamkent egyenlo a(z) ");
      const std::string masik = kozott(sor, poz, "", " relacio ");
      const std::string w = kozott(sor, poz, "", " ertekevel");
      ki.push_back(oldal + " " + v + " = " + masik + " " + w);
      continue;
    }
    // The first search found nothing and left poz at 0, so this one also starts at the beginning
    // of the line.
    const std::string db =
        kozott(sor, poz, "csak egesz szamkent egyezo ertekei kozul a fentiek, es meg ", " ");
    // Lines of neither form are dropped, so other warnings do not disturb the comparison.
    if (!db.empty()) ki.push_back("+" + db);
  }
  return ki;
}

TEST(Join, IntegerNearMisses) {
  struct eset {
    const char* mi;
    std::string szoveg;
    std::vector<std::string> figyelmeztetesek;
  } esetek[] = {
      {"a left value without a partner, its number canonical on the right",
       "JOIN(l,r)\nl(k int)\n010\n20\nr(k int)\n10\n20\n", {"l 010 = r 10"}},
      {"the partner is the right's first row of the number, whatever its form",
       "JOIN(l,r)\nl(k int)\n0010\nr(k int)\n+10\n10\n", {"l 0010 = r +10"}},
      {"and here the canonical one",
       "JOIN(l,r)\nl(k int)\n0010\nr(k int)\n10\n+10\n", {"l 0010 = r 10"}},
      {"a canonical left value, the right's form in a row with a partner",
       "JOIN(l,r)\nl(k int)\n010\n10\nr(k int)\n010\n", {"l 10 = r 010"}},
      {"a canonical right value, the left's form in a row with a partner",
       "JOIN(l,r)\nl(k int)\n7\n+5\nr(k int)\n+5\n5\n", {"r 5 = l +5"}},
      {"each number once, the left side's first",
       "JOIN(l,r)\nl(k int)\n010\nr(k int)\n10\n0010\n", {"l 010 = r 10"}},
      {"a value with a byte-equal partner is not named",
       "JOIN(l,r)\nl(k int, x char(1))\n10,a\n010,b\nr(k int, x char(1))\n10,b\n",
       {"l 010 = r 10"}},
      {"another common attribute parts the rows of one value: no near miss",
       "JOIN(l,r)\nl(a int, b int)\n10,1\nr(a int, b int)\n10,2\n010,1\n",
       {"r 010 = l 10"}},
      {"negative numbers and zero",
       "JOIN(l,r)\nl(k int)\n-05\n-0\n+0\nr(k int)\n-5\n0\n", {"l -05 = r -5", "l -0 = r 0"}},
      {"three named, the rest counted",
       "JOIN(l,r)\nl(k int)\n01\n02\n03\n04\n05\nr(k int)\n1\n2\n3\n4\n5\n",
       {"l 01 = r 1", "l 02 = r 2", "l 03 = r 3", "+2"}},
      {"over 64 digits is no whole number",
       "JOIN(l,r)\nl(k int)\n0" + std::string(64, '1') + "\nr(k int)\n" + std::string(64, '1') +
           "\n",
       {}},
      {"a type that is not an integer type", "JOIN(l,r)\nl(k char(3))\n010\nr(k char(3))\n10\n",
       {}},
      {"empty values", "JOIN(l,r)\nl(k int, x int)\n,1\nr(k int, x int)\n,2\n0,3\n", {}},
  };
  // Partners are looked for by value in one column, not by whole rows. In the case with a second
  // common attribute, "10" stands in column a on both sides and is not named, though no rows join;
  // "010" has no byte-equal partner and is. A number is reported once, so "+0" adds nothing after
  // "-0". With five near misses three are named and "+2" stands for the rest.
  for (const eset& e : esetek)
    EXPECT_EQ(egesz_figyelmeztetesek(e.szoveg), e.figyelmeztetesek) << e.mi;
}

TEST(Join, IntegerNearMissesAfterAnEmptyJoin) {
  // The left side is a join result without rows, read for the warning all
  // the same; under the sanitizers a reader of it must stay in bounds.
  std::vector<tabla> t =
      betolt("JOIN(a,b,c)\na(k int, x int)\n1,1\nb(k int, y int)\n2,2\nc(k int)\n010\n");
  tabla ab;
  tabla abc;
  join(t[0], t[1], ab, csendben());
  // k is 1 in a and 2 in b, so only the header is left. The next join needs exactly this, hence
  // ASSERT.
  ASSERT_EQ(ab.sor, 1);
  join(ab, t[2], abc, csendben());
  EXPECT_EQ(abc.sor, 1);
}

}  // namespace
