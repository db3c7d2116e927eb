/*
 * Tests the output buffer against real streams and in memory. Text gathers in a kimenet until it
 * is flushed, unless the target was set to line by line. A write failure has to show in both
 * kiurit and hibakod. Quoting is checked on the buffered text itself, with no stream set.
 */
#include "kimenet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string tartalom(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  // Reading stops at the end of the file, so a later write through the same stream is allowed and
  // lands after the old text.
  return s;
}

TEST(Kimenet, KeepsBytesUntilFlushedUnlessLineByLine) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  kimenet k;
  kimenet_cel(k, f, false);
  szovegsort_ir(k, "ab");
  EXPECT_EQ(tartalom(f), "");
  kimenet_cel(k, f, true);
  szovegsort_ir(k, "cd");
  EXPECT_EQ(tartalom(f), "ab\ncd\n");
  std::fclose(f);
}

TEST(Kimenet, LargeTextsGoStraightThroughInOrder) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  kimenet k;
  kimenet_cel(k, f, false);
  // Seven bytes more than the buffer's size; the waiting "<" must still come out first.
  const std::string nagy(kPuffer + 7, 'x');
  ir(k, "<");
  ir(k, nagy);
  ir(k, ">");
  EXPECT_TRUE(kiurit(k));
  EXPECT_EQ(tartalom(f), "<" + nagy + ">");
  std::fclose(f);
}

TEST(Kimenet, AFailedWriteIsRemembered) {
  std::FILE* f = std::fopen("/dev/full", "wb");
  if (f == nullptr) GTEST_SKIP() << "no /dev/full";
  kimenet k;
  kimenet_cel(k, f, false);
  szovegsort_ir(k, "x");
  EXPECT_FALSE(kiurit(k));
  EXPECT_NE(hibakod(k), 0);
  std::fclose(f);
}

TEST(Kimenet, AQuotedTextHasItsQuotesDoubled) {
  struct eset {
    std::string_view s;
    char jel;
    std::string_view irva;
  };
  const eset esetek[] = {
      {"", '"', "\"\""},
      {"abc", '\'', "'abc'"},
      {"it's", '\'', "'it''s'"},
      {"''", '\'', "''''''"},
      {"a\"b\"", '"', "\"a\"\"b\"\"\""},
      {"a'b", '"', "\"a'b\""},
  };
  for (const eset& e : esetek) {
    kimenet k;
    idezve_ir(k, e.s, e.jel);
    EXPECT_EQ(tartalom(k), e.irva) << e.s;
  }
}

}  // namespace
