/*
 * Holds the reading of whole numbers from text to tables of examples. egeszkent returns whether a
 * text is a number and fills an egesz_szam with its sign, its digits and whether it was written
 * canonically. egesz_tipus is checked on type names alone. The last test compares
 * nem_kanonikus_lehet with what egeszkent says of the same text, so the two must change together.
 */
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
    // After a refusal sz is not looked at, so these cases fix the return value and nothing about
    // the fields.
    if (!e.egesz) continue;
    // The sign is kept apart from the digits: "-010" must give negativ and the digits "10". For
    // "-0" the expected "0" means that zero may not be marked negative.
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

TEST(NemKanonikusLehet, EveryNumberWrittenOtherwiseAndNoCanonicalOne) {
  // Each value stands in a text that goes on after it, as in an input: the
  // second byte read of a one-byte value is the comma after it.
  const char* const ertekek[] = {"+1", "+0", "-0", "-01", "-00", "01", "00", "0", "-1", "1",
                                 "10", "-10", "+", "-", "0x", "-x", "", "x", "1+", "+x"};
  for (const char* e : ertekek) {
    const std::string szoveg = std::string(e) + ",0,";
    const std::string_view v = std::string_view(szoveg).substr(0, std::string_view(e).size());
    egesz_szam sz;
    const bool mas_alaku = egeszkent(v, sz) && !sz.kanonikus;
    const bool kanonikus = egeszkent(v, sz) && sz.kanonikus;
    // Texts that are no number, such as "0x" or "+", may get either answer. "-01" must give true
    // and "10" must give false.
    if (mas_alaku) {
      EXPECT_TRUE(nem_kanonikus_lehet(v)) << e;
    }
    if (kanonikus) {
      EXPECT_FALSE(nem_kanonikus_lehet(v)) << e;
    }
  }
}

}  // namespace
