// Hyperstatic effects per unit anchorage force against the three-moment equation, the
// decoupling of a support next to a span still being cast, and the deferred mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/analysis/continuity.h"
#include "engine/testing/run_fixture.h"
#include "engine/prestress/required_force.h"
#include "engine/testing/tendon_test_deck.h"
#include "engine/prestress/tendons.h"

namespace kavor {
namespace {

using tendontest::slabDeck;

// Equal 20 m spans of the 0.8 m slab (V.SUP 0.4), 21 sections, in the final situation
// of a one-stage deck, the flexibility matrix built and factorised; the tendon block
// laid out with no friction.
void prepare(RunFixture& f, int spans, int stage = 2) {
  Store& st = f.st();
  slabDeck(st, spans, 20.0f, 21, 0.8f);
  st.IETAPA = stage;
  buildFlexibility(st, stage);
  bandSolve(st, f.res, spans - 1, 1);
  readAndLayOutTendons(f.run);
  computeFriction(f.run);
}

std::string parabolaPerSpan(const std::string& end, const std::string& low, int spans) {
  std::string text = "1\n1 1 " + std::to_string(spans) + " 1\n";
  for (int j = 1; j <= spans; ++j) text += "0.0 " + end + " 0.0 " + low + " 10.0 20.0 " + end + " 20.0\n";
  return text;
}

TEST(UnitHyperstatic, TwoSpansWithASymmetricParabolaFollowTheThreeMomentEquation) {
  // Over each span e(ξ) = c0 + Δ·4ξ(1-ξ), with c0 the eccentricity at the supports and
  // Δ the sag. Rotation compatibility at the middle support with M0 = e(x) gives the
  // secondary moment there Mb = -3∫e(ξ)ξ dξ = -1.5·c0 - Δ; a straight tendon (Δ = 0)
  // gives -1.5·e, sagging below the centroid.
  struct Case {
    const char* end;  // tendon level at the supports, from the top fibre
    const char* low;  // at mid-span
    float c0, sag;
  };
  const Case cases[] = {
      {"-0.2", "-0.68", 0.2f, -0.48f},  // above the centroid over the supports
      {"-0.4", "-0.7", 0.0f, -0.3f},    // anchored at the centroid
      {"-0.6", "-0.6", -0.2f, 0.0f},    // straight, 0.2 m below the centroid
      {"-0.25", "-0.25", 0.15f, 0.0f},  // straight, above the centroid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("levels ") + c.end + " / " + c.low);
    RunFixture f(parabolaPerSpan(c.end, c.low, 2));
    prepare(f, 2);
    unitHyperstatic(f.run, HyperstaticMode::Initial);
    const Store& st = f.st();
    const float Mb = -1.5f * c.c0 - c.sag;
    const float L = 20.0f;
    EXPECT_NEAR(st.MHU0(1, 21, 1), Mb, 2e-5f);
    EXPECT_NEAR(st.MHU0(2, 1, 1), Mb, 2e-5f);
    if (c.sag == 0.0f) {
      EXPECT_NEAR(std::fabs(st.MHU0(1, 21, 1)), 1.5f * std::fabs(c.c0), 2e-5f);
      EXPECT_EQ(st.MHU0(1, 21, 1) > 0.0f, c.c0 < 0.0f) << "sagging for a tendon below the centroid";
    }
    // Linear between the supports, zero at the end supports.
    EXPECT_NEAR(st.MHU0(1, 1, 1), 0.0f, 1e-6f);
    EXPECT_NEAR(st.MHU0(1, 11, 1), Mb / 2.0f, 2e-5f);
    EXPECT_NEAR(st.MHU0(2, 16, 1), Mb / 4.0f, 2e-5f);
    EXPECT_NEAR(st.MHU0(2, 21, 1), 0.0f, 1e-6f);
    // V = dM/dx; the reactions are a self-equilibrated set.
    EXPECT_NEAR(st.VHU0(1, 1), Mb / L, 1e-6f);
    EXPECT_NEAR(st.VHU0(2, 1), -Mb / L, 1e-6f);
    EXPECT_NEAR(st.RHU0(1, 1), Mb / L, 1e-6f);
    EXPECT_NEAR(st.RHU0(2, 1), -2.0f * Mb / L, 2e-6f);
    EXPECT_NEAR(st.RHU0(3, 1), Mb / L, 1e-6f);
    EXPECT_EQ(st.MHUD(1, 21, 1), 0.0f);
  }
}

TEST(UnitHyperstatic, ASupportNextToASpanStillBeingCastCarriesNoMoment) {
  // Three spans, stage 1 of 2, span 3 completed in stage 2: support 3 carries nothing
  // and support 2 takes the two-span value -1.5·e of the straight tendon.
  RunFixture f(parabolaPerSpan("-0.6", "-0.6", 3));
  Store& st = f.st();
  slabDeck(st, 3, 20.0f, 21, 0.8f);
  st.NETAPAS = 2;
  st.ETVANO(3) = 2;
  for (int s = 1; s <= 21; ++s) st.ETSEC(3, s) = 2;
  st.IETAPA = 1;
  buildFlexibility(st, 1);
  bandSolve(st, f.res, 2, 1);
  readAndLayOutTendons(f.run);
  computeFriction(f.run);
  unitHyperstatic(f.run, HyperstaticMode::Initial);
  EXPECT_NEAR(st.MHU0(1, 21, 1), 0.3f, 2e-5f);
  EXPECT_NEAR(st.MHU0(2, 21, 1), 0.0f, 1e-6f);
  EXPECT_NEAR(st.MHU0(3, 11, 1), 0.0f, 1e-6f);
}

TEST(UnitHyperstatic, AGroupThatDoesNotReachTheLeftSpanOpensNoGapAtTheSupport) {
  RunFixture f("1\n1 2 2 1\n0.0 -0.6 0.0 -0.6 10.0 20.0 -0.6 20.0\n");
  prepare(f, 2);
  unitHyperstatic(f.run, HyperstaticMode::Initial);
  for (int j = 1; j <= 2; ++j)
    for (int s = 1; s <= 21; ++s) EXPECT_EQ(f.st().MHU0(j, s, 1), 0.0f) << j << "," << s;
}

TEST(UnitHyperstatic, DeferredModeScalesTheFinalForceAtTheFirstBuiltLoadedSection) {
  RunFixture f(parabolaPerSpan("-0.2", "-0.68", 2));
  prepare(f, 2);
  Store& st = f.st();
  unitHyperstatic(f.run, HyperstaticMode::Initial);
  const float initial = st.MHU0(1, 21, 1);

  // A uniform final force of any size has the shape of the unit force.
  for (int j = 1; j <= 2; ++j)
    for (int s = 1; s <= 21; ++s) st.PFIN(j, s, 1) = 812.5f;
  unitHyperstatic(f.run, HyperstaticMode::Deferred);
  EXPECT_NEAR(st.MHUD(1, 21, 1), initial, 1e-6f);
  EXPECT_NEAR(st.VHUD(2, 1), st.VHU0(2, 1), 1e-7f);
  EXPECT_EQ(st.MHU0(1, 21, 1), initial) << "the deferred mode keeps the initial values";

  // The tendon's first section lies on a joint that is not cast yet and has no final
  // force: the shape is taken from the next section, and the values stay finite.
  st.ETSEC(1, 1) = 3;
  st.PFIN(1, 1, 1) = 0.0f;
  for (int s = 2; s <= 21; ++s) st.PFIN(1, s, 1) = 2.0f * 812.5f;
  for (int s = 1; s <= 21; ++s) st.PFIN(2, s, 1) = 2.0f * 812.5f;
  unitHyperstatic(f.run, HyperstaticMode::Deferred);
  const float deferred = st.MHUD(1, 21, 1);
  ASSERT_TRUE(std::isfinite(deferred));
  // The same shape in the initial mode: 0 at the joint, 1 elsewhere.
  st.FPRET(1, 1, 1) = 0.0f;
  unitHyperstatic(f.run, HyperstaticMode::Initial);
  EXPECT_NEAR(deferred, st.MHU0(1, 21, 1), 1e-6f);

  // No built section carries a final force: no deferred hyperstatic effect at all.
  for (int j = 1; j <= 2; ++j)
    for (int s = 1; s <= 21; ++s) st.PFIN(j, s, 1) = 0.0f;
  unitHyperstatic(f.run, HyperstaticMode::Deferred);
  for (int j = 1; j <= 2; ++j) {
    for (int s = 1; s <= 21; ++s) EXPECT_EQ(st.MHUD(j, s, 1), 0.0f);
    EXPECT_EQ(st.VHUD(j, 1), 0.0f);
  }
  EXPECT_EQ(st.RHU0(2, 1), 0.0f);
}

}  // namespace
}  // namespace kavor
