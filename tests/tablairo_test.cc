#include "tablairo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "konzol.h"
#include "tablak.h"

namespace {

std::string kiirva(const tabla& t) {
  konzol = kimenet{};
  kiir(t);
  return std::string(tartalom(konzol));
}

TEST(Kiir, Layout) {
  struct eset {
    const char* nev;
    std::string bemenet;
    std::string vart;
  } esetek[] = {
      {"three columns", "JOIN(a)\na(x int,y int,z int)\n1,2,3\n",
       "xint yint     zint     \n1 2     3     \n"},
      {"one column", "JOIN(a)\na(x int)\n7\n8\n", "xint \n7 \n8 \n"},
      {"header only", "JOIN(a)\na(x int,y int)\n", "xint yint     \n"},
      {"empty cells keep their separators", "JOIN(a)\na(x int,y int,z int)\n,\n",
       "xint yint     zint     \n           \n"},
  };
  for (const eset& e : esetek) {
    std::vector<tabla> t = betolt(e.bemenet);
    EXPECT_EQ(kiirva(t[0]), e.vart) << e.nev;
    EXPECT_EQ(kiirva(t[0]), e.vart) << e.nev << ", printed again";
  }
}

TEST(Kiir, NoRowsPrintNothing) {
  tabla t;
  EXPECT_EQ(kiirva(t), "");
}

}  // namespace
