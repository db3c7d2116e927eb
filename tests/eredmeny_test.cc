/*
 * Checks the result text and the output file that carries it. The first tests work in memory: a
 * stored header name gets its blank back, and a loaded relation is laid out as a result block. The
 * Fajlok tests use a folder of their own, where masol takes the input text to the output and ment
 * then adds the block for the relation. They look at the folder afterwards, since a run must
 * either replace the output whole or leave the old file with nothing beside it.
 */
#include "eredmeny.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hiba.h"
#include "platform.h"
#include "tablak.h"

namespace fs = std::filesystem;

namespace {

std::string blokk(const tabla& t) {
  kimenet ki;
  eredmenyblokk(ki, t);
  return std::string(tartalom(ki));
}

// Read in binary, so the host's line ends stay visible and the caller has to compare with
// szovegfajlkent.
std::string beolvas(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void kiir_fajlba(const fs::path& p, const std::string& s) {
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // caller goes on.
  std::ofstream(p, std::ios::binary) << s;
}

// A text as a text file holds it: every "\n" is the host's line end.
std::string szovegfajlkent(std::string_view s) {
  std::string ki;
  for (char c : s) {
    if (c == '\n')
      ki += kSorvege;
    else
      ki += c;
  }
  return ki;
}

// Makes a symbolic link; false where the system cannot.
bool linket_keszit(const fs::path& cel, const fs::path& link) {
  std::error_code ec;
  fs::create_symlink(cel, link, ec);
  return !ec;
}

TEST(Ujratagol, PutsTheBlankBackBeforeTheType) {
  const std::pair<std::string, std::string> esetek[] = {
      {"idint", "id int"},
      {"deptint", "dept int"},
      {"int", " int"},
      {"namechar(20)", "name char(20)"},
      {"titlechar(10)", "title char(10)"},
      {"xvarchar(10)", "xvar char(10)"},
      {"kocsichar(20)", "kocsi char(20)"},
      {"accchar(5)", "acc char(5)"},
      {"cimchar(30)", "cim char(30)"},
      // A name that ends in t but not in int keeps its letters.
      {"xfloat", "xfloat"},
      {"cat", "cat"},
      {"at", "at"},
      {"t", "t"},
      // Neither int nor char: written as stored.
      {"", ""},
      {"datumdate", "datumdate"},
      {"char(10)", "char(10)"},
      {"idINT", "idINT"},
  };
  // The stored form has lost the blank, so the split comes from the type's spelling:
  // "xvarchar(10)" becomes "xvar char(10)". A bare "int" gets an empty name and a blank, while a
  // bare "char(10)" stays as it is.
  for (const auto& [tarolt, irt] : esetek) EXPECT_EQ(ujratagol(tarolt), irt) << tarolt;
}

TEST(Eredmenyblokk, Layout) {
  struct eset {
    const char* nev;
    std::string bemenet;
    std::string vart;
  } esetek[] = {
      {"rows and columns", "JOIN(r)\nr(id int, name char(10))\n1,Anna\n2,Bela\n",
       "\nresult(id int, name char(10))\n1,Anna\n2,Bela\n"},
      {"no data rows", "JOIN(r)\nr(id int, name char(10))\n", "\nresult(id int, name char(10))\n"},
      {"one column", "JOIN(r)\nr(id int)\n1\n2\n", "\nresult(id int)\n1\n2\n"},
      {"empty values", "JOIN(r)\nr(a int,b int,c int)\n,x,\n,\n",
       "\nresult(a int, b int, c int)\n,x,\n,,\n"},
  };
  // The last case has short rows: "," under three columns has two values, and the block writes the
  // missing third as empty, ",,".
  for (const eset& e : esetek) EXPECT_EQ(blokk(betolt(e.bemenet)[0]), e.vart) << e.nev;
}

class Fajlok : public ::testing::Test {
 protected:
  void SetUp() override {
    mappa = fs::temp_directory_path() /
            ("natjoin-result-test-" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same seed and test name may have left, which would
    // spoil the folder listings.
    fs::remove_all(mappa);
    fs::create_directories(mappa);
    be = mappa / "be.txt";
    kiir_fajlba(be, kBemenet);
    t = betolt(kBemenet);
  }
  void TearDown() override { fs::remove_all(mappa); }

  // Writes the output file `ki` as a run does.
  void ir_ki(const fs::path& ki) {
    eredmenyfajl f;
    // masol has to come before ment, as the block belongs after the copied input.
    masol(f, be.string(), ki.string(), kBemenet);
    ment(f, t[0]);
  }

  // Nothing but the named files is left in the folder.
  std::vector<std::string> fajlok() {
    std::vector<std::string> ki;
    for (const auto& e : fs::directory_iterator(mappa)) ki.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(ki.begin(), ki.end());
    return ki;
  }

  static constexpr const char* kBemenet = "JOIN(r)\nr(id int)\n1";
  // kBemenet ends without a line end. The copy gets one, and then the block's own leading "\n"
  // makes the empty line before "result".
  static constexpr const char* kVart = "JOIN(r)\nr(id int)\n1\n\nresult(id int)\n1\n";
  fs::path mappa, be;
  std::vector<tabla> t;
};

TEST_F(Fajlok, WritesTheCopyAndTheResultBlock) {
  ir_ki(mappa / "ki.txt");
  EXPECT_EQ(beolvas(mappa / "ki.txt"), szovegfajlkent(kVart));
  EXPECT_EQ(fajlok(), (std::vector<std::string>{"be.txt", "ki.txt"}));
}

TEST_F(Fajlok, ReplacesALongerFileWholeAndKeepsItsPermissions) {
  // Far longer than the new contents, so a file written over in place without being cut would show
  // a tail of x.
  kiir_fajlba(mappa / "ki.txt", std::string(10000, 'x'));
  const fs::perms bitek = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(mappa / "ki.txt", bitek);
  // Windows keeps a read-only flag, not these bits.
  const bool bitek_maradnak = fs::status(mappa / "ki.txt").permissions() == bitek;
  ir_ki(mappa / "ki.txt");
  EXPECT_EQ(beolvas(mappa / "ki.txt"), szovegfajlkent(kVart));
  if (bitek_maradnak) {
    EXPECT_EQ(fs::status(mappa / "ki.txt").permissions(), bitek);
  }
}

TEST_F(Fajlok, ASymbolicLinkKeepsPointingAtTheNewFile) {
  kiir_fajlba(mappa / "cel.txt", "old");
  // The relative target is resolved from the link's own folder, not from the working directory.
  if (!linket_keszit("cel.txt", mappa / "link.txt")) {
    GTEST_SKIP() << "no symbolic links here";
  }
  ir_ki(mappa / "link.txt");
  EXPECT_TRUE(fs::is_symlink(mappa / "link.txt"));
  EXPECT_EQ(beolvas(mappa / "cel.txt"), szovegfajlkent(kVart));
}

TEST_F(Fajlok, RefusesTheInputFileUnderAnyName) {
  std::vector<fs::path> nevek = {be, mappa / "." / "be.txt", mappa / "x" / ".." / "be.txt",
                                 mappa / "kemeny.txt"};
  // "x/../be.txt" needs a real folder x on systems that walk the path step by step.
  fs::create_directory(mappa / "x");
  // A hard link shares no path with be.txt, so comparing path texts, even resolved ones, would not
  // find that the two are one file.
  fs::create_hard_link(be, mappa / "kemeny.txt");
  if (linket_keszit("be.txt", mappa / "link.txt")) nevek.push_back(mappa / "link.txt");
  for (const fs::path& ki : nevek) {
    eredmenyfajl f;
    const hiba h = elutasitas([&] { masol(f, be.string(), ki.string(), kBemenet); });
    EXPECT_EQ(h.kod, kHibasOutput) << ki;
    EXPECT_EQ(h.fajl, ki.string());
    // The refusal must come before anything is written: the input is still whole after every name
    // tried.
    EXPECT_EQ(beolvas(be), kBemenet);
  }
}

TEST_F(Fajlok, AFailedRunLeavesTheOldFileAndNoTemporaryFile) {
  kiir_fajlba(mappa / "ki.txt", "old");
  {
    eredmenyfajl f;
    masol(f, be.string(), (mappa / "ki.txt").string(), kBemenet);
    // The run stops here, as a refusal between the copy and the result would.
  }
  // ment was never called, and f has gone out of scope by now, so its clean-up is part of what is
  // checked.
  EXPECT_EQ(beolvas(mappa / "ki.txt"), "old");
  EXPECT_EQ(fajlok(), (std::vector<std::string>{"be.txt", "ki.txt"}));
}

TEST_F(Fajlok, MissingFolderOrNameIsRefused) {
  for (const std::string& ki : {(mappa / "nincs" / "ki.txt").string(), std::string()}) {
    eredmenyfajl f;
    EXPECT_EQ(elutasitas([&] { masol(f, be.string(), ki, kBemenet); }).kod, kHibasOutput) << ki;
  }
}

TEST_F(Fajlok, AWriteThatFailsIsRefused) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  eredmenyfajl f;
  // /dev/full opens but fails writes that reach it. Buffering may delay that until ment, so both
  // calls stand inside the refusal.
  const hiba h = elutasitas([&] {
    masol(f, be.string(), "/dev/full", kBemenet);
    ment(f, t[0]);
  });
  EXPECT_EQ(h.kod, kHibasOutput);
  EXPECT_EQ(h.fajl, "/dev/full");
}

}  // namespace
