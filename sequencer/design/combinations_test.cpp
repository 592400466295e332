/*
 * Checks the combinations and the envelope against small hand-worked tables. The two combination
 * cases fill a single section and differ just in the sign of the thermal moment, so columns 1 to 6
 * agree and 7 to 14 change. The envelope cases repeat values across positions to fix which
 * position is reported.
 */
#include "sequencer/design/combinations.h"

#include <gtest/gtest.h>

#include <tuple>

#include "sequencer/design/envelope.h"

namespace {

using Dimensionado::Table3;

// Arguments follow the column order 1 to 7 that the calculation reads: both SC moments come before
// both carro moments.
Table3 oneSection(float PP, float CM, float T, float SCmas, float SCmenos, float carroMas,
                  float carroMenos) {
  Table3 m(1, 1, 7);
  const float v[7] = {PP, CM, T, SCmas, SCmenos, carroMas, carroMenos};
  for (int k = 1; k <= 7; ++k) m(1, 1, k) = v[k - 1];
  return m;
}

TEST(CalcularCombinaciones, ServiceCombinationsWithASaggingThermalMoment) {
  // G = 300; live +: 100 + 50, live -: -40 - 20; T = 10; PSI1 = 0.5, PSI2 = 0.25.
  const Table3 c = Dimensionado::CalcularCombinaciones(oneSection(200, 100, 10, 100, -40, 50, -20), 0.5f, 0.25f);
  // Column 3 is 300 + 0.5 * 150 = 375, and column 9 adds 0.25 * 10 to give 377.5.
  const float expected[14] = {200, 300, 375, 337.5, 270, 285, 305, 302.5,
                              // 9..11 add the thermal moment to the sagging ones
                              377.5, 342.5, 340,
                              // 12..14 leave the hogging ones alone
                              270, 285, 285};
  for (int k = 1; k <= 14; ++k) EXPECT_FLOAT_EQ(c(1, 1, k), expected[k - 1]) << "column " << k;
}

TEST(CalcularCombinaciones, HoggingThermalMomentJoinsTheHoggingCombinations) {
  const Table3 c = Dimensionado::CalcularCombinaciones(oneSection(200, 100, -10, 100, -40, 50, -20), 0.5f, 0.25f);
  // With T = -10, column 12 is 270 - 2.5 = 267.5 and column 13 is 285 - 5 = 280.
  const float expected[14] = {200, 300, 375, 337.5, 270, 285, 295, 297.5,
                              375, 337.5, 337.5,  // repeat columns 3, 4 and 4
                              267.5, 280, 282.5};
  for (int k = 1; k <= 14; ++k) EXPECT_FLOAT_EQ(c(1, 1, k), expected[k - 1]) << "column " << k;
}

TEST(CalcularEnvolvente, ExtremesWithPositionsAndTiesKeepTheFirst) {
  Table3 t(2, 2, 3);
  // Both 5 and -7 occur twice, in different spans or sections, so the expected positions depend on
  // the scan order.
  const float v[2][2][3] = {{{1, 5, -2}, {0, 0, 0}}, {{5, -7, 3}, {-7, 2, 2}}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j)
      for (int k = 1; k <= 3; ++k) t(i, j, k) = v[i - 1][j - 1][k - 1];
  const auto e = Dimensionado::CalcularEnvolvente(t);
  EXPECT_EQ(e.max, 5);
  EXPECT_EQ(std::tuple(e.iMax, e.jMax, e.kMax), std::tuple(1, 1, 2));  // the later 5 ties
  EXPECT_EQ(e.min, -7);
  // The -7 at (2, 2, 1) comes later and does not replace this one.
  EXPECT_EQ(std::tuple(e.iMin, e.jMin, e.kMin), std::tuple(2, 1, 2));
  EXPECT_EQ(e.Envolvente(1, 1, 1), 5);
  EXPECT_EQ(e.Envolvente(1, 1, 2), -2);
  EXPECT_EQ(e.Envolvente(2, 2, 1), 2);
  EXPECT_EQ(e.Envolvente(2, 2, 2), -7);
}

TEST(CalcularEnvolvente, AllEqualValuesKeepTheFirstPosition) {
  Table3 t(2, 3, 14);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j)
      for (int k = 1; k <= 14; ++k) t(i, j, k) = 4.5f;
  const auto e = Dimensionado::CalcularEnvolvente(t);
  EXPECT_EQ(std::tuple(e.iMax, e.jMax, e.kMax), std::tuple(1, 1, 1));
  EXPECT_EQ(std::tuple(e.iMin, e.jMin, e.kMin), std::tuple(1, 1, 1));
}

}  // namespace
