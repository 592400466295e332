#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/liveload/envelopes.h"
#include "engine/liveload/live_case.h"
#include "engine/testing/liveload_test_deck.h"

namespace kavor {
namespace {

using testdeck::expectNear;

constexpr float kEI = 1.0e6f;


// One axle of P on a simply supported span of 21 m: the vehicle advances in steps of
// (21 + 3)/80 = 0.3 m, so some position puts the axle over every section (every 2.1 m).
// The largest moment at x is then P·x·(L−x)/L, P·L/4 at midspan, times CREPARTO; the
// reactions carry the whole axle.
TEST(VehicleEnvelope, SingleAxleOnSimpleSpanGivesTheMovingLoadEnvelope) {
  RunFixture f;
  Store& st = f.st();
  testdeck::finalSituation(st, {21.0f}, 11, kEI);
  const float P = 10.0f, L = 21.0f, creparto = 0.8f;
  st.CARRO(1) = P;
  st.CREPARTO = creparto;
  vehicleEnvelope(f.run);

  expectNear(st.MCARROMAX(1, 6), P * L / 4.0 * creparto, 42.0);
  for (int s = 1; s <= 11; ++s) {
    const double x = (s - 1) * 2.1;
    expectNear(st.MCARROMAX(1, s), creparto * P * x * (L - x) / L, 42.0);
    EXPECT_EQ(st.MCARROMIN(1, s), 0.0f) << "a simple span never hogs, section " << s;
  }
  // The axle comes nearest to each support one step (0.3 m) away from it: an axle
  // standing exactly on the end of a span gives that span neither moment nor reaction.
  // CREPARTO does not touch the reactions.
  expectNear(st.RCARROMAX(1), P * (1.0 - 0.3 / 21.0), 10.0);
  expectNear(st.RCARROMAX(2), P * (1.0 - 0.3 / 21.0), 10.0);
  EXPECT_EQ(st.RCARROMIN(1), 0.0f);
  EXPECT_EQ(st.RCARROMIN(2), 0.0f);
  expectNear(st.VCARROMAX(1, 1), creparto * P * (1.0 - 0.3 / 21.0), 10.0);
  expectNear(st.VCARROMIN(1, 11), -creparto * P * (1.0 - 0.3 / 21.0), 10.0);
  EXPECT_EQ(st.VCARROMIN(1, 1), 0.0f);
}

// At every position (solved one after another, as the envelope does) the support reactions carry exactly the axles standing on the deck:
// axles before its start (first positions) or beyond its end (last positions) are
// ignored, and an axle over the interior support (position 35 puts the first axle at
// 10.5 m) is counted once although it belongs to both spans. An axle exactly on the
// end support of the deck (the last axle at position 80) is at the end of the last
// span, where the simply supported span gives it neither moment nor reaction.
TEST(VehicleEnvelope, ReactionsOfEveryPositionCarryTheAxlesOnTheDeck) {
  RunFixture f;
  Store& st = f.st();
  testdeck::finalSituation(st, {10.5f, 10.5f}, 11, kEI);
  st.CARRO(1) = 10.0f;
  st.CARRO(2) = 7.0f;
  st.CARRO(3) = 4.0f;
  st.CREPARTO = 0.5f;
  ASSERT_EQ(35.0f * (24.0f / 80.0f), 10.5f);  // the axle lands exactly on the support

  const float step = 24.0f / 80.0f;
  const float offsets[3] = {0.0f, 1.5f, 3.0f};
  const int k = kLiveLoadCase;
  for (int p = 1; p <= 80; ++p) {
    solveVehiclePosition(f.run, p, p == 1 ? 1 : 2);
    double onDeck = 0.0;
    for (int a = 0; a < 3; ++a) {
      const float x = static_cast<float>(p) * step - offsets[a];
      if (x >= 0.0f && x < 21.0f) onDeck += st.CARRO(a + 1);
    }
    const double total = st.RTOT(1, k) + st.RTOT(2, k) + st.RTOT(3, k);
    EXPECT_NEAR(total, onDeck, 1e-4) << "position " << p;
  }
  // Position 80: the first two axles are beyond the deck and the third stands on the
  // end support, so the deck is not bent at all.
  ASSERT_EQ(80.0f * (24.0f / 80.0f) - 3.0f, 21.0f);
  EXPECT_NEAR(st.RTOT(3, k), 0.0, 1e-4);
  for (int s = 1; s <= 11; ++s) EXPECT_NEAR(st.MTOT(2, s, k), 0.0, 1e-4);
  // Later load cases start without point loads.
  vehicleEnvelope(f.run);
  for (int k = 1; k <= MAXCASOS; ++k) EXPECT_EQ(st.NPUNT(1, k) + st.NPUNT(2, k), 0);
}

// Two equal continuous spans under one axle at a from the end support of the loaded span:
// the support moment is −P·a·(L²−a²)/(4L²) (three-moment equation), and the end
// reactions follow from statics. Position 14 loads span 1 (factorising solve), position
// 56 the mirror point of span 2 (solve with the stored factors). The axle stands on a
// boundary of the Simpson panels, where the integration is exact.
TEST(VehicleEnvelope, AxleOnTwoContinuousSpansMatchesTheThreeMomentEquation) {
  RunFixture f;
  Store& st = f.st();
  const float L = 10.5f, P = 10.0f, creparto = 0.5f;
  testdeck::finalSituation(st, {L, L}, 11, kEI);
  st.CARRO(1) = P;
  st.CREPARTO = creparto;
  const int k = kLiveLoadCase;

  const double a = 4.2;
  const double MB = -P * a * (L * L - a * a) / (4.0 * L * L);
  // Span 1 loaded at 4.2 m from support 1 (position 14).
  solveVehiclePosition(f.run, 14, 1);
  expectNear(st.MTOT(1, 11, k), creparto * MB, 10.0);
  expectNear(st.MTOT(2, 1, k), creparto * MB, 10.0);
  expectNear(st.MTOT(1, 5, k), creparto * (P * a * (L - a) / L + MB * a / L), 10.0);
  expectNear(st.RTOT(1, k), P * (L - a) / L + MB / L, 10.0);
  expectNear(st.RTOT(3, k), MB / L, 10.0);
  expectNear(st.RTOT(2, k), P - 2.0 * MB / L - P * (L - a) / L, 10.0);
  // Span 2 loaded at 4.2 m from support 3 (global 16.8 m, position 56).
  solveVehiclePosition(f.run, 56, 2);
  expectNear(st.MTOT(1, 11, k), creparto * MB, 10.0);
  expectNear(st.RTOT(3, k), P * (L - a) / L + MB / L, 10.0);
  expectNear(st.RTOT(1, k), MB / L, 10.0);

  // The whole envelope, on the deck as it comes to the live loads (FLEX not factorised).
  RunFixture g;
  Store& whole = g.st();
  testdeck::finalSituation(whole, {L, L}, 11, kEI);
  whole.CARRO(1) = P;
  whole.CREPARTO = creparto;
  vehicleEnvelope(g.run);
  // Only the hogging over the support and the uplift at the far end go to the minima.
  EXPECT_LE(whole.MCARROMIN(1, 11), creparto * MB + 1e-4);
  EXPECT_LE(whole.RCARROMIN(1), MB / L + 1e-4);
  EXPECT_EQ(whole.MCARROMAX(1, 11), 0.0f);
}

// A span without moments rotates by exactly +0 at its ends, as the integration of its
// signed-zero ordinates gives; a section without stiffness makes the integration 0/0,
// and that NaN must come through as it did, not a zero taken for granted.
TEST(VehicleEnvelope, SpanWithoutMomentsRotatesAsItsIntegrationGives) {
  for (const bool stiffnessless : {false, true}) {
    SCOPED_TRACE(stiffnessless ? "a section with EI = 0" : "every section stiff");
    RunFixture f;
    Store& st = f.st();
    testdeck::finalSituation(st, {10.0f, 10.0f}, 11, kEI);
    if (stiffnessless) st.EISC(2, 4) = 0.0f;
    OwnTable<SectionTable> M0, V0;
    for (int s = 1; s <= 11; ++s) {
      M0(1, s) = static_cast<float>(s - 1) * (11.0f - static_cast<float>(s));
      M0(2, s) = (s % 2 == 0) ? -0.0f : 0.0f;
    }
    solveOnContinuousBeam(f.run, 1, M0, V0, 1, SectionAbscissae(st));
    EXPECT_NE(st.ROTI(1), 0.0f);
    if (stiffnessless) {
      EXPECT_TRUE(std::isnan(st.ROTI(2)));
      EXPECT_TRUE(std::isnan(st.ROTD(2)));
    } else {
      EXPECT_EQ(st.ROTI(2), 0.0f);
      EXPECT_EQ(st.ROTD(2), 0.0f);
      EXPECT_FALSE(std::signbit(st.ROTI(2)));
      EXPECT_FALSE(std::signbit(st.ROTD(2)));
    }
  }
}

TEST(VehicleEnvelope, ReportBlockShowsEveryFifthSection) {
  RunFixture f;
  Store& st = f.st();
  testdeck::finalSituation(st, {21.0f}, 11, kEI);
  st.CARRO(1) = 10.0f;
  st.CREPARTO = 1.0f;
  vehicleEnvelope(f.run);
  // Sections 1, 6, 11 of a span of 11 sections; 52.50 = P·L/4.
  const std::string expected =
      "\n\n\n\nENVOLVENTE DE ESFUERZOS DEL CARRO\n"
      "=================================\n"
      "\n"
      "VANO 1     1       2       3       4       5       6       7       8       9      10      11\n"
      "======\n"
      "\n"
      "M POS     0.00   52.50    0.00\n"
      "M NEG     0.00    0.00    0.00\n"
      "Q POS     9.86    5.00    0.00\n"
      "Q NEG     0.00   -4.86   -9.86\n"
      "\n";
  EXPECT_EQ(f.res.text(), expected);
}

}  // namespace
}  // namespace kavor
