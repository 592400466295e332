#include "sequencer/design/force.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sequencer/tests/hand_tables.h"

namespace {

using Dimensionado::CalcularFuerza;
using hand::Moments;
using hand::Step;

const Moments kZero{};

// One span, three control sections. At midspan G = 6000 and SC+ + Carro+ = 7500, so with
// PSI1 = 0.8 and PSI2 = 0.4 the governing moment is column 3, MD = 12000, and its
// companion, column 4, Mc = 9000; the tendon lies 0.5 m under the centroid.
Step oneSpan(float PSI2 = 0.4f) {
  Step s(1, 3, 0.8f, PSI2, {kZero, {4000, 2000, 0, 5000, -1000, 2500, -500}, kZero});
  s.e(1, 2, -0.5f);
  return s;
}

TEST(CalcularFuerzaUnVano, DuctCriterionGoverns) {
  const Step s = oneSpan();
  const auto r = CalcularFuerza(1, s.tablas, s.envelope(), 0.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.MD, 12000.0f);
  EXPECT_EQ(std::tuple(r.iD, r.jD, r.kD), std::tuple(1, 2, 3));
  EXPECT_NEAR(r.FCT, 2456.17, 0.01);
  // Mr = (12000 - 2456.17·1.08865/0.702)/0.9 = 9101.12; P1 = Mr/(ki - e)/0.855/0.937.
  EXPECT_NEAR(r.P1, 16653.29, 0.005);
  EXPECT_NEAR(r.P2, 17520.87, 0.005);
  EXPECT_EQ(r.Panc, r.P2);
  EXPECT_EQ(r.Vaina, -1);
  EXPECT_EQ(r.PerdidaInst, 0.063f);
  EXPECT_EQ(r.PerdidaDif, 0.145f);
  EXPECT_EQ(r.FCK, 40000.0f);
}

TEST(CalcularFuerzaUnVano, TensionCriterionGoverns) {
  const Step s = oneSpan(0.0f);  // companion = G = 6000: P2 = 6000/9000·17520.87
  const auto r = CalcularFuerza(1, s.tablas, s.envelope(), 0.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_NEAR(r.P2, 11680.58, 0.01);
  EXPECT_NEAR(r.Panc, 16653.29, 0.005);
  EXPECT_EQ(r.Vaina, 0);
}

TEST(CalcularFuerzaUnVano, KeepsThePreviousForceWhenTheRuleDoesNotApply) {
  // Hogging governs (|min| > |max|).
  Step hogging(1, 3, 0.8f, 0.4f, {kZero, {-4000, -2000, 0, 0, -5000, 0, -2500}, kZero});
  hogging.e(1, 2, -0.5f);
  auto r = CalcularFuerza(1, hogging.tablas, hogging.envelope(), 1234.5f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(r.oneSpanRuleApplied);
  EXPECT_EQ(r.Panc, 1234.5f);
  // The tendon is not below the centroid at the governing section.
  Step above = oneSpan();
  above.e(1, 2, 0.0f);
  r = CalcularFuerza(1, above.tablas, above.envelope(), 1234.5f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.Panc, 1234.5f);
  EXPECT_EQ(r.Vaina, 0);
}

TEST(CalcularFuerzaUnVano, StockyDeckNeedsNoPrestress) {
  // MD = 700 is below what the concrete takes in tension (2456.17·1.08865/0.702 = 3809)
  // and the companion combination is hogging: both forces come out negative.
  Step s(1, 3, 0.8f, 0.0f, {kZero, {-100, 0, 0, 1000, 0, 0, 0}, kZero});
  s.e(1, 2, -0.5f);
  const auto r = CalcularFuerza(1, s.tablas, s.envelope(), 5000.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.MD, 700.0f);
  EXPECT_LT(r.P1, 0);
  EXPECT_LT(r.P2, 0);
  EXPECT_EQ(r.Panc, 0.0f);
  EXPECT_EQ(r.Vaina, 0);
}

// Two spans of three control sections each: supports carry G = -15000 (PP -10000),
// midspans 4000. PERDIDAS.TXT gives losses of 10 % and 1/6, so Panc = P/0.75.
Step twoSpans(float supportPP = -10000, float supportCM = -5000, float midPP = 3000,
              float midCM = 1000) {
  const Moments support{supportPP, supportCM, 0, 0, 0, 0, 0};
  const Moments mid{midPP, midCM, 0, 0, 0, 0, 0};
  Step s(2, 3, 0.6f, 0.2f, {kZero, mid, support, support, mid, kZero});
  s.e(1, 2, -0.55f).e(1, 3, 0.35f).e(2, 1, 0.35f).e(2, 2, -0.55f);
  s.losses(20000, 18000, 15000);
  return s;
}

TEST(CalcularFuerzaDosVanos, HoggingSupportGoverns) {
  const Step s = twoSpans();
  const auto r = CalcularFuerza(2, s.tablas, s.envelope(), 0.0f);
  ASSERT_TRUE(r.ok) << r.error;
  // P = -(MD/0.9 + FCT·I/(0.9·vsup))/(vinf + e) = (16666.67 - 5965.90)/1.052.
  EXPECT_NEAR(r.firstEffectiveForce, 10171.83, 0.005);
  EXPECT_EQ(r.passes, 1);  // no hyperstatic moment: the first force stands
  EXPECT_NEAR(r.PerdidaInst, 0.1, 1e-7);
  EXPECT_NEAR(r.PerdidaDif, 1.0 / 6.0, 1e-7);
  EXPECT_NEAR(r.Panc, 13562.45, 0.01);
  EXPECT_EQ(std::tuple(r.iD, r.jD), std::tuple(1, 3));
  EXPECT_EQ(r.Vaina, 0);
}

TEST(CalcularFuerzaDosVanos, SaggingSpanGoverns) {
  const Step s = twoSpans(-3000, -2000, 6000, 3000);  // midspan 9000, support -5000
  const auto r = CalcularFuerza(2, s.tablas, s.envelope(), 0.0f);
  ASSERT_TRUE(r.ok) << r.error;
  // P = (MD/0.9 - FCT·I/(0.9·vinf))/(vsup - e) = (10000 - 4232.22)/1.048.
  EXPECT_NEAR(r.firstEffectiveForce, 5503.61, 0.005);
  EXPECT_NEAR(r.Panc, 7338.15, 0.01);
  EXPECT_EQ(std::tuple(r.iD, r.jD), std::tuple(1, 2));
}

TEST(CalcularFuerzaDosVanos, HyperstaticMomentIsIteratedToItsFixedPoint) {
  // With λ = 0.2 m at the intermediate support the governing moment is -15000 + 0.9·0.2·P,
  // so the force settles where P = (16666.67 - 5965.90)/(1.052 + 0.2) = 8546.94.
  Step s = twoSpans();
  s.hyper(1, 2, 0.1f).hyper(1, 3, 0.2f).hyper(2, 1, 0.2f).hyper(2, 2, 0.1f);
  const auto r = CalcularFuerza(2, s.tablas, s.envelope(), 0.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_GT(r.passes, 2);
  EXPECT_NEAR(r.effectiveForce, 8546.94, 0.05);
  EXPECT_NEAR(r.Panc, 8546.94 / 0.75, 0.1);
  EXPECT_EQ(std::tuple(r.iD, r.jD), std::tuple(1, 3));
}

TEST(CalcularFuerzaDosVanos, IterationThatNeverSettlesIsCapped) {
  // Two sections per span. With λ = 1.36543 the force 10171.83 brings the support
  // moment to about -2500, which the concrete alone takes (no force), and no force
  // brings it back to -15000: the iteration swings between the two for ever.
  const Moments support{-10000, -5000, 0, 0, 0, 0, 0};
  Step s(2, 2, 0.6f, 0.2f, {kZero, support, support, kZero});
  s.e(1, 2, 0.35f).e(2, 1, 0.35f).hyper(1, 2, 1.36543f).hyper(2, 1, 1.36543f);
  s.losses(20000, 18000, 15000);
  const auto r = CalcularFuerza(2, s.tablas, s.envelope(), 321.0f);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.passes, Dimensionado::kMaxPasadas);
  EXPECT_NE(r.error.find("no converge"), std::string::npos) << r.error;
  EXPECT_EQ(r.Panc, 321.0f);
}

TEST(CalcularFuerzaTresVanos, EverySpanIsScanned) {
  // The largest moment is at midspan of the third span; a scan of span 1 alone would
  // design for its 4000.
  const Moments support{-3000, -2000, 0, 0, 0, 0, 0};
  const Moments mid{3000, 1000, 0, 0, 0, 0, 0};
  const Moments big{6000, 3000, 0, 0, 0, 0, 0};
  Step s(3, 3, 0.6f, 0.2f, {kZero, mid, support, support, mid, support, support, big, kZero});
  s.e(3, 2, -0.55f).losses(20000, 18000, 15000);
  const auto r = CalcularFuerza(3, s.tablas, s.envelope(), 0.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_NEAR(r.effectiveForce, 5503.61, 0.005);
  EXPECT_EQ(std::tuple(r.iD, r.jD), std::tuple(3, 2));
  EXPECT_NEAR(r.Panc, 7338.15, 0.01);

  // Each section takes its own hyperstatic moment: a constant 0.2 m over the middle span.
  Step h = s;
  for (int j = 1; j <= 3; ++j) h.hyper(2, j, 0.2f);
  h.hyper(1, 3, 0.2f).hyper(3, 1, 0.2f).hyper(1, 2, 0.1f).hyper(3, 2, 0.1f);
  const auto rh = CalcularFuerza(3, h.tablas, h.envelope(), 0.0f);
  ASSERT_TRUE(rh.ok) << rh.error;
  // Midspan of span 3: 9000 + 0.9·0.1·P; P = (10000 - 4232.22 + 0.1·P)/1.048 gives
  // P = 5767.78/0.948 = 6084.16.
  EXPECT_NEAR(rh.effectiveForce, 6084.16, 0.05);
}

TEST(CalcularFuerzaDosVanos, StockyDeckNeedsNoPrestress) {
  // Support moment -3000 is within what the concrete takes at the top fibre
  // (2456.17·1.08865/0.498 = 5369), midspans 1000 within the bottom's 3809.
  const Step s = twoSpans(-2000, -1000, 600, 400);
  const auto r = CalcularFuerza(2, s.tablas, s.envelope(), 999.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.firstEffectiveForce, 0.0f);
  EXPECT_EQ(r.Panc, 0.0f);
}

TEST(LeerPerdidas, ARatioOutsideZeroToOneIsNoLossRatio) {
  using Dimensionado::LossRow;
  struct Case {
    const char* what;
    LossRow row;
    float inst, dif;  // the ratios after the call, from 0.05 and 0.15
  };
  const Case cases[] = {
      {"ordinary row", {1, 51, 17.3f, 20000, 18000, 15000}, 0.1f, static_cast<float>(3000.0 / 18000)},
      {"no loss at all", {1, 51, 17.3f, 20000, 20000, 20000}, 0.0f, 0.0f},
      // A tiny force that ends below zero: PerdidaDif = 11.57, PerdidaInst = 0.13.
      {"force below zero after losses", {1, 51, 17.30f, 5, 4.35f, -45.96f}, 0.05f, 0.15f},
      {"the whole force lost", {1, 51, 17.3f, 20000, 18000, 0}, 0.05f, 0.15f},
      {"force grows after losses", {1, 51, 17.3f, 20000, 18000, 19000}, 0.05f, 0.15f},
      {"more force than anchored", {1, 51, 17.3f, 20000, 21000, 19000}, 0.05f, 0.15f},
      {"PANC = 0", {1, 51, 17.3f, 0, 18000, 15000}, 0.05f, 0.15f},
      {"another section's row", {1, 50, 17.0f, 20000, 18000, 15000}, 0.05f, 0.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float inst = 0.05f, dif = 0.15f;
    std::string error;
    EXPECT_TRUE(Dimensionado::LeerPerdidas({c.row}, 1, 51, inst, dif, error)) << error;
    EXPECT_EQ(inst, c.inst);
    EXPECT_EQ(dif, c.dif);
  }
}

TEST(CalcularFuerza, AnchorageIsTheEffectiveForceWithItsLossesBackAndNeverBelowZero) {
  std::string error;
  float Panc = -1;
  ASSERT_TRUE(Dimensionado::anchorageFromEffective(7500.0f, 0.1f, 0.2f, Panc, error));
  EXPECT_NEAR(Panc, 7500.0 / 0.72, 1e-3);
  // Ratios that are no ratios leave a negative product: the force is 0, not -147.37.
  ASSERT_TRUE(Dimensionado::anchorageFromEffective(1600.0f, 0.13f, 11.57f, Panc, error));
  EXPECT_EQ(Panc, 0.0f);
  EXPECT_FALSE(Dimensionado::anchorageFromEffective(1600.0f, 0.1f, 1.0f, Panc, error));
  EXPECT_FALSE(error.empty());
}

TEST(CalcularFuerzaDosVanos, RowsWithoutLossRatiosLeaveTheStartRatios) {
  Step s = twoSpans();
  s.losses(5, 4.35f, -45.96f);  // every row of PERDIDAS.TXT as in a deck with a tiny force
  const auto r = CalcularFuerza(2, s.tablas, s.envelope(), 0.0f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.PerdidaInst, Dimensionado::kPerdidaInstInicial);
  EXPECT_EQ(r.PerdidaDif, Dimensionado::kPerdidaDifInicial);
  EXPECT_NEAR(r.firstEffectiveForce, 10171.83, 0.005);
  EXPECT_NEAR(r.Panc, 10171.83 / ((1 - 0.145) * (1 - 0.063)), 0.01);
}

TEST(CalcularFuerza, ZeroDenominatorsAreReportedNotComputed) {
  struct Case {
    const char* what;
    int numVanos;
    Step step;
  };
  Step ductAtCentroid = oneSpan();
  ductAtCentroid.section(1, 2, {8.5131f, 1.08865f, 0.498f, 0.1f});
  // Levels that single and double precision hold alike, so that the difference is 0.
  Step tendonAtSoffit = twoSpans();  // hogging: vinf + e = 0
  tendonAtSoffit.section(1, 3, {8.5131, 1.08865, 0.498, 0.75}).e(1, 3, -0.75f);
  Step tendonAtTop = twoSpans(-3000, -2000, 6000, 3000);  // sagging: vsup - e = 0
  tendonAtTop.section(1, 2, {8.5131, 1.08865, 0.5, 0.702}).e(1, 2, 0.5f);
  Step noInitialForce = twoSpans();
  noInitialForce.losses(20000, 0, 0);
  Step oneSection(2, 1, 0.6f, 0.2f, {{-10000, -5000, 0, 0, 0, 0, 0}, {-10000, -5000, 0, 0, 0, 0, 0}});
  oneSection.e(1, 1, 0.35f).e(2, 1, 0.35f);
  Step noArea = oneSpan();
  noArea.section(1, 2, {0.0f, 1.08865f, 0.498f, 0.702f});
  Step noGeometryRow = oneSpan();
  noGeometryRow.tablas.geom.pop_back();
  noGeometryRow.tablas.geom.pop_back();

  const Case cases[] = {
      {"vinf = 0.1", 1, ductAtCentroid},   {"vinf + e = 0", 2, tendonAtSoffit},
      {"vsup - e = 0", 2, tendonAtTop},    {"PINI = 0", 2, noInitialForce},
      {"ns = 1 on two spans", 2, oneSection}, {"A = 0", 1, noArea},
      {"no GEOM.TXT row", 1, noGeometryRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = CalcularFuerza(c.numVanos, c.step.tablas, c.step.envelope(), 77.0f);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.Panc, 77.0f);
  }
}

}  // namespace
