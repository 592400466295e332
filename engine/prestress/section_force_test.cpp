// The required force of one section worked by hand from its fibre stresses, and the
// tendon count of a designed force.
#include "engine/prestress/section_force.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace kavor {
namespace {

// A section of A = 8 m2, I = 0.5 m4 (r² = 0.0625), fibres at ±0.4 m, tendon 0.25 m
// below the centroid with a unit hyperstatic moment of +0.05 (lever e + mh = -0.2),
// 90 % of the anchorage force left after friction, a sagging moment of 500 T·m,
// FCT 300 T/m2, EMOD 3.5E6 (n = 2E7/3.5E6), creep 2, shrinkage -0.00025,
// relaxation 0.05, FTESADO 0.75, FPMAX 190000.
void handSection(Store& st, int h, float M) {
  st.EXCEN(1, 1, 1) = -0.25f;
  st.MHU0(1, 1, 1) = 0.05f;
  st.ASC(1, 1) = 8.0f;
  st.ISC(1, 1) = 0.5f;
  st.RGSC(1, 1) = 0.25f;
  st.VSUPSC(1, 1) = 0.4f;
  st.VINFSC(1, 1) = -0.4f;
  st.FPRET(1, 1, 1) = 0.9f;
  st.MCOMB(1, 1, h) = M;
  st.GPFAV = 0.9f;
  st.GPDESF = 1.1f;
  st.EP = 2.0e7f;
  st.EMOD = 3.5e6f;
  st.FLUENC = 2.0f;
  st.RETRAC = -0.00025f;
  st.RELAJ = 0.05f;
  st.FTESADO = 0.75f;
  st.FPMAX = 190000.0f;
}

TEST(SectionForce, RequiredForceOfOneSectionWorkedByHand) {
  auto st = std::make_unique<Store>();
  handSection(*st, 1, 500.0f);
  const SectionForce r = requiredForceAt(*st, 1, 1, 1, 300.0f);
  // The prestress compresses the bottom fibre ((e+mh)·vi > 0), so γ = GPFAV = 0.9.
  // Bottom fibre: -P/8 - (-0.2)·P·(-0.4)/0.5 + 500·0.4/0.5 = 400 - 0.285·P = 300 gives
  // P = 350.877, times γ: 315.789. Top fibre: -P/8 + 0.2·P·0.4/0.5 - 400 = 0.035·P - 400
  // reaches 300 only at P = 20000, times γ: 18000.
  EXPECT_NEAR(r.PMINIMA, 315.789474f, 2e-3f);
  EXPECT_NEAR(r.Pmax, 18000.0f, 0.1f);
  // Concrete at the tendon: +250 from the moment, -78.947 from the force; steel stress
  // change (171.053)·2·5.7143 - 5000 = -3045.113; Ap = 315.789/(128250 - 3045.113) =
  // 0.00252218; PINST = (315.789 + 0.00252218·3045.113)/0.95 = 340.4945;
  // PANCL = PINST/0.9 = 378.3273; time-dependent losses 315.789 - 340.4945 = -24.7051.
  EXPECT_NEAR(r.PINST, 340.494528f, 3e-3f);
  EXPECT_NEAR(r.PANCL, 378.327253f, 3e-3f);
  EXPECT_NEAR(r.PERDDIF, -24.705054f, 3e-3f);

  // At PMINIMA/γ the bottom fibre stands exactly at the limit.
  const float P = r.PMINIMA / 0.9f;
  const float bottom = -P / 8.0f - (-0.2f) * P * (-0.4f) / 0.5f - 500.0f * (-0.4f) / 0.5f;
  EXPECT_NEAR(bottom, 300.0f, 1e-3f);
}

TEST(SectionForce, LaterHypothesesTakeTheCreepMomentOfHypothesisTwo) {
  // Hypothesis 3 checks its own moment but the creep works under the permanent
  // moment of hypothesis 2: with both at 500 and hypothesis 1 at 0 the result is the
  // hand value above.
  auto st = std::make_unique<Store>();
  handSection(*st, 3, 500.0f);
  st->MCOMB(1, 1, 2) = 500.0f;
  const SectionForce r = requiredForceAt(*st, 1, 1, 3, 300.0f);
  EXPECT_NEAR(r.PANCL, 378.327253f, 3e-3f);
}

TEST(SectionForce, NoTensionAllowedAndAnUnfavourablePrestress) {
  // With the lever above the centroid ((e+mh)·vi < 0) the factor is GPDESF = 1.1.
  // Under a hogging moment of -300 the top fibre is at +240; with no tension allowed
  // -P/8 - 0.2·P·0.4/0.5 + 240 = 0 gives P = 240/0.285, times 1.1.
  auto st = std::make_unique<Store>();
  handSection(*st, 1, -300.0f);
  st->EXCEN(1, 1, 1) = 0.15f;
  const SectionForce r = requiredForceAt(*st, 1, 1, 1, 0.0f);
  EXPECT_NEAR(r.PMINIMA, 1.1f * 240.0f / 0.285f, 2e-3f);
}

TEST(SectionForce, TendonCountGivesOneMoreThanTheWholeQuotient) {
  struct Case {
    float force, oneTendon;
    bool ok;
    int count;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {60.0f, 20.0f, true, 4},   // an exact multiple still gets one more tendon
      {59.9f, 20.0f, true, 3},  {60.1f, 20.0f, true, 4},
      {0.0f, 20.0f, true, 1},    // no force: one tendon
      {100.0f, 0.0f, false, 0},  // no tendon force
      {inf, 20.0f, false, 0},    {1.0e30f, 20.0f, false, 0},
      {0.0f, 0.0f, false, 0},
  };
  for (const Case& c : cases) {
    int count = -7;
    EXPECT_EQ(tendonCount(c.force, c.oneTendon, count), c.ok) << c.force << " / " << c.oneTendon;
    if (c.ok) {
      EXPECT_EQ(count, c.count) << c.force << " / " << c.oneTendon;
    }
  }
}

}  // namespace
}  // namespace kavor
