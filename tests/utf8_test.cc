#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each sequence stands alone and at every offset of a run of ASCII bytes,
// so that the paths of thirty-two and eight bytes at a time meet it before,
// across and after the end of their blocks, and the verdict is the same
// everywhere.
TEST(Utf8, EveryOffsetOfABlock) {
  struct eset {
    const char* mi;
    std::string bajtok;
    bool jo;
  } esetek[] = {
      {"ASCII", "a", true},
      {"two bytes: a", "\xc3\xa1", true},
      {"two bytes: o with double acute", "\xc5\x91", true},
      {"three bytes: euro", "\xe2\x82\xac", true},
      {"four bytes: U+10FFFF, the last", "\xf4\x8f\xbf\xbf", true},
      {"four bytes: U+10000, the first", "\xf0\x90\x80\x80", true},
      {"U+D7FF, before the surrogates", "\xed\x9f\xbf", true},
      {"U+E000, after them", "\xee\x80\x80", true},
      {"a NUL byte", std::string(1, '\0'), true},
      {"overlong: / in two bytes", "\xc0\xaf", false},
      {"overlong: 0x7f in two bytes", "\xc1\xbf", false},
      {"overlong: U+07FF in three bytes", "\xe0\x9f\xbf", false},
      {"overlong: U+FFFF in four bytes", "\xf0\x8f\xbf\xbf", false},
      {"a surrogate: U+D800", "\xed\xa0\x80", false},
      {"a surrogate: U+DFFF", "\xed\xbf\xbf", false},
      {"above U+10FFFF: U+110000", "\xf4\x90\x80\x80", false},
      {"a lead byte past F4", "\xf5\x80\x80\x80", false},
      {"0xff", "\xff", false},
      {"a lone continuation byte", "\x80", false},
      {"cut short: two bytes of three", "\xe2\x82", false},
      {"a continuation byte missing: ASCII instead", "\xc3" "a", false},
  };
  for (const eset& e : esetek) {
    EXPECT_EQ(utf8_e(e.bajtok), e.jo) << e.mi;
    for (std::size_t elotte = 0; elotte < 40; ++elotte)
      for (std::size_t utana : {0, 1, 7, 8, 9, 31, 32, 33}) {
        const std::string s = std::string(elotte, 'x') + e.bajtok + std::string(utana, 'y');
        EXPECT_EQ(utf8_e(s), e.jo) << e.mi << " after " << elotte << " and before " << utana;
      }
  }
}

// A byte with its top bit set among eight or thirty-two ASCII bytes is not
// passed over.
TEST(Utf8, OneHighByteInABlockOfASCII) {
  for (std::size_t hol = 0; hol < 72; ++hol) {
    std::string s(72, 'a');
    s[hol] = '\x80';
    EXPECT_FALSE(utf8_e(s)) << hol;
  }
}

// A view of a longer text is judged by its own bytes: ASCII that ends
// where a block of thirty-two does, followed in the text by a byte that is
// not UTF-8 on its own (the next value's letter of ISO 8859-2).
TEST(Utf8, AViewEndsWhereItsBytesEnd) {
  for (std::size_t hossz : {8, 31, 32, 33, 64, 96}) {
    const std::string szoveg = std::string(hossz, 'a') + "\xe9,b";
    EXPECT_TRUE(utf8_e(std::string_view(szoveg).substr(0, hossz))) << hossz;
  }
}

}  // namespace
