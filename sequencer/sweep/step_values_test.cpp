/*
 * Checks the step count of a range, the ranges that are refused, and the rounded span and depth
 * values. ContarPasos leaves out the first step, so a count of 10 goes with indexes 1 to 11.
 */
#include "sequencer/sweep/step_values.h"

#include <gtest/gtest.h>

namespace {

using Secuenciador::ContarPasos;

TEST(ContarPasos, RoundsTheRangeToWholeSteps) {
  EXPECT_EQ(ContarPasos(20.0f, 30.0f, 1.0f), 10);   // 11 span steps
  // 0.8 and 0.05 are not exact in single precision, so the count relies on rounding the ratio, not
  // cutting it.
  EXPECT_EQ(ContarPasos(0.8f, 1.5f, 0.05f), 14);    // 15 depth steps
  EXPECT_EQ(ContarPasos(20.0f, 30.4f, 1.0f), 10);   // last L = 30
  EXPECT_EQ(ContarPasos(20.0f, 30.6f, 1.0f), 11);   // last L = 31
  EXPECT_EQ(ContarPasos(20.0f, 20.0f, 1.0f), 0);    // one step
  EXPECT_EQ(ContarPasos(0.0f, 2.5f, 1.0f), 2);      // a half goes to the even count
  EXPECT_EQ(ContarPasos(0.0f, 3.5f, 1.0f), 4);
}

TEST(ContarPasos, RangesThatCannotBeWalked) {
  EXPECT_EQ(ContarPasos(20.0f, 30.0f, 0.0f), std::nullopt);
  EXPECT_EQ(ContarPasos(20.0f, 30.0f, -1.0f), std::nullopt);
  EXPECT_EQ(ContarPasos(30.0f, 20.0f, 1.0f), std::nullopt);
  // The ratio overflows to infinity although all three inputs are finite.
  EXPECT_EQ(ContarPasos(0.0f, 1e30f, 1e-30f), std::nullopt);
}

TEST(LuzYCantoPaso, StepValuesRoundedToThreeDecimals) {
  const Secuenciador::SweepParameters p;  // the window's defaults
  EXPECT_EQ(Secuenciador::LuzPaso(p, 1), 20.0);
  EXPECT_EQ(Secuenciador::LuzPaso(p, 11), 30.0);
  EXPECT_EQ(Secuenciador::CantoPaso(p, 1), 0.8f);
  // Index 9 adds eight steps: 0.8 + 8·0.05 = 1.2. Exact comparison works because the result is
  // rounded first.
  EXPECT_EQ(Secuenciador::CantoPaso(p, 9), 1.2f);
  EXPECT_EQ(Secuenciador::CantoPaso(p, 15), 1.5f);
  Secuenciador::SweepParameters q;
  q.LuzIni = 20.3f;
  q.PasoLuz = 0.7f;
  EXPECT_EQ(Secuenciador::LuzPaso(q, 4), 22.4);  // 20.3 + 3·0.7 in single precision
}

}  // namespace
