/*
 * Pins the exact text that shortestText gives for floats and doubles, and the exact doubles that
 * roundDecimals returns.
 */
#include "sequencer/util/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortestText, SinglePrecisionKeepsSevenDigits) {
  // With 123456789.0f, seven digits give 1.234568e+08; the nine integer places are filled with two
  // zeros, hence 123456800.
  struct Case {
    float value;
    char separator;
    const char* text;
  } cases[] = {
      {16653.287f, '.', "16653.29"}, {10.0f, '.', "10"},        {0.1f, '.', "0.1"},
      {0.05f, ',', "0,05"},          {-0.702f, '.', "-0.702"},  {1234567.8f, '.', "1234568"},
      {123456789.0f, '.', "123456800"}, {0.00001f, '.', "0.00001"}, {0.0f, '.', "0"},
      {-0.0f, '.', "0"},             {17520.87f, ',', "17520,87"}, {1.5f, ',', "1,5"},
      {-1.05f, '.', "-1.05"},        {9999.9996f, '.', "10000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Util::shortestText(c.value, c.separator), c.text);
  }
}

TEST(ShortestText, DoubleKeepsFifteenDigits) {
  // A float widened to double brings its binary error along, and fifteen digits are enough to show
  // it: 1.2f gives 1.20000004768372. For -2.5e-7 the exponent -7 puts six zeros between the
  // separator and 25.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {8.5131, "8.5131"},
      {1.08865, "1.08865"},
      {1.0 / 3.0, "0.333333333333333"},
      {0.6 * 23.7, "14.22"},  // 14.219999999999999 in binary
      {static_cast<double>(1.2f), "1.20000004768372"},
      {-2.5e-7, "-0.00000025"},
      {1e16, "10000000000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Util::shortestText(c.value), c.text);
  }
  EXPECT_EQ(Util::shortestText(5.207, ','), "5,207");
}

TEST(RoundDecimals, RoundsToTheGivenPlaces) {
  // Exact comparison works because a whole number is divided by a power of ten: 85131 / 10000 is
  // the same double as the literal 8.5131.
  EXPECT_EQ(Util::roundDecimals(8.513092713, 4), 8.5131);
  EXPECT_EQ(Util::roundDecimals(1.088654086, 5), 1.08865);
  // The difference is about 1.05000005; scaled by 1000 it rounds to 1050, which drops the float's
  // error.
  EXPECT_EQ(Util::roundDecimals(static_cast<double>(1.2f) - 0.15, 3), 1.05);
  EXPECT_EQ(Util::roundDecimals(-0.7015127, 3), -0.702);
  EXPECT_EQ(Util::roundDecimals(1752.087, 2), 1752.09);
  EXPECT_EQ(Util::roundDecimals(2.5, 0), 2.0);  // an exact half goes to the even neighbour
  EXPECT_EQ(Util::roundDecimals(3.5, 0), 4.0);
}

}  // namespace
