// The text of every section's values: printf's "%.9g" digits, and the float given back
// bit for bit, over a table of edge values and a sweep of bit patterns.
#include "engine/format/round_trip.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kavor::fmt {
namespace {

std::string text(float v) {
  char buf[kRoundTripChars + 8];
  return std::string(buf, putRoundTrip(buf, v));
}

std::string printfText(float v) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return std::string(buf, static_cast<std::size_t>(n));
}

TEST(RoundTrip, Table) {
  const struct {
    float value;
    const char* expected;
  } cases[] = {
      {0.0f, "0"},         {-0.0f, "-0"},          {1.0f, "1"},
      {-2.5f, "-2.5"},     {10.0f, "10"},          {451.234558f, "451.234558"},
      {0.1f, "0.100000001"}, {1e-4f, "9.99999975e-05"}, {1e-3f, "0.00100000005"},
      {123456792.0f, "123456792"}, {1e9f, "1e+09"},  {16777216.0f, "16777216"},
      {3.4028235e38f, "3.40282347e+38"}, {1.17549435e-38f, "1.17549435e-38"},
      {1e-45f, "1.40129846e-45"}, {999999999.0f, "1e+09"}, {0.00012345f, "0.000123449994"},
      {std::numeric_limits<float>::infinity(), "inf"}, {-std::numeric_limits<float>::infinity(), "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(c.value), c.expected) << c.expected;
    if (std::isfinite(c.value)) {
      EXPECT_EQ(text(c.value), printfText(c.value));
    }
  }
}

// Bit patterns spread over every exponent and mantissa, and the values around the
// powers of ten where the number of integer digits changes.
TEST(RoundTrip, SameDigitsAsPrintfAndTheSameFloatBack) {
  std::mt19937 random(20270104);
  auto check = [](float v) {
    if (!std::isfinite(v)) return;
    const std::string t = text(v);
    ASSERT_EQ(t, printfText(v));
    float back = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), back);
    ASSERT_EQ(r.ptr, t.data() + t.size()) << t;
    std::uint32_t a, b;
    std::memcpy(&a, &v, 4);
    std::memcpy(&b, &back, 4);
    ASSERT_EQ(a, b) << t;
  };
  for (int k = 0; k < 500000; ++k) {
    const std::uint32_t bits = random();
    float v;
    std::memcpy(&v, &bits, 4);
    check(v);
  }
  for (int p = -40; p <= 38; ++p) {
    const float ten = std::pow(10.0f, static_cast<float>(p));
    float v = ten;
    for (int k = 0; k < 50; ++k) v = std::nextafter(v, 0.0f);
    for (int k = 0; k < 100; ++k, v = std::nextafter(v, std::numeric_limits<float>::infinity())) {
      check(v);
      check(-v);
    }
  }
}

}  // namespace
}  // namespace kavor::fmt
