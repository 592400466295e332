/*
 * Runs typed texts through LeerNumero and compares both whether a number came out and its exact
 * single-precision value.
 */
#include "sequencer/util/leer_numero.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
  const char* text;
  std::optional<float> value;
};

TEST(LeerNumero, ReadsEitherSeparatorAndRefusesWhatIsNoNumber) {
  // Only the first point becomes a comma: "1.2,3" turns into "1,2,3" and fails at the second
  // comma, "1.2.3" into "1,2.3" and fails at the point. "1e39" is well formed but exceeds the
  // float range.
  const Case cases[] = {
      {"1.2", 1.2f},    {"1,2", 1.2f},   {".5", 0.5f},      {"0,5", 0.5f},
      {"20", 20.0f},    {"-3", -3.0f},   {"+0.8", 0.8f},    {" 0.05 ", 0.05f},
      {"-.5", -0.5f},   {",5", 0.5f},    {"5.", 5.0f},      {"1e3", 1000.0f},
      {"1,5E-2", 0.015f},
      {"", std::nullopt},      {"   ", std::nullopt},   {"abc", std::nullopt},
      {"1,2,3", std::nullopt}, {"1.2.3", std::nullopt}, {"1.2,3", std::nullopt},
      {"-", std::nullopt},     {"12a", std::nullopt},   {"1e", std::nullopt},
      {"1 2", std::nullopt},   {"1e39", std::nullopt},  {"inf", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<float> read = Util::LeerNumero(c.text);
    // A mismatch ends the test here, so an empty result is never dereferenced below.
    ASSERT_EQ(read.has_value(), c.value.has_value());
    if (c.value) {
      EXPECT_EQ(*read, *c.value);
    }
  }
}

TEST(LeerNumero, DefaultWaitFieldReadsAsHalfASecond) {
  EXPECT_EQ(Util::LeerNumero("0,5"), 0.5f);
}

}  // namespace
