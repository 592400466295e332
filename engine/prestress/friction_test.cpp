// Friction along the tendons: the force ratio against exp(-(μ·α + k·x)) with the
// angular deviation α of the analytic parabolas, the ends from which the tendon is
// pulled, and the report rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/testing/tendon_test_deck.h"
#include "engine/prestress/tendons.h"

namespace kavor {
namespace {

using tendontest::lines;
using tendontest::slabDeck;

// Two 20 m spans, 11 sections every 2 m, so that the inflection points (2 m from the
// ends) and the low points (mid-span) lie on control sections. In each span the slope
// runs 0 → -0.1 → 0 → +0.1 → 0: α grows by 0.1 per arc, 0.4 per span.
const char* kTwoSpanLayout =
    "0.0 -0.15 2.0 -0.65 10.0 18.0 -0.15 20.0\n0.0 -0.15 2.0 -0.65 10.0 18.0 -0.15 20.0\n";

void layOutWithFriction(RunFixture& f, float mu, float k) {
  slabDeck(f.st(), 2, 20.0f, 11, 0.8f);
  f.st().MU = mu;
  f.st().KROZ = k;
  readAndLayOutTendons(f.run);
  computeFriction(f.run);
}

std::string block(int itesado) {
  return "1\n1 1 2 " + std::to_string(itesado) + "\n" + kTwoSpanLayout;
}

TEST(Friction, NoFrictionLeavesTheWholeForceEverywhere) {
  for (int itesado : {1, 2, 3}) {
    SCOPED_TRACE("ITESADO " + std::to_string(itesado));
    RunFixture f(block(itesado));
    layOutWithFriction(f, 0.0f, 0.0f);
    for (int j = 1; j <= 2; ++j)
      for (int s = 1; s <= 11; ++s) EXPECT_EQ(f.st().FPRET(j, s, 1), 1.0f) << j << "," << s;
  }
}

TEST(Friction, PulledAtTheOriginKeepsTheExponentialOfTheAnalyticDeviation) {
  const double mu = 0.2, k = 0.002;
  RunFixture f(block(1));
  layOutWithFriction(f, static_cast<float>(mu), static_cast<float>(k));
  struct Point {
    int j, s;
    double alpha, x;
  };
  const Point points[] = {
      {1, 1, 0.0, 0.0},   {1, 2, 0.1, 2.0},  {1, 4, 0.15, 6.0},  // mid-arc: 0.1 + 0.05
      {1, 6, 0.2, 10.0},  {1, 11, 0.4, 20.0},
      {2, 1, 0.4, 20.0},  // the kink over the support adds no deviation
      {2, 6, 0.6, 30.0},  {2, 11, 0.8, 40.0}};
  const TendonPath path = tendonPath(f.st(), 1);
  for (const Point& p : points) {
    SCOPED_TRACE("span " + std::to_string(p.j) + " section " + std::to_string(p.s));
    EXPECT_NEAR(path.ALFAC(p.j, p.s), p.alpha, 1e-6);
    EXPECT_NEAR(path.XACUM(p.j, p.s), p.x, 1e-5);
    EXPECT_NEAR(f.st().FPRET(p.j, p.s, 1), std::exp(-(mu * p.alpha + k * p.x)), 1e-6);
  }
}

TEST(Friction, TheLiveEndKeepsTheWholeForce) {
  const double mu = 0.2, k = 0.002;
  const double lossWhole = std::exp(-(mu * 0.8 + k * 40.0));
  {
    RunFixture f(block(2));
    layOutWithFriction(f, static_cast<float>(mu), static_cast<float>(k));
    EXPECT_EQ(f.st().FPRET(2, 11, 1), 1.0f);
    EXPECT_NEAR(f.st().FPRET(1, 1, 1), lossWhole, 1e-6);
  }
  {
    // Pulled from both ends: symmetric, the whole force at both anchorages and the
    // least over the middle support, where both ends have lost the same.
    RunFixture f(block(3));
    layOutWithFriction(f, static_cast<float>(mu), static_cast<float>(k));
    const Store& st = f.st();
    EXPECT_EQ(st.FPRET(1, 1, 1), 1.0f);
    EXPECT_EQ(st.FPRET(2, 11, 1), 1.0f);
    const double half = std::exp(-(mu * 0.4 + k * 20.0));
    EXPECT_NEAR(st.FPRET(1, 11, 1), half, 1e-6);
    for (int s = 1; s <= 11; ++s) {
      EXPECT_NEAR(st.FPRET(1, s, 1), st.FPRET(2, 12 - s, 1), 1e-6) << s;
      EXPECT_GE(st.FPRET(1, s, 1), st.FPRET(1, 11, 1)) << s;
    }
  }
}

TEST(Friction, ReportRowsCarryEveryFifthSectionAndZeroWhereTheTendonIsNot) {
  // 21 sections every metre; the tendon starts at 4 m (ISECINI 5) and is straight.
  RunFixture f("1\n4 1 1 1\n4.0 -0.6 4.0 -0.6 12.0 20.0 -0.6 20.0\n");
  slabDeck(f.st(), 1, 20.0f, 21, 0.8f);
  f.st().MU = 0.2f;
  f.st().KROZ = 0.01f;
  readAndLayOutTendons(f.run);
  const std::size_t echoed = f.res.text().size();
  computeFriction(f.run);
  const auto out = lines(f.res.text().substr(echoed));
  ASSERT_EQ(out.size(), 20u);
  EXPECT_EQ(out[2], "FUERZA DE PRETENSADO");
  EXPECT_EQ(out[4], "COEFICIENTE DE ROZAMIENTO EN CURVA (MU)=  0.2000");
  EXPECT_EQ(out[5], "COEFICIENTE DE ROZAMIENTO PARASITO  (K)=  0.0100");
  EXPECT_EQ(out[8], "GRUPO DE TENDONES NUMERO  4");
  EXPECT_EQ(out[10], "VANO  1");
  // The section at 5 m lies 1 m along the tendon (XACUM = x - XINIC): exp(-0.01).
  // Five values: each row ends after its last one.
  EXPECT_EQ(out[15], "ABSCISA   0.000   5.000  10.000  15.000  20.000");
  EXPECT_EQ(out[16], "EXCENTR.  0.000  -0.200  -0.200  -0.200  -0.200");
  EXPECT_EQ(out[17], "D.FONDO   0.000   0.200   0.200   0.200   0.200");
  EXPECT_EQ(out[18], "F.PRET.   0.000   0.990   0.942   0.896   0.852");
}

TEST(Friction, ShortRowsEndAfterTheirLastValueAndFullRowsKeepTheirBlanks) {
  // A straight tendon at mid-depth over a 10 m span without friction: every row of
  // values is a row of known numbers, (N+4)/5 of them.
  struct Case {
    int sections;
    std::string abscissa;
  };
  const Case cases[] = {
      {3, "ABSCISA   0.000"},
      {11, "ABSCISA   0.000   5.000  10.000"},
      {21, "ABSCISA   0.000   2.500   5.000   7.500  10.000"},
      {51, "ABSCISA   0.000   1.000   2.000   3.000   4.000   5.000   6.000   7.000   8.000   9.000  10.000  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sections) + " sections");
    RunFixture f("1\n1 1 1 1\n0.0 -0.4 0.0 -0.4 5.0 10.0 -0.4 10.0\n");
    slabDeck(f.st(), 1, 10.0f, c.sections, 0.8f);
    readAndLayOutTendons(f.run);
    const std::size_t echoed = f.res.text().size();
    computeFriction(f.run);
    const auto out = lines(f.res.text().substr(echoed));
    ASSERT_EQ(out.size(), 20u);
    const int n = (c.sections + 4) / 5;
    auto row = [&](const char* name, const char* field) {
      std::string text = name;
      text += ' ';
      for (int k = 0; k < n; ++k) text += std::string(k == 0 ? "" : "  ") + field;
      if (n == 11) text += "  ";
      return text;
    };
    EXPECT_EQ(out[15], c.abscissa);
    EXPECT_EQ(out[16], row("EXCENTR.", " 0.000"));
    EXPECT_EQ(out[17], row("D.FONDO ", " 0.400"));
    EXPECT_EQ(out[18], row("F.PRET. ", " 1.000"));
    EXPECT_EQ(out[19], "");
  }
}

}  // namespace
}  // namespace kavor
