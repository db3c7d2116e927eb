#include "valasz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bemenet.h"
#include "tablak.h"

namespace {

// The header of the result the answers answer: cid char(4), name char(10).
fejlec eredmeny() {
  static std::vector<tabla> t;
  t = betolt("JOIN(r)\nr(cid char(4), name char(10))\nc1,Anna\nc2,Bela\n");
  return tabla_fejlece(t[0]);
}

// Reads `szoveg` as the answer file valasz.txt, beside the run's text.
void olvas(valasz& v, std::string_view szoveg) {
  valaszt_olvas(v, "valasz.txt", szoveget_melle_tolt(szoveg), eredmeny());
}

TEST(Valasz, ReadAsAnInputsBlock) {
  struct eset {
    const char* mi;
    std::string szoveg;
    bool fejleces;
    Racs cellak;
  } esetek[] = {
      {"with a header", "result(cid char(4), name char(10))\nc1,Anna\n", true,
       {{"cidchar(4)", "namechar(10)"}, {"c1", "Anna"}}},
      {"a header in another order, blank lines and CR LF",
       "result(name char(10),cid  char(4))\r\n\r\nAnna,c1\r\n\nBela,c2\n", true,
       {{"namechar(10)", "cidchar(4)"}, {"Anna", "c1"}, {"Bela", "c2"}}},
      {"without a header: the result's columns", "c2,Bela\nc1,Anna\n", false,
       {{"cidchar(4)", "namechar(10)"}, {"c2", "Bela"}, {"c1", "Anna"}}},
      {"the byte after a comma belongs to the next value", "c1,,x\n", false,
       {{"cidchar(4)", "namechar(10)"}, {"c1", ",x"}}},
      {"nothing", "", false, {{"cidchar(4)", "namechar(10)"}}},
  };
  for (const eset& e : esetek) {
    valasz v;
    olvas(v, e.szoveg);
    EXPECT_EQ(v.hiba, valasz_hiba::nincs) << e.mi;
    EXPECT_EQ(v.fejleces, e.fejleces) << e.mi;
    EXPECT_EQ(cellak(v.t), e.cellak) << e.mi;
  }
}

// A data row of `n` values.
std::string ertekek(int n) {
  std::string s = "x";
  for (int i = 1; i < n; ++i) s += ",x";
  return s;
}

TEST(Valasz, UnreadableAtItsLine) {
  struct eset {
    const char* mi;
    std::string szoveg;
    valasz_hiba hiba;
    int sorszam;
  } esetek[] = {
      // natjoin reads on for the closing parenthesis, to the end, which it
      // names.
      {"a header without its closing parenthesis",
       "result(cid char(4), name char(10)\nc1,Anna\n", valasz_hiba::elutasitva, 2},
      {"a row of 51 values", "\n" + ertekek(51) + "\n", valasz_hiba::elutasitva, 2},
      {"an attribute without a name", "result(cid char(4), , name char(10))\nc1,,Anna\n",
       valasz_hiba::ures_attributum, 1},
      {"a row of one value too few", "c1,Anna\n\nc2\n", valasz_hiba::ertekszam, 3},
      {"a value with a blank in it", "c1,Anna Maria\n", valasz_hiba::terkoz, 1},
      {"white space first: the line still holds two rows", "c1,Anna\nc2, Bela\n",
       valasz_hiba::terkoz, 2},
      {"a second header", "c1,Anna\nother(x int)\n1\n", valasz_hiba::masik_fejlec, 2},
  };
  for (const eset& e : esetek) {
    valasz v;
    olvas(v, e.szoveg);
    EXPECT_EQ(v.hiba, e.hiba) << e.mi;
    EXPECT_EQ(v.sorszam, e.sorszam) << e.mi;
  }
  valasz v;
  olvas(v, "c1\n");
  EXPECT_EQ(v.ertekszam, 1u);
  EXPECT_EQ(v.vart, 2u);
  olvas(v, "result(a int\n");
  EXPECT_EQ(v.elutasitas.fajl, "valasz.txt");
}

}  // namespace
