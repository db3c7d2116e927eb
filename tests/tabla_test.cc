#include "tabla.h"

#include <gtest/gtest.h>

#include <vector>

#include "tablak.h"

namespace {

TEST(Tabla, CellsOutsideWhatIsHeldReadEmpty) {
  std::vector<tabla> t = betolt("JOIN(a)\na(x int, y int)\n1,2\n");
  EXPECT_EQ(ertek(t[0], 0, 1), "yint");
  EXPECT_EQ(ertek(t[0], 1, 1), "2");
  EXPECT_EQ(ertek(t[0], 0, 2), "");
  EXPECT_EQ(ertek(t[0], 1, 49), "");
  EXPECT_EQ(ertek(t[0], 9999, 0), "");
  urit(t[0]);
  EXPECT_EQ(ertek(t[0], 0, 0), "");
  EXPECT_EQ(ertek(t[0], 1, 1), "");
}

}  // namespace
