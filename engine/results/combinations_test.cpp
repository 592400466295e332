#include <gtest/gtest.h>

#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/results/combinations.h"

namespace kavor {
namespace {

constexpr float kPsi1 = 0.5f, kPsi2 = 0.25f;

// A prestressed deck (whose results read the service values) of two spans of three
// control sections each, in the final situation; the case values are set by hand.
void twoSpans(Store& st, float gradT) {
  st.CLASE = 2;
  st.OPCION = 3;
  st.NVANOS = 2;
  st.LUZ(1) = 20.0f;
  st.LUZ(2) = 15.5f;
  st.NSECC(1) = st.NSECC(2) = 3;
  st.NETAPAS = 1;
  st.IETAPA = 2;
  st.GRADT = gradT;
}

// Case values at one section: PP, CM, T, SC+, SC-, Carro+, Carro-.
void setCases(Store& st, int j, int n, const float (&M)[7], const float (&V)[7]) {
  for (int c = 1; c <= 7; ++c) {
    st.MTOT(j, n, c) = M[c - 1];
    st.VTOT(j, n, c) = V[c - 1];
  }
}

TEST(CombineActions, HypothesesListTheirLoadCasesInOrder) {
  RunFixture f;
  twoSpans(f.st(), 10.0f);
  combineActions(f.run, 1.0f, kPsi1, kPsi2);
  const Store& st = f.st();
  ASSERT_EQ(st.NHIP, 6);
  const std::vector<std::vector<int>> expected = {
      {1}, {1, 2}, {1, 2, 4, 5, 6, 7}, {1, 2, 3}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}};
  for (int h = 1; h <= 6; ++h) {
    ASSERT_EQ(st.NCASOSHIP(h), static_cast<int>(expected[h - 1].size())) << "hypothesis " << h;
    for (int idx = 1; idx <= st.NCASOSHIP(h); ++idx)
      EXPECT_EQ(st.HIPCASO(h, idx), expected[h - 1][idx - 1]) << "hypothesis " << h;
  }
}

// Without a thermal gradient only hypotheses 1 to 3 exist: whatever stands in the
// temperature slot is never combined.
TEST(CombineActions, NoThermalGradientLeavesThreeHypotheses) {
  RunFixture f;
  Store& st = f.st();
  twoSpans(st, 0.0f);
  setCases(st, 1, 2, {4, 1, 7, 2, -3, 1, -1}, {1, 1, 7, 1, -1, 1, -1});
  st.RTOT(1, 3) = 7.0f;
  combineActions(f.run, 1.0f, kPsi1, kPsi2);
  EXPECT_EQ(st.NHIP, 3);
  for (int h = 4; h <= 6; ++h) {
    EXPECT_EQ(st.NCASOSHIP(h), 0);
    EXPECT_EQ(st.MCOMB(1, 2, h), 0.0f);
    EXPECT_EQ(st.MSMAX(1, 2, h), 0.0f);
    EXPECT_EQ(st.RCOMB(1, h), 0.0f);
  }
  EXPECT_FLOAT_EQ(st.MCOMB(1, 2, 3), 5.0f + kPsi1 * (2.0f + 1.0f));
}

// Accumulated values: permanent loads always add; a variable action adds, times its
// coefficient, only where it has the sign of what is accumulated so far. Hypothesis 5
// takes PSI1 on temperature and PSI2 on the live loads, hypothesis 6 the reverse.
TEST(CombineActions, AccumulatedValuesAddOnlySameSignActions) {
  struct Case {
    const char* what;
    float M[7];
    float expected[6];
  };
  const float p1 = kPsi1, p2 = kPsi2;
  const Case cases[] = {
      {"sagging section: only SC+ and Carro+ and the warm gradient add",
       {4, 1, 6, 2, -3, 1, -1},
       {4, 5, 5 + p1 * 3, 5 + p1 * 6, 5 + p1 * 6 + p2 * 3, 5 + p2 * 6 + p1 * 3}},
      {"hogging section: only the negative envelopes and a cold gradient add",
       {-4, -1, -6, 2, -3, 1, -1},
       {-4, -5, -5 - p1 * 4, -5 - p1 * 6, -5 - p1 * 6 - p2 * 4, -5 - p2 * 6 - p1 * 4}},
      {"zero permanent moment: the first variable action met decides the sign",
       {0, 0, 0, 0, -3, 2, -1},
       {0, 0, -p1 * 4, 0, -p2 * 4, -p1 * 4}},
      {"zero permanent moment, positive first action",
       {0, 0, 0, 5, -3, 2, -1},
       {0, 0, p1 * 7, 0, p2 * 7, p1 * 7}},
  };
  for (const Case& c : cases) {
    RunFixture f;
    Store& st = f.st();
    twoSpans(st, 10.0f);
    // Moments at one section, the same values as shears at another and as reactions
    // at a support: the three kinds are combined alike and independently.
    for (int k = 1; k <= 7; ++k) {
      st.MTOT(2, 3, k) = c.M[k - 1];
      st.VTOT(1, 1, k) = c.M[k - 1];
      st.RTOT(3, k) = c.M[k - 1];
    }
    combineActions(f.run, 1.0f, kPsi1, kPsi2);
    for (int h = 1; h <= 6; ++h) {
      EXPECT_FLOAT_EQ(st.MCOMB(2, 3, h), c.expected[h - 1]) << c.what << ", hypothesis " << h;
      // The shears of hypotheses 1 and 2 alone are read later (by the service extremes).
      if (h <= 2) {
        EXPECT_FLOAT_EQ(st.VCOMB(1, 1, h), c.expected[h - 1]) << c.what << ", hypothesis " << h;
      }
      EXPECT_FLOAT_EQ(st.RCOMB(3, h), c.expected[h - 1]) << c.what << ", hypothesis " << h;
      EXPECT_EQ(st.MCOMB(2, 2, h), 0.0f);
    }
  }
}

// Over the stages the accumulated values grow by the increments of each slot, and the
// sign accumulated in earlier slots decides whether a later variable action is added.
TEST(CombineActions, AccumulationRunsOverTheStageSlots) {
  RunFixture f;
  Store& st = f.st();
  twoSpans(st, 0.0f);
  st.MTOT(1, 1, 1) = 3.0f;  // stage 1: self weight of span 1
  combineActions(f.run, 1.0f, kPsi1, kPsi2);
  setCases(st, 1, 1, {-1, -1, 0, 0, -6, 0, -2}, {0, 0, 0, 0, 0, 0, 0});  // final slot
  combineActions(f.run, 1.0f, kPsi1, kPsi2);
  EXPECT_FLOAT_EQ(st.MCOMB(1, 1, 1), 2.0f);
  // 3 − 1 − 1 = 1 still sagging, so the negative live loads are not added.
  EXPECT_FLOAT_EQ(st.MCOMB(1, 1, 3), 1.0f);
  // The service extremes use the accumulated permanent values and this slot's cases
  // (section 1: the smallest values are formed at the sections the report shows).
  EXPECT_FLOAT_EQ(st.MSMAX(1, 1, 3), 1.0f);
  EXPECT_FLOAT_EQ(st.MSMIN(1, 1, 3), 1.0f + kPsi1 * (-8.0f));
}

// Largest and smallest service values of every hypothesis at one section, for a warm
// and a cold gradient; the shears follow the same table.
TEST(CombineActions, ServiceExtremesFollowTheHypothesisTable) {
  const float p1 = kPsi1, p2 = kPsi2;
  // PP, CM, T, SC+, SC-, Carro+, Carro-
  const float warm[7] = {10, 2, 3, 4, -5, 6, -7};
  const float cold[7] = {10, 2, -3, 4, -5, 6, -7};
  const float m2 = 12, up = 10, down = -12;  // hypothesis 2, SC+ + Carro+, SC- + Carro-
  const float warmMax[6] = {10, m2, m2 + p1 * up, m2 + p1 * 3, m2 + p1 * up + p2 * 3,
                            m2 + p1 * 3 + p2 * up};
  const float warmMin[6] = {10, m2, m2 + p1 * down, m2, m2 + p1 * down, m2 + p2 * down};
  const float coldMax[6] = {10, m2, m2 + p1 * up, m2, m2 + p1 * up, m2 + p2 * up};
  const float coldMin[6] = {10, m2, m2 + p1 * down, m2 - p1 * 3, m2 + p1 * down - p2 * 3,
                            m2 - p1 * 3 + p2 * down};
  struct Row {
    const char* what;
    const float* cases;
    const float* mx;
    const float* mn;
  };
  for (const Row& r : {Row{"warm", warm, warmMax, warmMin}, Row{"cold", cold, coldMax, coldMin}}) {
    RunFixture f;
    Store& st = f.st();
    twoSpans(st, 10.0f);
    // Section 1, one the report shows: the smallest values and the shears are formed
    // there only.
    for (int k = 1; k <= 7; ++k) {
      st.MTOT(1, 1, k) = r.cases[k - 1];
      st.VTOT(1, 1, k) = r.cases[k - 1];
    }
    combineActions(f.run, 1.0f, kPsi1, kPsi2);
    for (int h = 1; h <= 6; ++h) {
      EXPECT_FLOAT_EQ(st.MSMAX(1, 1, h), r.mx[h - 1]) << r.what << " gradient, hypothesis " << h;
      EXPECT_FLOAT_EQ(st.MSMIN(1, 1, h), r.mn[h - 1]) << r.what << " gradient, hypothesis " << h;
      EXPECT_FLOAT_EQ(st.VSMAX(1, 1, h), r.mx[h - 1]) << r.what << " gradient, hypothesis " << h;
      EXPECT_FLOAT_EQ(st.VSMIN(1, 1, h), r.mn[h - 1]) << r.what << " gradient, hypothesis " << h;
    }
  }
}

// MOMENTAC.TXT as the sequencer reads it: labels and values, then a row per section
// with the moments times 10. The PP column holds the self weight of the earlier
// slots (before this call adds its own); the other columns are this slot's cases.
TEST(CombineActions, MomentTableForTheSequencer) {
  RunFixture f;
  Store& st = f.st();
  twoSpans(st, 10.0f);
  st.MTOT(1, 2, 1) = 12.5f;  // stage 1
  combineActions(f.run, 1.0f, 0.6f, 0.2f);
  EXPECT_NE(f.folder.file("MOMENTAC.TXT").find("  1   2        0.000"), std::string::npos)
      << "first slot: nothing accumulated yet";

  setCases(st, 1, 2, {1, 2.25f, -3, 4, -5, 6, -7.125f}, {0, 0, 0, 0, 0, 0, 0});
  st.MTOT(2, 3, 1) = 0.0f;
  st.MTOT(2, 3, 5) = -1234.5678f;
  combineActions(f.run, 1.0f, 0.6f, 0.2f);
  const std::string expected =
      " PSI1\n"
      " 0.6\n"
      " PSI2\n"
      " 0.2\n"
      " VANOS\n"
      " 2\n"
      " 20\n"
      " 15.5\n"
      " SECCIONES DE CONTROL\n"
      " 3\n"
      "Vano, Sec.Control, PP, CM, T, SC+, SC-, Carro+, Carro-\n"
      "  1   1        0.000       0.000       0.000       0.000       0.000       0.000       0.000\n"
      "  1   2      125.000      22.500     -30.000      40.000     -50.000      60.000     -71.250\n"
      "  1   3        0.000       0.000       0.000       0.000       0.000       0.000       0.000\n"
      "  2   1        0.000       0.000       0.000       0.000       0.000       0.000       0.000\n"
      "  2   2        0.000       0.000       0.000       0.000       0.000       0.000       0.000\n"
      "  2   3        0.000       0.000       0.000       0.000  -12345.678       0.000       0.000\n";
  EXPECT_EQ(f.folder.file("MOMENTAC.TXT"), expected);
  EXPECT_FLOAT_EQ(st.MCOMB(1, 2, 1), 13.5f);
}

}  // namespace
}  // namespace kavor
