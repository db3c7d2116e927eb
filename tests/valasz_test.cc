#include "valasz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bemenet.h"
#include "tablak.h"

namespace {

// The result the answers answer, loaded anew (a new input's text takes the
// place of the one before): cid char(4), name char(10); its rows.
const tabla& eredmeny() {
  static std::vector<tabla> t;
  t = betolt("JOIN(r)\nr(cid char(4), name char(10))\nc1,Anna\nc2,Bela\n");
  return t[0];
}

// Reads `szoveg` as the answer file valasz.txt to the result `e` (by
// default eredmeny()'s), beside the run's text.
void olvas(valasz& v, std::string_view szoveg, const tabla* e = nullptr) {
  const tabla& t = e != nullptr ? *e : eredmeny();
  const std::string_view s = szoveget_melle_tolt(szoveg);
  valaszt_olvas(v, "valasz.txt", s, t);
}

TEST(Valasz, ReadKindly) {
  const Racs fejjel{{"cidchar(4)", "namechar(10)"}, {"c1", "Anna"}};
  struct eset {
    const char* mi;
    std::string szoveg;
    bool fejleces;
    Racs cellak;
  } esetek[] = {
      {"with a header", "result(cid char(4), name char(10))\nc1,Anna\n", true, fejjel},
      {"a header in another order, blank lines and CR LF",
       "result(name char(10),cid  char(4))\r\n\r\nAnna,c1\r\n\nBela,c2\n", true,
       {{"namechar(10)", "cidchar(4)"}, {"Anna", "c1"}, {"Bela", "c2"}}},
      {"without a header: the result's columns", "c2,Bela\nc1,Anna\n", false,
       {{"cidchar(4)", "namechar(10)"}, {"c2", "Bela"}, {"c1", "Anna"}}},
      {"nothing", "", false, {{"cidchar(4)", "namechar(10)"}}},
      {"a UTF-8 byte-order mark before a row", "\xEF\xBB\xBF" "c1,Anna\n", false, fejjel},
      {"a UTF-8 byte-order mark before the header", "\xEF\xBB\xBFresult(cid char(4), name char(10))\nc1,Anna\n",
       true, fejjel},
      {"UTF-16 with its mark", std::string("\xFF\xFE" "c\0" "1\0" ",\0" "A\0" "n\0" "n\0" "a\0" "\n\0", 18), false,
       fejjel},
      {"UTF-16, big-endian", std::string("\xFE\xFF" "\0c" "\0" "1" "\0," "\0B" "\0\xE9", 12), false,
       {{"cidchar(4)", "namechar(10)"}, {"c1", "B\xC3\xA9"}}},
      {"a blank before the parenthesis", "result (cid char(4), name char(10))\nc1,Anna\n", true, fejjel},
      {"a header without its closing parenthesis", "result(cid char(4), name char(10)\nc1,Anna\n", true, fejjel},
      {"blanks around values", "  c1 , Anna \t\n", false, fejjel},
      {"a lone CR ends a line", "c1,Anna\rc2,Bela", false,
       {{"cidchar(4)", "namechar(10)"}, {"c1", "Anna"}, {"c2", "Bela"}}},
      {"a header without types", "result(cid, name)\nc1,Anna\n", true, {{"cid", "name"}, {"c1", "Anna"}}},
      {"a plain line of names", "name,cid\nAnna,c1\n", true, {{"name", "cid"}, {"Anna", "c1"}}},
      {"a plain line of names as written", "name char(10), cid char(4)\nAnna,c1\n", true,
       {{"namechar(10)", "cidchar(4)"}, {"Anna", "c1"}}},
      {"empty values anywhere", "c1,\n,Bela\n,\n", false,
       {{"cidchar(4)", "namechar(10)"}, {"c1", ""}, {"", "Bela"}, {"", ""}}},
      {"an attribute without a name", "result(cid char(4), )\nc1,\n", true, {{"cidchar(4)", ""}, {"c1", ""}}},
      {"a value with a parenthesis", "c1,Math(BSc)\n", false,
       {{"cidchar(4)", "namechar(10)"}, {"c1", "Math(BSc)"}}},
      {"a value that starts with a comma, as natjoin reads it", "c1,,x\n", false,
       {{"cidchar(4)", "namechar(10)"}, {"c1", ",x"}}},
  };
  for (const eset& e : esetek) {
    valasz v;
    olvas(v, e.szoveg);
    EXPECT_EQ(v.hiba, valasz_hiba::nincs) << e.mi;
    EXPECT_EQ(v.fejleces, e.fejleces) << e.mi;
    EXPECT_EQ(cellak(v.t), e.cellak) << e.mi;
  }
}

// natjoin's own result block reads back as the result: a one-column result
// whose empty value is an empty line, and rows whose values start with a
// comma where empty values make a line ambiguous.
TEST(Valasz, TheResultBlockReadsBack) {
  std::vector<tabla> egy = betolt("JOIN(r)\nr(x int)\n1\n,\n2\n,\n");  // the values 1, "", 2, ""
  const Racs egy_cellai = cellak(egy[0]);
  ASSERT_EQ(egy_cellai.size(), 5u);
  valasz v;
  olvas(v, "result(x int)\n1\n\n2\n\n", &egy[0]);
  EXPECT_EQ(v.hiba, valasz_hiba::nincs);
  EXPECT_EQ(cellak(v.t), egy_cellai);
  // A line end too many after a learner's last row is no row where the
  // result has no more empty values.
  olvas(v, "result(x int)\n1\n\n2\n\n\n\n", &egy[0]);
  EXPECT_EQ(cellak(v.t), egy_cellai);

  // Values "a", "", ",b" and "a", ",", "b" are both written a,,,b.
  std::vector<tabla> ketes = betolt("JOIN(r)\nr(x int, y int, z int)\na,,,,b\na,,,b\n");
  const Racs ketes_cellai = cellak(ketes[0]);
  olvas(v, "result(x int, y int, z int)\na,,,,b\na,,,b\n", &ketes[0]);
  EXPECT_EQ(v.hiba, valasz_hiba::nincs);
  EXPECT_EQ(cellak(v.t), ketes_cellai);
}

// A data row of `n` values.
std::string ertekek(int n) {
  std::string s = "x";
  for (int i = 1; i < n; ++i) s += ",x";
  return s;
}

TEST(Valasz, UnreadableAtItsFirstBadLine) {
  struct eset {
    const char* mi;
    std::string szoveg;
    valasz_hiba hiba;
    int sorszam;
    std::string hibas;
  } esetek[] = {
      {"a row of 51 values", "\n" + ertekek(51) + "\n", valasz_hiba::elutasitva, 2, ""},
      {"a row of one value too few", "c1,Anna\n\nc2\n", valasz_hiba::ertekszam, 3, "c2"},
      {"with a header, a row of one value too many", "result(cid char(4), name char(10))\nc1,Anna,x\n",
       valasz_hiba::ertekszam, 2, "c1,Anna,x"},
      {"a value with a blank in it", "c1,Anna Maria\n", valasz_hiba::terkoz, 1, "Anna Maria"},
      {"a tab in a value", "c1,Anna\nc2,Be\tla\n", valasz_hiba::terkoz, 2, "Be\tla"},
      {"a second header", "c1,Anna\nresult(cid char(4), name char(10))\n", valasz_hiba::masik_fejlec, 2, ""},
      {"the first fault first", "c1,Anna\nc1 c2,x\n" + [] {
         std::string s;
         for (int i = 0; i < 10000; ++i) s += "c1,Anna\n";
         return s;
       }(), valasz_hiba::terkoz, 2, "c1 c2"},
  };
  for (const eset& e : esetek) {
    valasz v;
    olvas(v, e.szoveg);
    EXPECT_EQ(v.hiba, e.hiba) << e.mi;
    EXPECT_EQ(v.sorszam, e.sorszam) << e.mi;
    EXPECT_EQ(v.hibas, e.hibas) << e.mi;
  }
  valasz v;
  olvas(v, "c1,Anna\nc2\n");
  EXPECT_EQ(v.ertekszam, 1u);
  EXPECT_EQ(v.vart, 2u);
  std::string sok;
  for (int i = 0; i < 10000; ++i) sok += "c1,Anna\n";
  olvas(v, sok);
  EXPECT_EQ(v.hiba, valasz_hiba::elutasitva);
  EXPECT_EQ(v.sorszam, 10000);
  EXPECT_EQ(v.elutasitas.fajl, "valasz.txt");
}

// Without a header, rows of another number of values than the result's
// columns are read, and their number told, for the judge.
TEST(Valasz, AnotherNumberOfColumnsWithoutAHeader) {
  valasz v;
  olvas(v, "c1\nc2\n");
  EXPECT_EQ(v.hiba, valasz_hiba::nincs);
  EXPECT_EQ(v.oszlopszam, 1);
  olvas(v, "c1,Anna,x\nc2,Bela,y\n");
  EXPECT_EQ(v.oszlopszam, 3);
}

}  // namespace
