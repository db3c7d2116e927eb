#include "kozel.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// A value of the input text: followed by eight readable bytes.
struct ertek {
  std::string tar;
  explicit ertek(std::string v) : tar(v + std::string(8, '\xaa')), n(v.size()) {}
  std::string_view sv() const { return std::string_view(tar.data(), n); }
  std::size_t n;
};

// Pieces that letter case treats differently: ASCII letters and others,
// UTF-8 letters with a case in two and three bytes and without one, bytes of
// ISO 8859-2 letters, and bytes that are not UTF-8.
const char* const kDarabok[] = {
    "a", "A", "z", "Z", "0", "@", "[", "`", "{", "-",
    "\xc3\xa1", "\xc3\x81", "\xc5\x91", "\xc5\x90", "\xce\xb1", "\xce\x91",
    "\xd0\xb4", "\xd0\x94", "\xc3\x9f", "\xe2\x82\xac", "\xe1\xba\x9e",
    "\xe1", "\xc1", "\xf5", "\xd5", "\xff", "\x80"};

std::string veletlen_ertek(std::mt19937& rng) {
  std::string v;
  const int hossz = static_cast<int>(rng() % 20);
  for (int i = 0; i < hossz; ++i) v += kDarabok[rng() % std::size(kDarabok)];
  return v;
}

// Each value's letters flipped to the other case where that case is in the
// pieces, so that most pairs are equal but for letter case.
std::string mas_esetben(std::string v, std::mt19937& rng) {
  for (char& c : v)
    if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && rng() % 2) c ^= 0x20;
  return v;
}

// The small form against a table of letter pairs, in UTF-8 and in ISO
// 8859-2, and of bytes that must stay apart: the fast fold below is held to
// the small form, so a wrong pair in the fold's table would pass there.
TEST(Kozel, SmallFormOfKnownLetters) {
  struct eset {
    const char* nev;
    std::string a, b;
    bool utf8;
    bool egyenlo;
  };
  const eset esetek[] = {
      {"O double acute", "\xc5\x90", "\xc5\x91", true, true},
      {"A acute", "\xc3\x81", "\xc3\xa1", true, true},
      {"Omega", "\xce\xa9", "\xcf\x89", true, true},
      {"De", "\xd0\x94", "\xd0\xb4", true, true},
      {"Yo", "\xd0\x81", "\xd1\x91", true, true},
      {"ASCII", "KOVACS", "kovacs", true, true},
      {"sharp s is not ss", "\xc3\x9f", "ss", true, false},
      {"a and a acute", "a", "\xc3\xa1", true, false},
      {"euro sign and e", "\xe2\x82\xac", "e", true, false},
      {"Latin-2 O tilde", "\xd5", "\xf5", false, true},
      {"Latin-2 U double acute", "\xdb", "\xfb", false, true},
      {"Latin-2 L stroke", "\xa3", "\xb3", false, true},
      {"Latin-2 S caron", "\xa9", "\xb9", false, true},
      {"Latin-2 Z acute", "\xac", "\xbc", false, true},
      {"Latin-2 multiplication and division signs", "\xd7", "\xf7", false, false},
      {"Latin-2 sharp s and its place + 0x20", "\xdf", "\xff", false, false},
  };
  for (const eset& e : esetek) {
    EXPECT_EQ(kisbetusen(e.a, e.utf8) == kisbetusen(e.b, e.utf8), e.egyenlo) << e.nev;
    EXPECT_EQ(kisbetusen_egyenlo(ertek(e.a).sv(), ertek(e.b).sv(), e.utf8), e.egyenlo) << e.nev;
  }
  // A letter without another case is its own small form.
  EXPECT_EQ(kisbetusen("\xc3\x9f", true), "\xc3\x9f");
  EXPECT_EQ(kisbetusen("\xdf", false), "\xdf");
}

// The allocation-free comparison and hash say what comparing the small forms
// says, on random values of each encoding, at every length across the
// eight-byte steps.
TEST(Kozel, FastCaseFoldAgreesWithTheSmallForm) {
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const bool utf8 = i % 2 == 0;
    const std::string a = veletlen_ertek(rng);
    const std::string b = rng() % 3 == 0 ? veletlen_ertek(rng) : mas_esetben(a, rng);
    const ertek ea(a), eb(b);
    const bool egyenlo = kisbetusen(a, utf8) == kisbetusen(b, utf8);
    ASSERT_EQ(kisbetusen_egyenlo(ea.sv(), eb.sv(), utf8), egyenlo) << a << " / " << b << " utf8=" << utf8;
    if (egyenlo) {
      ASSERT_EQ(kisbetus_hash(ea.sv(), utf8), kisbetus_hash(eb.sv(), utf8)) << a << " / " << b;
    }
  }
}

// A value that may meet another in letter case holds a letter or a byte
// beyond ASCII; every ASCII byte that is not a letter is passed by.
TEST(Kozel, MayHoldALetter) {
  for (int c = 0; c < 256; ++c) {
    const bool betu = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
    for (int hely = 0; hely < 12; ++hely) {
      std::string v(12, '5');
      v[hely] = static_cast<char>(c);
      const ertek e(v);
      ASSERT_EQ(betut_tarthat(e.sv()), betu) << c << " at " << hely;
    }
  }
}

}  // namespace
