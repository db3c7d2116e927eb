#include "egesz.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(Egeszkent, ReadsWholeNumbersAndTheirCanonicalForm) {
  struct eset {
    std::string_view ertek;
    bool egesz;
    std::string_view forma;  // the canonical form, with its sign
    bool kanonikus;
  };
  const eset esetek[] = {
      {"10", true, "10", true},        {"010", true, "10", false},
      {"+10", true, "10", false},      {"-10", true, "-10", true},
      {"-010", true, "-10", false},    {"0", true, "0", true},
      {"-0", true, "0", false},        {"+0", true, "0", false},
      {"000", true, "0", false},       {"", false, "", false},
      {"+", false, "", false},         {"-", false, "", false},
      {"1.0", false, "", false},       {"1e3", false, "", false},
      {" 1", false, "", false},        {"--1", false, "", false},
      {std::string_view("0000000000000000000000000000000000000000000000000000000000000001"),
       true, "1", false},
      {std::string_view("10000000000000000000000000000000000000000000000000000000000000000"),
       false, "", false},  // 65 digits
  };
  for (const eset& e : esetek) {
    egesz_szam sz;
    ASSERT_EQ(egeszkent(e.ertek, sz), e.egesz) << e.ertek;
    if (!e.egesz) continue;
    EXPECT_EQ((sz.negativ ? "-" : "") + std::string(sz.jegyek), e.forma) << e.ertek;
    EXPECT_EQ(sz.kanonikus, e.kanonikus) << e.ertek;
  }
}

TEST(EgeszTipus, TheIntegerTypesInAnyLetterCase) {
  for (std::string_view t : {"int", "INT", "Integer", "smallint", "BIGINT"})
    EXPECT_TRUE(egesz_tipus(t)) << t;
  for (std::string_view t : {"", "char(3)", "ints", "in", "decimal(10)", "tinyint"})
    EXPECT_FALSE(egesz_tipus(t)) << t;
}

TEST(NemKanonikusLehet, TheFirstByteOfASignOrAZero) {
  // The text goes on after a value, so an empty one's first byte is read too.
  const std::string szoveg = "+1,-1,01,0,1,x,,";
  EXPECT_TRUE(nem_kanonikus_lehet(std::string_view(szoveg).substr(0, 2)));
  EXPECT_TRUE(nem_kanonikus_lehet(std::string_view(szoveg).substr(3, 2)));
  EXPECT_TRUE(nem_kanonikus_lehet(std::string_view(szoveg).substr(6, 2)));
  EXPECT_TRUE(nem_kanonikus_lehet(std::string_view(szoveg).substr(9, 1)));
  EXPECT_FALSE(nem_kanonikus_lehet(std::string_view(szoveg).substr(11, 1)));
  EXPECT_FALSE(nem_kanonikus_lehet(std::string_view(szoveg).substr(13, 1)));
}

}  // namespace
