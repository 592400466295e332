// Simply supported span and construction cantilevers against hand statics.
#include "engine/analysis/span_statics.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavor {
namespace {

// One span of length L with N control sections, cast by one phase from a to b
// (global abscissae), carrying the given stretches in case 1.
struct OneSpan {
  struct Load {
    float xa, xb, q;
  };
  explicit OneSpan(float L, int N, std::initializer_list<Load> loads, float a = 0.0f,
                   float b = -1.0f)
      : st(std::make_unique<Store>()) {
    st->NVANOS = 1;
    st->NETAPAS = 1;
    st->LUZ(1) = L;
    st->XORIG(1) = 0.0f;
    st->XFINV(1) = L;
    st->NSECC(1) = N;
    st->IETAPA = 1;
    st->IFASE = 1;
    st->NFASES(1) = 1;
    st->XIFASE(1, 1) = a;
    st->XFFASE(1, 1) = b < 0.0f ? L : b;
    int l = 0;
    for (const Load& load : loads) {
      ++l;
      st->XCA(1, l) = load.xa;
      st->XCB(1, l) = load.xb;
      st->QCARGA(1, l, 1) = load.q;
    }
    st->ICARGA(1, 1) = l > 0 ? 1 : 0;
    st->NCARGAS(1, 1) = l;
  }
  SpanDiagram span(const PointLoads& p = {}, float ML = 0, float MR = 0, float VL = 0,
                   float VR = 0) const {
    SpanDiagram d;
    analyseSpan(*st, 1, 1, p, ML, MR, VL, VR, d);
    return d;
  }
  std::unique_ptr<Store> st;
};

TEST(SpanStatics, UniformLoadOnSimpleSpan) {
  OneSpan s(20.0f, 11, {{0.0f, 20.0f, 1.0f}});
  const SpanDiagram d = s.span();
  EXPECT_FLOAT_EQ(d.RL, 10.0f);
  EXPECT_FLOAT_EQ(d.RR, 10.0f);
  EXPECT_FLOAT_EQ(d.M(6), 50.0f);
  EXPECT_FLOAT_EQ(d.V(6), 0.0f);
  EXPECT_FLOAT_EQ(d.M(1), 0.0f);
  EXPECT_NEAR(d.M(11), 0.0f, 1e-5);
  // q x (L - x) / 2 and q (L/2 - x) at x = 4 m
  EXPECT_FLOAT_EQ(d.M(3), 32.0f);
  EXPECT_FLOAT_EQ(d.V(3), 6.0f);
}

TEST(SpanStatics, StretchesWithAGapBetweenThem) {
  // 2 T/m on 0-4 m and 1 T/m on 12-20 m: RA = (8*18 + 8*4)/20 = 8.8 T.
  OneSpan s(20.0f, 11, {{0.0f, 4.0f, 2.0f}, {12.0f, 20.0f, 1.0f}});
  const SpanDiagram d = s.span();
  EXPECT_FLOAT_EQ(d.RL, 8.8f);
  EXPECT_FLOAT_EQ(d.RR, 7.2f);
  // x = 8 m lies between the stretches: RA x - 8 (x - 2)
  EXPECT_FLOAT_EQ(d.M(5), 8.8f * 8.0f - 8.0f * 6.0f);
  EXPECT_FLOAT_EQ(d.V(5), 0.8f);
  // x = 16 m, inside the second stretch
  EXPECT_FLOAT_EQ(d.M(9), 8.8f * 16.0f - 8.0f * 14.0f - 1.0f * 16.0f / 2.0f);
}

// A span completed by a phase that begins or ends inside it carries only what that
// phase casts, and the load table is left as it was.
TEST(SpanStatics, PhaseClipping) {
  struct Case {
    const char* name;
    float a, b;     // phase, global
    float RL, RR;   // expected reactions
    int s;          // a section to check
    float M;        // its moment
  };
  const Case cases[] = {
      // Only 5-20 m: RA = 15 * 7.5 / 20; x = 2 m in the unloaded part takes RA x.
      {"starts inside", 5.0f, 30.0f, 5.625f, 9.375f, 2, 11.25f},
      // Only 0-15 m: RR = 15 * 7.5 / 20; x = 18 m takes RR (20 - x).
      {"ends inside", -3.0f, 15.0f, 9.375f, 5.625f, 10, 11.25f},
      // The whole span: no change.
      {"covers", 0.0f, 20.0f, 10.0f, 10.0f, 6, 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneSpan s(20.0f, 11, {{0.0f, 20.0f, 1.0f}}, c.a, c.b);
    const SpanDiagram d = s.span();
    EXPECT_FLOAT_EQ(d.RL, c.RL);
    EXPECT_FLOAT_EQ(d.RR, c.RR);
    EXPECT_FLOAT_EQ(d.M(c.s), c.M);
    EXPECT_FLOAT_EQ(s.st->XCA(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(s.st->XCB(1, 1), 20.0f);
  }
}

TEST(SpanStatics, ClippingEmptiesStretchesOutsideThePhase) {
  // Phase from 8 m to the end: the stretch 0-4 m goes, 6-12 m keeps 8-12 m.
  OneSpan s(20.0f, 11, {{0.0f, 4.0f, 3.0f}, {6.0f, 12.0f, 1.0f}}, 8.0f, 20.0f);
  const SpanDiagram d = s.span();
  EXPECT_FLOAT_EQ(d.RL + d.RR, 4.0f);
  EXPECT_FLOAT_EQ(d.RL, 4.0f * 10.0f / 20.0f);
}

TEST(SpanStatics, PointLoadAtMidspanUsesTheLeftFormulaUnderTheLoad) {
  OneSpan s(20.0f, 11, {});
  PointLoads p;
  p.np = 1;
  p.a[0] = 10.0f;
  p.P[0] = 10.0f;
  const SpanDiagram d = s.span(p);
  EXPECT_FLOAT_EQ(d.M(2), 10.0f);   // 5 T·m per metre up to midspan
  EXPECT_FLOAT_EQ(d.M(6), 50.0f);
  EXPECT_FLOAT_EQ(d.V(6), 5.0f);    // under the load: left of it
  EXPECT_FLOAT_EQ(d.V(7), -5.0f);
  EXPECT_FLOAT_EQ(d.M(8), 30.0f);
  EXPECT_FLOAT_EQ(d.RL, 5.0f);
  EXPECT_FLOAT_EQ(d.RR, 5.0f);
}

TEST(SpanStatics, ThreePointLoadsAddToADistributedLoad) {
  OneSpan s(20.0f, 21, {{0.0f, 20.0f, 1.0f}});
  PointLoads p;
  p.np = 3;
  const float a[3] = {4.0f, 10.0f, 16.0f}, P[3] = {2.0f, 3.0f, 5.0f};
  for (int c = 0; c < 3; ++c) {
    p.a[c] = a[c];
    p.P[c] = P[c];
  }
  const SpanDiagram d = s.span(p);
  // RL = 10 + (2*16 + 3*10 + 5*4)/20 = 14.1 T
  EXPECT_FLOAT_EQ(d.RL, 14.1f);
  EXPECT_FLOAT_EQ(d.RR, 30.0f - 14.1f);
  // x = 12 m: 14.1*12 - 12*6 - 2*8 - 3*2
  EXPECT_NEAR(d.M(13), 14.1f * 12.0f - 72.0f - 16.0f - 6.0f, 1e-4);
}

TEST(SpanStatics, EndMomentsAndDeliveredShears) {
  OneSpan s(20.0f, 11, {});
  const SpanDiagram d = s.span({}, -10.0f, -20.0f, 3.0f, 4.0f);
  EXPECT_FLOAT_EQ(d.M(1), -10.0f);
  EXPECT_FLOAT_EQ(d.M(6), -15.0f);
  EXPECT_FLOAT_EQ(d.M(11), -20.0f);
  EXPECT_FLOAT_EQ(d.V(4), -0.5f);
  // The end moments' shear plus what hangs from each support.
  EXPECT_FLOAT_EQ(d.RL, -0.5f + 3.0f);
  EXPECT_FLOAT_EQ(d.RR, 0.5f + 4.0f);
}

TEST(SpanStatics, RightPointingCantilever) {
  // 2 T/m over the whole span, tip at 4 m; a second stretch that starts at the tip
  // carries nothing, one that ends there carries all its load.
  OneSpan s(20.0f, 21, {{0.0f, 4.0f, 2.0f}, {4.0f, 20.0f, 7.0f}});
  SpanDiagram d;
  analyseRightCantilever(*s.st, 1, 1, 4.0f, d);
  EXPECT_FLOAT_EQ(d.M(1), -16.0f);
  EXPECT_FLOAT_EQ(d.V(1), 8.0f);
  EXPECT_FLOAT_EQ(d.M(3), -4.0f);  // x = 2 m: -2 (4 - 2)^2 / 2
  EXPECT_FLOAT_EQ(d.V(3), 4.0f);
  EXPECT_FLOAT_EQ(d.M(5), 0.0f);   // the tip
  for (int p = 6; p <= 21; ++p) {
    EXPECT_EQ(d.M(p), 0.0f) << p;
    EXPECT_EQ(d.V(p), 0.0f) << p;
  }
}

TEST(SpanStatics, RightPointingCantileverWithAStretchAwayFromTheRoot) {
  // 1 T/m from 1 to 3 m, tip at 4 m: root moment -2*2, section at 0.5 m -2*1.5.
  OneSpan s(20.0f, 41, {{1.0f, 3.0f, 1.0f}});
  SpanDiagram d;
  analyseRightCantilever(*s.st, 1, 1, 4.0f, d);
  EXPECT_FLOAT_EQ(d.M(1), -4.0f);
  EXPECT_FLOAT_EQ(d.V(1), 2.0f);
  EXPECT_FLOAT_EQ(d.M(2), -3.0f);
}

TEST(SpanStatics, LeftPointingCantileverMirrorsTheRightOne) {
  OneSpan s(20.0f, 21, {{0.0f, 16.0f, 7.0f}, {16.0f, 20.0f, 2.0f}});
  SpanDiagram d;
  analyseLeftCantilever(*s.st, 1, 1, 16.0f, d);
  EXPECT_FLOAT_EQ(d.M(21), -16.0f);
  EXPECT_FLOAT_EQ(d.V(21), -8.0f);  // V = dM/dx: negative on a left-pointing cantilever
  EXPECT_FLOAT_EQ(d.M(19), -4.0f);
  EXPECT_FLOAT_EQ(d.V(19), -4.0f);
  EXPECT_FLOAT_EQ(d.M(17), 0.0f);
  for (int p = 1; p <= 16; ++p) EXPECT_EQ(d.M(p), 0.0f) << p;
}

TEST(SpanStatics, CantileverMomentsSquareTheLeverArmBeforeTheLoad) {
  // q·d²/2 in single precision, d² formed first. 0.3 T/m over the whole span:
  // right-pointing, tip 4.1 m, root: 4.1² = 16.8099995, ·0.3 = 5.04300022, /2;
  // left-pointing, tip 14 m, section at 19 m: 5² = 25, ·0.3 = 7.50000048, /2.
  // Forming (q·d)·d instead rounds to 2.52149987 and 3.75.
  OneSpan s(20.0f, 21, {{0.0f, 20.0f, 0.3f}});
  SpanDiagram right, left;
  analyseRightCantilever(*s.st, 1, 1, 4.1f, right);
  EXPECT_EQ(right.M(1), -2.52150011f);
  analyseLeftCantilever(*s.st, 1, 1, 14.0f, left);
  EXPECT_EQ(left.M(20), -3.75000024f);
}

TEST(SpanStatics, SpanMomentSquaresTheDistanceIntoTheStretchFirst) {
  // 0.1 T/m on 20 m, section at 13 m: RA·x = 13, 13² = 169, ·0.1 = 16.8999996, /2,
  // 13 - 8.4499998 = 4.55000019 (forming (q·d)·d gives 16.9000015 and 4.54999924).
  OneSpan s(20.0f, 21, {{0.0f, 20.0f, 0.1f}});
  EXPECT_EQ(s.span().M(14), 4.55000019f);
}

TEST(SpanStatics, SpanMomentTakesTheSumOfTheStretchesFromTheReactionMoment) {
  // 0.1 T/m in two stretches, 0-1 m and 1-20 m; section at 2 m: RA = 1 T,
  // m1 = 0.1·(2 - 0.5) = 0.15, m2 = 0.1·1²/2 = 0.05, M = 2 - (0.15 + 0.05) = 1.8.
  // Taking the stretches off one by one leaves 1.80000007 instead.
  OneSpan s(20.0f, 21, {{0.0f, 1.0f, 0.1f}, {1.0f, 20.0f, 0.1f}});
  const SpanDiagram d = s.span();
  EXPECT_EQ(d.M(3), 1.8f);
  EXPECT_FLOAT_EQ(d.V(3), 0.8f);  // 1 - (0.1 + 0.1)
}

}  // namespace
}  // namespace kavor
