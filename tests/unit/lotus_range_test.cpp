// Worksheet ranges: corners in any order, base-26 columns, and malformed text.
#include <gtest/gtest.h>

#include "lotus/lotus_range.h"

namespace {

struct RangeCase {
  const char* text;
  bool valid;
  LotusRange range;  // checked only when valid
};

const RangeCase kCases[] = {
    {"a7..d9", true, {0, 6, 3, 8}},
    {"d9..a7", true, {0, 6, 3, 8}},      // opposite corners, other order
    {"d7..a9", true, {0, 6, 3, 8}},      // the other diagonal
    {"a9..d7", true, {0, 6, 3, 8}},
    {"A7..D9", true, {0, 6, 3, 8}},      // letters of either case
    {"a7 . d9", true, {0, 6, 3, 8}},     // one dot, spaces around it
    {"a 7...D 9", true, {0, 6, 3, 8}},   // spaces between letters and digits, many dots
    {"a1..a1", true, {0, 0, 0, 0}},
    {"z1..aa1", true, {25, 0, 26, 0}},   // Z is 25, AA is 26
    {"az1..ba1", true, {51, 0, 52, 0}},
    {"iv1..iv8192", true, {255, 0, 255, 8191}},
    {"at46..a1", true, {0, 0, 45, 45}},
    {"a1..b2 and more", true, {0, 0, 1, 1}},  // text after the second reference is ignored
    {"a1..b2,c3", true, {0, 0, 1, 1}},
    {"a0..b1", true, {0, -1, 1, 0}},     // row 0 is index -1
    {"a007..b010", true, {0, 6, 1, 9}},  // leading zeros
    {"zzzzzzzzzzzzzz1..a1", true, {0, 0, kMaxRangeIndex - 1, 0}},         // held at the cap
    {"a99999999999999999999..a1", true, {0, 0, 0, kMaxRangeIndex - 1}},
    {"", false, {}},
    {"a1", false, {}},          // no second reference
    {"a1 b2", false, {}},       // no dot
    {"a1-b2", false, {}},
    {"1..b2", false, {}},       // no letters
    {"a..b2", false, {}},       // no digits
    {"a1..b", false, {}},
    {"a1..2", false, {}},
    {" a1..b2", false, {}},     // the caller has skipped the spaces before the range
    {"a1.. ", false, {}},
    {"\xe1" "1..b2", false, {}},  // a byte above 127 is not a letter
};

TEST(LotusRange, Table) {
  for (const RangeCase& c : kCases) {
    SCOPED_TRACE(c.text);
    LotusRange r{-7, -7, -7, -7};
    ASSERT_EQ(ParseLotusRange(c.text, r), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(r.firstColumn, c.range.firstColumn);
    EXPECT_EQ(r.firstRow, c.range.firstRow);
    EXPECT_EQ(r.lastColumn, c.range.lastColumn);
    EXPECT_EQ(r.lastRow, c.range.lastRow);
  }
}

// Column letters are a base-26 number less 1, for every column a sheet can hold.
TEST(LotusRange, ColumnLettersCountInBase26) {
  for (long column = 0; column < 18278; column++) {  // A to ZZZ
    std::string letters;
    for (long n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), 'A' + (n - 1) % 26);
    std::string text = letters + "1.." + letters + "3";
    LotusRange r{};
    ASSERT_TRUE(ParseLotusRange(text.c_str(), r)) << text;
    ASSERT_EQ(r.firstColumn, column) << text;
    ASSERT_EQ(r.lastColumn, column) << text;
    ASSERT_EQ(r.lastRow, 2);
  }
}

}  // namespace
