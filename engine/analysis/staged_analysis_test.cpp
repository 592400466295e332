// Staged analysis of small decks read from kavor.dat text, checked against beam
// theory and the statics of each construction stage.
#include "engine/analysis/staged_analysis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analysis/continuity.h"
#include "engine/analysis/discretisation.h"
#include "engine/testing/run_fixture.h"
#include "engine/input/input_records.h"

namespace kavor {
namespace {

struct Phase {
  float a, b;
};

// A reinforced-concrete deck of equal spans and one section type. The area 0.4 m2
// makes the self weight 1 T/m; EI = 3e6 * 0.1 = 3e5 T·m2; depth 1 m.
struct DeckData {
  int spans = 2;
  float L = 20.0f;
  int nscon = 51;
  std::vector<std::vector<Phase>> stages;
  float area = 0.4f;
  float vsup = 0.6f, vinf = -0.4f;
  float cmuerta = 0.0f, gradt = 0.0f;

  std::string text() const {
    std::ostringstream o;
    o << "PRUEBA\n3 0 1 " << spans << " 1 " << nscon << " " << stages.size() << "\n";
    for (int i = 0; i < spans; ++i) o << L << " ";
    o << "\n";
    for (const auto& s : stages) o << s.size() << " ";
    o << "\n";
    for (const auto& s : stages)
      for (const Phase& p : s) o << p.a << " " << p.b << "\n";
    o << area << " 0.1 " << vsup << " " << vinf << " 10.0 8.0\n";
    o << "3.0e6 4000 300 0.0003 2.0 1.5\n51000 1.15\n171000 190000 1.15 0.03 0.75 1.4\n"
         "0.2 0.002 0.9 1.1\n";
    o << cmuerta << " " << gradt << " 0.0 0.0 0.0 0.0 1.0\n1.0 0.6 0.5\n";
    return o.str();
  }
};

// Runs the deck stage slot by stage slot as the driver does.
struct StagedRun {
  explicit StagedRun(const DeckData& d) : StagedRun(d.text()) {}
  explicit StagedRun(const std::string& datText) : f(datText) {
    readDeckAndSections(f.run);
    readMaterialsAndActions(f.run);
    discretiseDeck(f.run);
    setUpSelfWeightAndCantilevers(f.run);
  }
  void stage(int e) {
    Store& st = f.st();
    st.IETAPA = e;
    if (st.NVANOS > 1) buildFlexibility(st, e);
    if (e == st.NETAPAS + 1) {
      st.NFASES(e) = 1;
      st.XIFASE(e, 1) = 0.0f;
      st.XFFASE(e, 1) = st.XFINV(st.NVANOS);
    }
    for (st.IFASE = 1; st.IFASE <= st.NFASES(e); ++st.IFASE) analysePhase(f.run);
  }
  float M(int i, int s, int k) { return f.st().MTOT(i, s, k); }
  float R(int j, int k) { return f.st().RTOT(j, k); }
  float totalReaction(int k) {
    float sum = 0.0f;
    for (int j = 1; j <= f.st().NVANOS + 1; ++j) sum += R(j, k);
    return sum;
  }
  RunFixture f;
};

constexpr float kTol = 2e-3f;  // T, T·m: single precision on values of tens

TEST(StagedAnalysis, TwoEqualSpansCastAtOnce) {
  DeckData d;
  d.stages = {{{0.0f, 40.0f}}};
  d.cmuerta = 2.0f;
  StagedRun r(d);
  r.stage(1);
  // q = 1 T/m, L = 20 m: -qL^2/8 over the pier, reactions 3qL/8, 10qL/8, 3qL/8.
  EXPECT_NEAR(r.M(1, 51, 1), -50.0f, kTol);
  EXPECT_NEAR(r.M(2, 1, 1), -50.0f, kTol);
  EXPECT_NEAR(r.M(1, 26, 1), 25.0f, kTol);  // 3qL/8 * L/2 - q (L/2)^2 / 2
  EXPECT_NEAR(r.R(1, 1), 7.5f, kTol);
  EXPECT_NEAR(r.R(2, 1), 25.0f, kTol);
  EXPECT_NEAR(r.R(3, 1), 7.5f, kTol);
  EXPECT_NEAR(r.f.st().VTOT(1, 51, 1), -12.5f, kTol);
  EXPECT_EQ(r.f.res.text().find("NON POSITIVE"), std::string::npos);

  // The final situation adds no weight but the dead load of 2 T/m on the whole beam.
  r.stage(2);
  for (int i = 1; i <= 2; ++i)
    for (int s = 1; s <= 51; ++s) EXPECT_EQ(r.M(i, s, 1), 0.0f);
  EXPECT_EQ(r.totalReaction(1), 0.0f);
  EXPECT_NEAR(r.M(1, 51, 2), -100.0f, kTol);
  EXPECT_NEAR(r.R(2, 2), 50.0f, kTol);
  EXPECT_NEAR(r.R(1, 2), 15.0f, kTol);
}

TEST(StagedAnalysis, ThreeEqualSpansCastAtOnce) {
  DeckData d;
  d.spans = 3;
  d.stages = {{{0.0f, 60.0f}}};
  StagedRun r(d);
  r.stage(1);
  // -qL^2/10 over both interior supports; reactions 0.4, 1.1, 1.1, 0.4 qL.
  EXPECT_NEAR(r.M(1, 51, 1), -40.0f, kTol);
  EXPECT_NEAR(r.M(3, 1, 1), -40.0f, kTol);
  EXPECT_NEAR(r.M(2, 26, 1), 10.0f, kTol);
  EXPECT_NEAR(r.R(1, 1), 8.0f, kTol);
  EXPECT_NEAR(r.R(2, 1), 22.0f, kTol);
  EXPECT_NEAR(r.R(3, 1), 22.0f, kTol);
  EXPECT_NEAR(r.R(4, 1), 8.0f, kTol);
}

TEST(StagedAnalysis, ThermalGradientComesFromContinuityAlone) {
  DeckData d;
  d.stages = {{{0.0f, 40.0f}}};
  d.gradt = 10.0f;
  StagedRun r(d);
  r.stage(1);
  r.stage(2);
  // 3 EI alpha dT / (2h) = 3 * 3e5 * 1e-5 * 10 / 2 = 45 T·m; a warmer top would lift
  // the deck off the pier, which holds it down: sagging there.
  const float expected = 3.0f * 3.0e5f * 1.0e-5f * 10.0f / (2.0f * 1.0f);
  EXPECT_NEAR(r.M(1, 51, 3), expected, kTol);
  EXPECT_NEAR(r.M(2, 26, 3), expected / 2.0f, kTol);
  EXPECT_NEAR(r.R(1, 3), expected / 20.0f, kTol);
  EXPECT_NEAR(r.R(2, 3), -expected / 10.0f, kTol);
  EXPECT_NEAR(r.totalReaction(3), 0.0f, kTol);
}

TEST(StagedAnalysis, SingleSpanIsSimplySupportedAndFreeToCurve) {
  DeckData d;
  d.spans = 1;
  d.nscon = 11;
  d.stages = {{{0.0f, 20.0f}}};
  d.gradt = 10.0f;
  d.cmuerta = 1.0f;
  StagedRun r(d);
  r.stage(1);
  const Store& st = r.f.st();
  for (int s = 1; s <= 11; ++s) EXPECT_EQ(st.MTOT(1, s, 1), st.MOMK(1, s, 1));
  EXPECT_FLOAT_EQ(r.M(1, 6, 1), 50.0f);
  EXPECT_FLOAT_EQ(r.R(1, 1), 10.0f);
  EXPECT_FLOAT_EQ(r.R(2, 1), 10.0f);
  r.stage(2);
  for (int s = 1; s <= 11; ++s) EXPECT_EQ(r.M(1, s, 3), 0.0f);
  EXPECT_FLOAT_EQ(r.M(1, 6, 2), 50.0f);
}

TEST(StagedAnalysis, TwoSpansCastOnePerStageWithTheJointOverThePier) {
  DeckData d;
  d.stages = {{{0.0f, 20.0f}}, {{20.0f, 40.0f}}};
  StagedRun r(d);
  r.stage(1);
  // Span 1 alone, simply supported.
  EXPECT_NEAR(r.M(1, 26, 1), 50.0f, kTol);
  EXPECT_NEAR(r.M(1, 51, 1), 0.0f, kTol);
  EXPECT_NEAR(r.R(1, 1), 10.0f, kTol);
  EXPECT_NEAR(r.R(2, 1), 10.0f, kTol);
  EXPECT_EQ(r.R(3, 1), 0.0f);
  for (int s = 1; s <= 51; ++s) EXPECT_EQ(r.M(2, s, 1), 0.0f);
  const float pierAfterStage1 = r.M(1, 51, 1), midAfterStage1 = r.M(1, 26, 1);

  // Span 2's weight on the continuous beam: -qL^2/16 over the pier.
  r.stage(2);
  EXPECT_NEAR(r.M(1, 51, 1), -25.0f, kTol);
  EXPECT_NEAR(r.M(1, 26, 1), -12.5f, kTol);
  EXPECT_NEAR(r.R(1, 1), -1.25f, kTol);
  EXPECT_NEAR(r.R(2, 1), 12.5f, kTol);
  EXPECT_NEAR(r.R(3, 1), 8.75f, kTol);

  // Accumulated: -qL^2/16 over the pier, not the -qL^2/8 of a deck cast at once.
  EXPECT_NEAR(pierAfterStage1 + r.M(1, 51, 1), -25.0f, kTol);
  EXPECT_NEAR(midAfterStage1 + r.M(1, 26, 1), 37.5f, kTol);
}

TEST(StagedAnalysis, ThreeSpansWithJointsAFifthIntoTheNextSpan) {
  DeckData d;
  d.spans = 3;
  d.stages = {{{0.0f, 24.0f}}, {{24.0f, 44.0f}}, {{44.0f, 60.0f}}};
  StagedRun r(d);
  const Store& st = r.f.st();

  r.stage(1);
  // Span 2 hangs 4 m from support 2: root moment -q 4^2/2 = -8, root shear 4.
  EXPECT_FLOAT_EQ(st.MVOLI(1, 2), -8.0f);
  EXPECT_FLOAT_EQ(st.VVOLI(1, 2), 4.0f);
  EXPECT_FLOAT_EQ(r.M(2, 1, 1), -8.0f);
  EXPECT_FLOAT_EQ(r.M(2, 6, 1), -2.0f);  // x = 2 m
  EXPECT_EQ(r.M(2, 12, 1), 0.0f);
  // Span 1 alone, with the cantilever's root moment at its right end.
  EXPECT_FLOAT_EQ(st.MHIPD(1, 1), 0.0f);
  EXPECT_NEAR(r.M(1, 51, 1), -8.0f, kTol);
  EXPECT_NEAR(r.M(1, 26, 1), 50.0f - 4.0f, kTol);
  EXPECT_NEAR(r.R(1, 1), 10.0f - 0.4f, kTol);
  EXPECT_NEAR(r.R(2, 1), 10.0f + 0.4f + 4.0f, kTol);
  EXPECT_NEAR(r.totalReaction(1), 24.0f, kTol);

  // Span 2 carries its 4-20 m on the beam of spans 1 and 2, and span 3 hangs 4 m
  // from support 3. Over support 2, by the three-moment equation with the load
  // 4-20 m and the cantilever's -8 at support 3: EI theta = 34816/120 - 8*20/6, and
  // the support moment is -(3/(2L)) of it.
  r.stage(2);
  const float theta = 34816.0f / 120.0f - 8.0f * 20.0f / 6.0f;
  EXPECT_NEAR(r.M(1, 51, 1), -3.0f * theta / 40.0f, kTol);
  EXPECT_NEAR(r.M(2, 51, 1), -8.0f, kTol);
  EXPECT_FLOAT_EQ(st.MHIPD(2, 1), 0.0f);
  EXPECT_NEAR(r.totalReaction(1), 20.0f, kTol);

  r.stage(3);
  EXPECT_NEAR(r.totalReaction(1), 16.0f, kTol);
}

// In the stage that completes a span next to a cantilever of weight W, the support
// reactions carry the span's weight and W, whichever way the cantilever points.
TEST(StagedAnalysis, CantileverNextToACompletedSpanLoadsItsSupport) {
  struct Case {
    const char* name;
    int spans;
    std::vector<std::vector<Phase>> stages;
    float cantilevers;  // weight hanging from the completed span's supports
    float R[4];
    int completed;       // the span completed in stage 1
    float Mleft, Mright;  // its end moments: the cantilevers' root moments
  };
  const Case cases[] = {
      // Cast left to right: span 1 and 4 m of span 2 (right-pointing cantilever).
      {"right-pointing", 2, {{{0.0f, 24.0f}}, {{24.0f, 40.0f}}}, 4.0f, {9.6f, 14.4f, 0.0f}, 1,
       0.0f, -8.0f},
      // Cast right to left: span 2 and 4 m of span 1 (left-pointing cantilever).
      {"left-pointing", 2, {{{16.0f, 40.0f}}, {{0.0f, 16.0f}}}, 4.0f, {0.0f, 14.4f, 9.6f}, 2,
       -8.0f, 0.0f},
      // The middle span first, with a cantilever of 4 m into each side span.
      {"both sides", 3, {{{16.0f, 44.0f}}, {{0.0f, 16.0f}}, {{44.0f, 60.0f}}}, 8.0f,
       {0.0f, 14.0f, 14.0f, 0.0f}, 2, -8.0f, -8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeckData d;
    d.spans = c.spans;
    d.stages = c.stages;
    StagedRun r(d);
    r.stage(1);
    EXPECT_NEAR(r.totalReaction(1), 20.0f + c.cantilevers, kTol);
    for (int j = 1; j <= c.spans + 1; ++j) EXPECT_NEAR(r.R(j, 1), c.R[j - 1], kTol) << j;
    EXPECT_NEAR(r.M(c.completed, 1, 1), c.Mleft, kTol);
    EXPECT_NEAR(r.M(c.completed, 51, 1), c.Mright, kTol);
    // The next stage casts the remaining 16 m of one side span.
    r.stage(2);
    EXPECT_NEAR(r.totalReaction(1), 16.0f, kTol);
  }
}

TEST(StagedAnalysis, LeftPointingCantileverRootValues) {
  DeckData d;
  d.stages = {{{16.0f, 40.0f}}, {{0.0f, 16.0f}}};
  StagedRun r(d);
  const Store& st = r.f.st();
  EXPECT_FLOAT_EQ(st.MVOLD(1, 1), -8.0f);
  EXPECT_FLOAT_EQ(st.VVOLD(1, 1), -4.0f);
  EXPECT_FLOAT_EQ(st.MCANT(1, 46, 1), -2.0f);  // x = 18 m
  EXPECT_EQ(st.MCANT(1, 40, 1), 0.0f);
  EXPECT_EQ(st.MVOLI(1, 1), 0.0f);
  EXPECT_EQ(st.MVOLD(1, 2), 0.0f);
}

TEST(StagedAnalysis, FinalSituationCopiesTheLiveLoadEnvelopes) {
  DeckData d;
  d.stages = {{{0.0f, 40.0f}}};
  StagedRun r(d);
  r.stage(1);
  Store& st = r.f.st();
  // With no live load the uniform envelope adds nothing to what it already holds.
  for (int i = 1; i <= 2; ++i) {
    for (int s = 1; s <= 51; ++s) {
      st.MSCPOS(i, s) = 1.0f + static_cast<float>(s);
      st.MSCNEG(i, s) = -2.0f - static_cast<float>(i);
      st.VSCPOS(i, s) = 3.0f;
      st.VSCNEG(i, s) = -4.0f;
    }
  }
  for (int j = 1; j <= 3; ++j) {
    st.RSCPOS(j) = 5.0f + static_cast<float>(j);
    st.RSCNEG(j) = -6.0f;
  }
  r.stage(2);
  for (int i = 1; i <= 2; ++i) {
    for (int s = 1; s <= 51; ++s) {
      EXPECT_EQ(st.MTOT(i, s, 4), 1.0f + static_cast<float>(s));
      EXPECT_EQ(st.MTOT(i, s, 5), -2.0f - static_cast<float>(i));
      EXPECT_EQ(st.VTOT(i, s, 4), 3.0f);
      EXPECT_EQ(st.VTOT(i, s, 5), -4.0f);
      EXPECT_EQ(st.MTOT(i, s, 6), st.MCARROMAX(i, s));
      EXPECT_EQ(st.MTOT(i, s, 7), st.MCARROMIN(i, s));
      EXPECT_EQ(st.VTOT(i, s, 6), st.VCARROMAX(i, s));
      EXPECT_EQ(st.VTOT(i, s, 7), st.VCARROMIN(i, s));
    }
  }
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(st.RTOT(j, 4), 5.0f + static_cast<float>(j));
    EXPECT_EQ(st.RTOT(j, 5), -6.0f);
    EXPECT_EQ(st.RTOT(j, 6), st.RCARROMAX(j));
    EXPECT_EQ(st.RTOT(j, 7), st.RCARROMIN(j));
  }
}

TEST(StagedAnalysis, DeadLoadAndGradientWaitForTheFinalSituation) {
  DeckData d;
  d.stages = {{{0.0f, 40.0f}}};
  d.cmuerta = 2.0f;
  d.gradt = 10.0f;
  StagedRun r(d);
  r.stage(1);
  for (int k = 2; k <= 7; ++k) {
    for (int s = 1; s <= 51; ++s) EXPECT_EQ(r.M(1, s, k), 0.0f) << k;
    EXPECT_EQ(r.R(2, k), 0.0f) << k;
  }
}

// The bundled three-span deck (16 + 20 + 16 m, voided slab with solid ends over the
// piers, cast span by span with joints a fifth of the next span beyond the piers):
// every stage's reactions carry exactly the concrete that stage casts, worked out
// from the segment lengths and areas (solid 8.0 m2, voided 6.4292 m2, 2.5 T/m3).
TEST(StagedAnalysis, ExampleDeckCarriesWhatEachStageCasts) {
  const std::string deck = exampleDeck("rc-three-span");
  ASSERT_FALSE(deck.empty());
  StagedRun r(deck);
  const float solid = 8.0f * 2.5f, voided = 6.4292f * 2.5f;
  // Stage 1, 0-20 m: span 1 (14.4 m voided, 1.6 m solid) and 4 m of span 2 (2 + 2).
  // Stage 2, 20-39.2 m: 14 m voided and 2 m solid of span 2, 1.6 + 1.6 m of span 3.
  // Stage 3: the last 12.8 m of span 3, voided.
  const float cast[3] = {14.4f * voided + 1.6f * solid + 2.0f * solid + 2.0f * voided,
                         14.0f * voided + 2.0f * solid + 1.6f * solid + 1.6f * voided,
                         12.8f * voided};
  for (int e = 1; e <= 3; ++e) {
    r.stage(e);
    EXPECT_NEAR(r.totalReaction(1), cast[e - 1], 0.02f) << e;
    EXPECT_EQ(r.R(4, 1) == 0.0f, e < 3) << e;  // the end support waits for span 3
  }
  r.stage(4);
  EXPECT_NEAR(r.totalReaction(1), 0.0f, 1e-6f);
  EXPECT_NEAR(r.totalReaction(2), 2.7f * 52.0f, 0.02f);
  EXPECT_NEAR(r.totalReaction(3), 0.0f, 0.02f);
  // Symmetric deck: the dead load and the gradient give mirror reactions.
  EXPECT_NEAR(r.R(1, 2), r.R(4, 2), 0.01f);
  EXPECT_NEAR(r.R(2, 3), r.R(3, 3), 0.05f);
  // The gradient bends the middle span under a constant moment, its ends alike.
  EXPECT_NEAR(r.M(2, 26, 3), r.M(2, 1, 3), 0.2f);
}

}  // namespace
}  // namespace kavor
