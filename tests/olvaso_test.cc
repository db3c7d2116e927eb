#include "olvaso.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bemenet.h"
#include "hiba.h"
#include "tablak.h"

namespace {

TEST(Nevbeolvas, JoinLines) {
  struct eset {
    std::string sor;
    std::vector<std::string> nevek;
  } esetek[] = {
      {"JOIN(a,b)", {"a", "b"}},
      {"JOIN ( a , b )", {"a", "b"}},
      {"JOIN\n(\na\n,\r\nb)", {"a", "b"}},
      {"JOIN(e m p,dep)", {"emp", "dep"}},
      {"JOIN(a,)", {"a"}},
      {"JOIN(a,,b)", {"a", ",b"}},
      {"JOIN(,a)", {",a"}},
      {"XXXXXonly)", {"only"}},
      {"JOIN(1,2,3,4,5,6,7,8,9)", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
  };
  for (const eset& e : esetek) {
    olvasast_kezd("be.txt", szoveget_betolt(e.sor + "\nr(x int)\n"), csendben());
    std::array<std::string, kMaxNev + 1> nevek;
    const int n = nevbeolvas(nevek);
    EXPECT_EQ(std::vector<std::string>(nevek.begin() + 1, nevek.begin() + 1 + n), e.nevek) << e.sor;
    EXPECT_EQ(ch, ')') << e.sor;
  }
}

TEST(Nevbeolvas, Refusals) {
  struct eset {
    std::string szoveg;
    int sor;
  } esetek[] = {
      {"JOIN(1,2,3,4,5,6,7,8,9,10)\nr(x int)\n", 1},
      {"JOIN(1,2,3,4,5,6,7,8,9,\n10)\n", 2},
      {"", 1},
      {"  \n\t\n", 1},
      {"JOIN(a,b\n\n", 1},
      {"JOIN(a,\n", 1},
  };
  for (const eset& e : esetek) {
    olvasast_kezd("be.txt", szoveget_betolt(e.szoveg), csendben());
    std::array<std::string, kMaxNev + 1> nevek;
    hiba h = elutasitas([&] { nevbeolvas(nevek); });
    EXPECT_EQ(h.kod, kHibasInput) << e.szoveg;
    EXPECT_EQ(h.sorszam, e.sor) << e.szoveg;
    EXPECT_EQ(h.fajl, "be.txt");
  }
}

// The reader's example: two of three blocks loaded, the third header pending.
TEST(Feltolt, LoadsBlocksInFileOrder) {
  olvasast_kezd("be.txt", szoveget_betolt("JOIN(item,store)\n"
                                          "item(id int, label char(20), storeno int)\n"
                                          "1,apple,10\n2,pear,20\n3,plum,10\n"
                                          "store(storeno int, area char(10))\n"
                                          "10,north\n20,south\n"
                                          "extra(code int, storeno int)\n"
                                          "100,10\n"),
                csendben());
  std::array<std::string, kMaxNev + 1> nevek;
  ASSERT_EQ(nevbeolvas(nevek), 2);
  EXPECT_EQ(nevek[1], "item");
  EXPECT_EQ(nevek[2], "store");
  elofeltolt();
  EXPECT_EQ(str, "item(idint,labelchar(20),storenoint)");
  tabla t1, t2;
  feltolt(t1);
  EXPECT_EQ(cellak(t1), (Racs{{"idint", "labelchar(20)", "storenoint"},
                              {"1", "apple", "10"},
                              {"2", "pear", "20"},
                              {"3", "plum", "10"}}));
  EXPECT_EQ(fejlec_sorszama(t1), 2);
  EXPECT_EQ(str, "store(storenoint,areachar(10))");
  feltolt(t2);
  EXPECT_EQ(cellak(t2), (Racs{{"storenoint", "areachar(10)"}, {"10", "north"}, {"20", "south"}}));
  EXPECT_EQ(fejlec_sorszama(t2), 6);
  EXPECT_EQ(str, "extra(codeint,storenoint)");
}

TEST(Feltolt, Headers) {
  struct eset {
    std::string fejlec;
    std::vector<std::string> nevek;
  } esetek[] = {
      {"r(a decimal(10,2), b int)", {"adecimal(10", "2)", "bint"}},
      {"r( )", {""}},
      {"r(a int,,b int)", {"aint", "", "bint"}},
      {"r(\n  name char( 5 ),\n  id\tint\n)", {"namechar(5)", "idint"}},
      {"r(x int) trailing", {"xint"}},
  };
  for (const eset& e : esetek) {
    std::vector<tabla> t = betolt("JOIN(r)\n" + e.fejlec + "\n");
    EXPECT_EQ(cellak(t[0])[0], e.nevek) << e.fejlec;
    EXPECT_EQ(t[0].oszlop, static_cast<int>(e.nevek.size())) << e.fejlec;
  }
}

TEST(Feltolt, DataRows) {
  struct eset {
    const char* nev;
    std::string sorok;
    Racs vart;
  } esetek[] = {
      {"a comma takes the byte after it", "1,,x", {{"1", ",x", ""}}},
      {"leading comma", ",a", {{"", "a", ""}}},
      {"trailing comma opens an empty value", "a,b,", {{"a", "b", ""}}},
      {"long values", "abcdefghij,klmnopqrstuvwxyz,,,", {{"abcdefghij", "klmnopqrstuvwxyz", ","}}},
      {"a comma that ends a long row", "abcdefg,", {{"abcdefg", "", ""}}},
      {"commas in a row past eight bytes", "abcdefg,,,,h", {{"abcdefg", ",", ",h"}}},
      {"a single comma", ",", {{"", "", ""}}},
      {"fewer values leave cells empty", "q", {{"q", "", ""}}},
      {"values beyond the attributes are not kept", "1,2,3,4,5", {{"1", "2", "3"}}},
      {"white space ends a row", "1, x", {{"1", "", ""}, {"x", "", ""}}},
      {"several rows on a line",
       "1,2,3 4,5,6\t7,8,9",
       {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}},
      {"carriage returns", "1,2,3\r\n4,5,6\r\n", {{"1", "2", "3"}, {"4", "5", "6"}}},
      {"bytes kept as they are", "\xe1rv\xedz,\x01,", {{"\xe1rv\xedz", "\x01", ""}}},
  };
  for (const eset& e : esetek) {
    std::vector<tabla> t = betolt("JOIN(r)\nr(a int,b int,c int)\n" + e.sorok);
    Racs kapott = cellak(t[0]);
    kapott.erase(kapott.begin());
    EXPECT_EQ(kapott, e.vart) << e.nev;
  }
}

TEST(Feltolt, BlockEndsAtAWordWithAnOpeningParenthesis) {
  // A value holding "(" starts the next header; "s (b int)" leaves s as a row.
  std::vector<tabla> t = betolt(
      "JOIN(r,s,u)\n"
      "r(a int)\n1\nx(y\n2)\n"
      "s (b int)\n3\n"
      "u(c)\n4\n");
  EXPECT_EQ(cellak(t[0]), (Racs{{"aint"}, {"1"}}));
  EXPECT_EQ(cellak(t[1]), (Racs{{"y2"}, {"s"}}));
  EXPECT_EQ(cellak(t[2]), (Racs{{"bint"}, {"3"}}));
}

TEST(Feltolt, AHeaderWordThatClosesItselfIsComplete) {
  std::vector<tabla> t = betolt("JOIN(r,s)\nr(a int)\n1\ns(b)\n2\n3\n");
  EXPECT_EQ(cellak(t[1]), (Racs{{"b"}, {"2"}, {"3"}}));
}

TEST(Feltolt, EndOfInputAfterTheLastBlock) {
  for (std::string vege : {"", "\n", "\n\n\n", "  \t"}) {
    std::vector<tabla> t = betolt("JOIN(r)\nr(a int)\n1\n2" + vege);
    EXPECT_EQ(cellak(t[0]), (Racs{{"aint"}, {"1"}, {"2"}})) << vege.size();
  }
  std::vector<tabla> t = betolt("JOIN(r)\nr(a int)");
  EXPECT_EQ(t[0].sor, 1);
  // The header after the last loaded block may be cut off.
  t = betolt("JOIN(r)\nr(a int)\n1\ns(b int,\n");
  EXPECT_EQ(t[0].sor, 2);
}

// `n` values of one byte each, separated by commas.
std::string ertekek(int n) {
  std::string s = "x";
  for (int i = 1; i < n; ++i) s += ",x";
  return s;
}

TEST(Feltolt, Refusals) {
  const std::string sok(50, ',');
  struct eset {
    const char* nev;
    std::string szoveg;
    int sor;
  } esetek[] = {
      {"no header", "JOIN(r)\n\n", 1},
      {"first header cut off", "JOIN(r)\nr(a int,\nb", 3},
      {"a loaded header cut off", "JOIN(r,s)\nr(a int)\n1\ns(b int,\n2\n", 4},
      {"fewer blocks than names", "JOIN(r,s)\nr(a int)\n1\n", 3},
      {"51 attributes", "JOIN(r)\n\nr(" + sok + ")\n", 3},
      {"51 values", "JOIN(r)\nr(a int)\n1\n" + ertekek(51) + "\n", 4},
      {"51 values, the last one empty", "JOIN(r)\nr(a int)\n" + ertekek(50) + ",\n", 3},
  };
  for (const eset& e : esetek) {
    hiba h = elutasitas([&] { betolt(e.szoveg); });
    EXPECT_EQ(h.kod, kHibasInput) << e.nev;
    EXPECT_EQ(h.sorszam, e.sor) << e.nev;
  }
}

TEST(Feltolt, Capacities) {
  std::string fejlec = "r(" + std::string(49, ',') + ")";
  std::string sorok;
  for (int i = 0; i < 9999; ++i) sorok += ertekek(50) + "\n";
  std::vector<tabla> t = betolt("JOIN(r)\n" + fejlec + "\n" + sorok);
  EXPECT_EQ(t[0].oszlop, 50);
  EXPECT_EQ(t[0].sor, 10000);

  hiba h = elutasitas([&] { betolt("JOIN(r)\n" + fejlec + "\n" + sorok + "x\n"); });
  EXPECT_EQ(h.kod, kHibasInput);
  EXPECT_EQ(h.sorszam, 10002);
}

}  // namespace
