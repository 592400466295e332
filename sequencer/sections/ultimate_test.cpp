#include "sequencer/sections/ultimate.h"

#include <gtest/gtest.h>

#include "sequencer/tests/hand_tables.h"

namespace {

using Secciones::ComprobarELU;
using Secciones::MomentoUltimo;

const Dimensionado::SectionValues kSection = hand::defaultSection();
const float kFcd = Secciones::designConcreteStrength(40000.0f);
// Strands 0.5 m under the centroid: d_p = vsup - e, as the check computes it.
const double kDp = static_cast<double>(0.498f) - static_cast<double>(-0.5f);

TEST(MomentoUltimo, StressBlockInEachLayerOfTheSection) {
  struct Case {
    int nStrands, nBars;
    double y, Mu;
  } cases[] = {
      {103, 0, 0.0772, 20138.59},   // top slab
      {300, 10, 0.2346, 56020.63},  // under the cantilevers' soffits
      {800, 35, 1.0128, 84857.51},  // web
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nStrands);
    const auto r = MomentoUltimo(kDp, 12.0f, 0.2f, 3.0f, Secciones::kFyd, Secciones::kFpyd, kFcd,
                                 c.nBars, c.nStrands, kSection);
    EXPECT_TRUE(r.SeccionValida);
    EXPECT_NEAR(r.y, c.y, 5e-5);
    EXPECT_NEAR(r.Mu, c.Mu, 0.005);
  }
  EXPECT_NEAR(kFcd, 26.67, 0.005);
}

TEST(MomentoUltimo, CompressionBlockLargerThanTheSection) {
  // 5121 strands need 49.3 m2 of compressed concrete; the section has 8.5131.
  const auto r = MomentoUltimo(kDp, 12.0f, 0.2f, 3.0f, Secciones::kFyd, Secciones::kFpyd, kFcd, 0,
                               5121, kSection);
  EXPECT_FALSE(r.SeccionValida);
  EXPECT_EQ(r.Mu, 0.0);
}

TEST(ReinforcementCounts, StrandsForTheForceAndBarsAcrossTheSoffit) {
  EXPECT_EQ(Secciones::strandsFor(20000.0f), 103);  // Ap = 0.0143369 m2
  EXPECT_EQ(Secciones::strandsFor(0.0f), 0);
  EXPECT_EQ(Secciones::barsThatFit(5.207277), 35);
  EXPECT_EQ(Secciones::barsThatFit(0.55), 4);
}

// A one-span step whose largest ultimate design moment is `maxMoment` at midspan
// (1.5·SC+), with the tendon 0.5 m under the centroid everywhere.
struct UltimateStep {
  Dimensionado::Table3 momentos{1, 3, 7};
  Dimensionado::Table3 trazado{1, 3, 1};
  explicit UltimateStep(float maxMoment) {
    momentos(1, 2, 4) = maxMoment / 1.5f;
    for (int j = 1; j <= 3; ++j) trazado(1, j, 1) = -0.5f;
  }
  Secciones::UltimateCheck check(float Panc, double bb = 5.207277) const {
    return ComprobarELU(12.0f, 0.2f, 3.0f, bb, Panc, 40000.0f, kSection, momentos, trazado);
  }
};

TEST(ComprobarELU, AddsBarsUntilTheStrengthSuffices) {
  // 103 strands give 20138.59; each bar adds about 225 kN·m: 4 bars give 21042.45.
  const auto r = UltimateStep(21000.0f).check(20000.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.MAXMOM, 21000.0f);
  EXPECT_EQ(std::tuple(r.iMax, r.jMax), std::tuple(1, 2));
  EXPECT_EQ(r.nStrands, 103);
  EXPECT_EQ(r.nBarsMax, 35);
  EXPECT_EQ(r.nBars, 4);
  EXPECT_NEAR(r.Mu, 21042.45, 0.01);
  EXPECT_EQ(r.FalloELU, 0);
  EXPECT_TRUE(r.ductilityTested);
}

TEST(ComprobarELU, NoSaggingMomentNeedsNoBars) {
  const auto r = UltimateStep(0.0f).check(20000.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.nBars, 0);
  EXPECT_NEAR(r.Mu, 20138.59, 0.01);
  EXPECT_EQ(r.FalloELU, 0);
}

TEST(ComprobarELU, BarsAloneWithoutPrestress) {
  // Each bar alone gives about 242 kN·m: 8 bars 1936.79, 9 bars 2178.14.
  const auto r = UltimateStep(2000.0f).check(0.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.nStrands, 0);
  EXPECT_EQ(r.nBars, 9);
  EXPECT_NEAR(r.Mu, 2178.14, 0.01);
  EXPECT_EQ(r.FalloELU, 0);
}

TEST(ComprobarELU, NotEnoughRoomForBars) {
  // bb = 0.55 takes 4 bars; the last trial is made with 3 and the count reported is 4.
  const auto r = UltimateStep(1.0e6f).check(20000.0f, 0.55);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.nBars, 4);
  EXPECT_NEAR(r.Mu, 20816.74, 0.01);
  EXPECT_EQ(r.FalloELU, -1);
  EXPECT_FALSE(r.ductilityTested);
}

TEST(ComprobarELU, DuctilityFailsOnlyWhenNeitherSteelYields) {
  // 799 strands: the block reaches 0.95 m, below both steels: neither yields.
  auto r = UltimateStep(1000.0f).check(156000.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.nStrands, 799);
  EXPECT_LT(r.epsS, Secciones::kFyd / 200000);
  EXPECT_LT(r.epsP, Secciones::kFpyd / 200000);
  EXPECT_EQ(r.FalloELU, -1);
  // 446 strands: the strands stay below their yield strain (0.00360 < 0.00728), the
  // bars' level yields (0.00459 > 0.00217): ductile enough.
  r = UltimateStep(1000.0f).check(87000.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.nStrands, 446);
  EXPECT_NEAR(r.epsP, 0.0036021, 1e-6);
  EXPECT_NEAR(r.epsS, 0.0045948, 1e-6);
  EXPECT_EQ(r.FalloELU, 0);
}

TEST(ComprobarELU, CompressionBlockTooLargeFails) {
  const auto r = UltimateStep(1000.0f).check(1.0e6f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.nBars, 0);
  EXPECT_EQ(r.Mu, 0.0f);
  EXPECT_EQ(r.FalloELU, -1);
}

TEST(ComprobarELU, NoSteelAtAllIsReported) {
  const auto r = UltimateStep(-500.0f).check(0.0f);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("armadura"), std::string::npos) << r.error;
}

TEST(CombinarELU, PermanentAndLiveLoadFactors) {
  Dimensionado::Table3 m(1, 1, 7);
  const float v[7] = {100, 60, 30, 80, -40, 20, -10};
  for (int k = 1; k <= 7; ++k) m(1, 1, k) = v[k - 1];
  const auto u = Secciones::CombinarELU(m);
  EXPECT_FLOAT_EQ(u(1, 1, 1), 216.0f);        // 1.35·160
  EXPECT_FLOAT_EQ(u(1, 1, 2), 216.0f + 150);  // + 1.5·(80 + 20)
  EXPECT_FLOAT_EQ(u(1, 1, 3), 216.0f - 75);   // + 1.5·(-40 - 10)
}

}  // namespace
