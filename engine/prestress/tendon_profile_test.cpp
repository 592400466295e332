// The arcs of one span's layout in single precision: each coefficient is rounded where
// the layout's formula rounds it, so the level at a section is the same float that the
// formula worked step by step gives.
#include "engine/prestress/tendon_profile.h"

#include <gtest/gtest.h>

namespace kavor {
namespace {

TEST(TendonProfile, LastArcConstantSquaresTheVertexAbscissaFirst) {
  // 25 m span, low point 0.85 m below the top at 10 m, second inflection point at
  // 22.5 m, anchorage 0.15 m below the top at the end. At x = 22.5 the last arc wins.
  const SpanLayout layout{0.0f, -0.5f, 0.0f, -0.85f, 10.0f, 22.5f, -0.15f, 25.0f};
  const TendonProfile profile(layout, 25.0f);

  // Arc 4 worked in single precision: a4 = (ef - em)/((uf - um)(ub - uf)),
  // b = -2·a4·uf, c = a4·uf² + ef, level u·b + u·a4·u + c.
  const float um = 10.0f, ub = 22.5f, uf = 25.0f, em = -0.85f, ef = -0.15f;
  const float a4 = (ef - em) / ((uf - um) * (ub - uf));
  const float b = -2.0f * a4 * uf;
  const float ufSquared = uf * uf;
  const float c = a4 * ufSquared + ef;
  const float u = 22.5f;
  const float expected = u * b + u * a4 * u + c;
  // The case tells the two roundings apart: (a4·uf)·uf gives another float here.
  const float cOtherOrder = a4 * uf * uf + ef;
  ASSERT_NE(expected, u * b + u * a4 * u + cOtherOrder);

  float level = 0.0f, slope = 0.0f;
  ASSERT_TRUE(profile.at(u, level, slope));
  EXPECT_EQ(level, expected);
  // Arcs 3 and 4 meet at the inflection point with one level and one slope: arc 3
  // gives -0.85 + 0.7·12.5/15 = -0.26667 and the slope 1.4/15 there.
  EXPECT_NEAR(level, -0.85f + 0.7f * 12.5f / 15.0f, 1e-5f);
  EXPECT_NEAR(slope, 1.4f / 15.0f, 1e-6f);
}

}  // namespace
}  // namespace kavor
