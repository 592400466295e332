#include <gtest/gtest.h>

#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/liveload/envelopes.h"
#include "engine/testing/liveload_test_deck.h"

namespace kavor {
namespace {

using testdeck::expectNear;

constexpr float kEI = 2.0e6f;


// Two equal continuous spans, each loaded alone by q = SOBREC·ANCHO: the support moment
// is −qL²/16 for either span, so the hogging envelope over the pier is −qL²/8, what the
// fully loaded deck gives. At midspan the own span gives 3qL²/32 and the other −qL²/32.
TEST(UniformLoadEnvelope, TwoEqualSpansAddTheSingleSpanCases) {
  RunFixture f;
  Store& st = f.st();
  const float L = 20.0f;
  testdeck::finalSituation(st, {L, L}, 11, kEI, 8.0f);
  st.SOBREC = 0.4f;
  const double q = 0.4 * 8.0;
  // The vehicle envelope runs first and leaves the factors of FLEX; without axles it
  // adds no load.
  vehicleEnvelope(f.run);
  uniformLoadEnvelope(f.run);

  const double qL2 = q * L * L;
  {
    // Each single-span case hogs the pier by qL²/16.
    RunFixture g;
    testdeck::finalSituation(g.st(), {L, L}, 11, kEI, 8.0f);
    g.st().SOBREC = 0.4f;
    vehicleEnvelope(g.run);
    solveUniformLoadCase(g.run, 1);
    expectNear(g.st().MTOT(1, 11, kLiveLoadCase), -qL2 / 16.0, qL2);
    solveUniformLoadCase(g.run, 2);
    expectNear(g.st().MTOT(1, 11, kLiveLoadCase), -qL2 / 16.0, qL2);
  }
  expectNear(st.MSCNEG(1, 11), -qL2 / 8.0, qL2);
  expectNear(st.MSCNEG(2, 1), -qL2 / 8.0, qL2);
  expectNear(st.MSCPOS(1, 11), 0.0, qL2);
  expectNear(st.MSCPOS(1, 6), 3.0 * qL2 / 32.0, qL2);
  expectNear(st.MSCNEG(1, 6), -qL2 / 32.0, qL2);
  expectNear(st.MSCPOS(2, 6), 3.0 * qL2 / 32.0, qL2);
  // Shears: at the end support 7qL/16 from the own span and −qL/16 from the other (the
  // slope of the pier moment carried to the end support). Beside the pier both cases
  // give negative shear, −9qL/16 and −qL/16.
  expectNear(st.VSCPOS(1, 1), 7.0 * q * L / 16.0, q * L);
  expectNear(st.VSCNEG(1, 1), -q * L / 16.0, q * L);
  expectNear(st.VSCNEG(1, 11), -10.0 * q * L / 16.0, q * L);
  EXPECT_EQ(st.VSCPOS(1, 11), 0.0f);
  // Reactions: 7qL/16 and −qL/16 at the ends, 5qL/8 at the pier from each span.
  expectNear(st.RSCPOS(1), 7.0 * q * L / 16.0, q * L);
  expectNear(st.RSCNEG(1), -q * L / 16.0, q * L);
  expectNear(st.RSCPOS(2), 10.0 * q * L / 8.0, q * L);
  EXPECT_EQ(st.RSCNEG(2), 0.0f);
  expectNear(st.RSCPOS(3), 7.0 * q * L / 16.0, q * L);
}

// Three equal spans. Span 1 loaded alone gives −qL²/15 over support 2 and +qL²/60 over
// support 3; span 2 alone −qL²/20 over both. The envelope over support 2 is therefore
// −7qL²/60 and +qL²/60, and the sum of both (the fully loaded deck) the familiar
// −qL²/10. With two redundants a solve with an unfactorised matrix would be wrong.
TEST(UniformLoadEnvelope, ThreeEqualSpansSolveWithTheVehicleFactors) {
  RunFixture f;
  Store& st = f.st();
  const float L = 15.0f;
  testdeck::finalSituation(st, {L, L, L}, 11, kEI);
  st.SOBREC = 1.0f;
  vehicleEnvelope(f.run);
  uniformLoadEnvelope(f.run);

  const double qL2 = L * L;
  for (int j : {1, 2}) {
    expectNear(st.MSCNEG(j, 11), -7.0 * qL2 / 60.0, qL2);
    expectNear(st.MSCPOS(j, 11), qL2 / 60.0, qL2);
    expectNear(st.MSCNEG(j + 1, 1), -7.0 * qL2 / 60.0, qL2);
  }
  expectNear(st.MSCNEG(1, 11) + st.MSCPOS(1, 11), -qL2 / 10.0, qL2);
}

// The live load per metre follows the width of each segment's section type: a
// segment whose type has no width carries nothing.
TEST(UniformLoadEnvelope, SegmentWithoutWidthCarriesNoLoad) {
  RunFixture f;
  Store& st = f.st();
  testdeck::finalSituation(st, {20.0f}, 11, kEI);
  st.NTIPOS = 2;
  st.NTRAMOS(1) = 2;
  st.XTRAMO(1, 1) = 10.0f;
  st.ITIPO(1, 1) = 1;
  st.ANCHO(1) = 0.0f;
  st.XTRAMO(1, 2) = 20.0f;
  st.ITIPO(1, 2) = 2;
  st.ANCHO(2) = 5.0f;
  st.SOBREC = 0.2f;
  uniformLoadEnvelope(f.run);
  // 1 T/m over 10-20 m: the left support carries a quarter, the right three quarters.
  expectNear(st.RSCPOS(1), 2.5, 10.0);
  expectNear(st.RSCPOS(2), 7.5, 10.0);
  expectNear(st.MSCPOS(1, 6), 25.0, 50.0);  // 2.5·10 at midspan
}

// A simple span of 20 m under 1 T/m: moments 0, 50, 0 and shears 10, 0, −10 at the
// sections shown (1, 6, 11 of 11). A row with fewer than eleven values ends where
// its values do, so the blank line after "Q NEG" only comes with 51 sections.
TEST(UniformLoadEnvelope, ReportBlock) {
  RunFixture f;
  Store& st = f.st();
  testdeck::finalSituation(st, {20.0f}, 11, kEI);
  st.SOBREC = 1.0f;
  uniformLoadEnvelope(f.run);
  const std::string expected =
      "\n\n\n\nENVOLVENTE DE ESFUERZOS DE LA SOBRECARGA\n"
      "========================================\n"
      "\n"
      "VANO 1     1       2       3       4       5       6       7       8       9      10      11\n"
      "======\n"
      "\n"
      "M POS     0.00   50.00    0.00\n"
      "M NEG     0.00    0.00    0.00\n"
      "Q POS    10.00    0.00    0.00\n"
      "Q NEG     0.00    0.00  -10.00\n"
      "\n";
  EXPECT_EQ(f.res.text(), expected);
}

TEST(UniformLoadEnvelope, FiftyOneSectionsPrintElevenValuesAndABlankLine) {
  RunFixture f;
  Store& st = f.st();
  testdeck::finalSituation(st, {20.0f}, 51, kEI);
  st.SOBREC = 1.0f;
  uniformLoadEnvelope(f.run);
  // Tenth points of the span: M = x(20 − x)/2.
  const std::string mpos =
      "M POS     0.00   18.00   32.00   42.00   48.00   50.00   48.00   42.00   32.00   18.00"
      "    0.00\n";
  EXPECT_NE(f.res.text().find(mpos), std::string::npos) << f.res.text();
  const std::string& text = f.res.text();
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

}  // namespace
}  // namespace kavor
