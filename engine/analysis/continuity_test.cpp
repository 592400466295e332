// Simpson rule, flexibility matrix, band solver and superposition against closed-form
// values of beam theory.
#include "engine/analysis/continuity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace kavor {
namespace {

TEST(Simpson, WeightsOverElevenSections) {
  const float w[11] = {1, 4, 2, 4, 2, 4, 2, 4, 2, 4, 1};
  const float L = 30.0f, h = 3.0f;
  for (int s = 1; s <= 11; ++s) {
    RealT1<MAXSECC> f;
    f(s) = 1.0f;
    EXPECT_FLOAT_EQ(simpson(f, L, 11), w[s - 1] * h / 3.0f) << s;
  }
}

TEST(Simpson, ExactForACubic) {
  // x^3 - 2x over 0..4: 64 - 16 = 48, whatever the odd number of ordinates.
  const float L = 4.0f;
  for (int N : {3, 11, 51}) {
    RealT1<MAXSECC> f;
    for (int s = 1; s <= N; ++s) {
      const float x = static_cast<float>(s - 1) * L / static_cast<float>(N - 1);
      f(s) = x * x * x - 2.0f * x;
    }
    EXPECT_NEAR(simpson(f, L, N), 48.0f, 1e-4) << N;
  }
}

// A deck of equal spans of constant EI.
std::unique_ptr<Store> equalSpans(int nSpans, float L, float EI, int N = 11) {
  auto st = std::make_unique<Store>();
  st->NVANOS = nSpans;
  st->NETAPAS = 1;
  for (int i = 1; i <= nSpans; ++i) {
    st->LUZ(i) = L;
    st->XORIG(i) = static_cast<float>(i - 1) * L;
    st->XFINV(i) = static_cast<float>(i) * L;
    st->NSECC(i) = N;
    st->ETVANO(i) = 1;
    for (int s = 1; s <= N; ++s) st->EISC(i, s) = EI;
  }
  return st;
}

TEST(Flexibility, EqualSpansOfConstantStiffness) {
  const float L = 20.0f, EI = 1000.0f;
  auto st = equalSpans(3, L, EI);
  buildFlexibility(*st, 1);
  // D = B = L/(3 EI) at every span end, C = L/(6 EI) between the two ends.
  EXPECT_FLOAT_EQ(st->FLEX(1, 1), 2.0f * L / (3.0f * EI));
  EXPECT_FLOAT_EQ(st->FLEX(2, 1), 2.0f * L / (3.0f * EI));
  EXPECT_FLOAT_EQ(st->FLEX(1, 2), L / (6.0f * EI));
}

TEST(Flexibility, StiffnessChangesAlongTheSpan) {
  // Span 1 twice as stiff as span 2: F(2,2) = L/(3 EI1) + L/(3 EI2).
  auto st = equalSpans(2, 12.0f, 2000.0f);
  for (int s = 1; s <= 11; ++s) st->EISC(2, s) = 1000.0f;
  buildFlexibility(*st, 1);
  EXPECT_FLOAT_EQ(st->FLEX(1, 1), 12.0f / 6000.0f + 12.0f / 3000.0f);
}

// The span rotations are kept from one building to the next: a change of a single
// section's stiffness, of a length or of the number of sections must show in the next
// matrix all the same, each as the same deck built afresh after another deck gives it.
TEST(Flexibility, FollowsTheSpansWhenTheyChangeBetweenBuildings) {
  auto flex = [](Store& s) {
    buildFlexibility(s, 1);
    return std::vector<float>{s.FLEX(1, 1), s.FLEX(1, 2), s.FLEX(2, 1), s.FLEX(2, 2)};
  };
  const std::function<void(Store&)> changes[] = {
      [](Store& s) { s.EISC(2, 7) = 500.0f; },
      [](Store& s) { s.EISC(3, 1) = 0.0f; },
      [](Store& s) { s.LUZ(1) = 25.0f; },
      [](Store& s) {
        s.NSECC(2) = 9;
        for (int i = 1; i <= 9; ++i) s.EISC(2, i) = 1000.0f;
      },
  };
  auto st = equalSpans(3, 20.0f, 1000.0f);
  std::vector<float> earlier = flex(*st);
  for (size_t c = 0; c < std::size(changes); ++c) {
    SCOPED_TRACE(c);
    changes[c](*st);
    const std::vector<float> kept = flex(*st);
    EXPECT_NE(kept, earlier);
    auto fresh = equalSpans(3, 20.0f, 1000.0f);
    for (size_t d = 0; d <= c; ++d) changes[d](*fresh);
    flex(*equalSpans(2, 5.0f, 3.0f));
    EXPECT_EQ(kept, flex(*fresh));
    earlier = kept;
  }
}

TEST(Flexibility, SpansStillBeingCastAreCutOut) {
  const float L = 20.0f, EI = 1000.0f;
  const float C = L / (6.0f * EI);
  struct Case {
    const char* name;
    int etvano[4];
    int stage;
    float coupling12, coupling23;
  };
  const Case cases[] = {
      {"span 3 completed later", {1, 1, 2, 1}, 1, 0.0f, 0.0f},
      {"span 1 completed later", {2, 1, 1, 1}, 1, 0.0f, C},
      {"span 2 completed later", {1, 2, 1, 1}, 1, 0.0f, 0.0f},
      {"span 4 completed later", {1, 1, 1, 2}, 1, C, 0.0f},
      {"never completed: kept", {1, 0, 1, 1}, 1, C, C},
      {"final situation: kept", {1, 2, 1, 1}, 2, C, C},
      {"all complete", {1, 1, 1, 1}, 1, C, C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto st = equalSpans(4, L, EI);
    for (int i = 1; i <= 4; ++i) st->ETVANO(i) = c.etvano[i - 1];
    buildFlexibility(*st, c.stage);
    EXPECT_FLOAT_EQ(st->FLEX(1, 2), c.coupling12);
    EXPECT_FLOAT_EQ(st->FLEX(2, 2), c.coupling23);
    EXPECT_FLOAT_EQ(st->FLEX(2, 1), 2.0f * L / (3.0f * EI));  // diagonals stay
  }
}

TEST(BandSolve, TridiagonalSystemAndReuseOfItsFactors) {
  auto st = std::make_unique<Store>();
  // [4 1 0; 1 4 1; 0 1 4] x = [5 6 5] has x = [1 1 1].
  const float diag = 4.0f, off = 1.0f;
  for (int m = 1; m <= 3; ++m) {
    st->FLEX(m, 1) = diag;
    st->FLEX(m, 2) = off;
  }
  st->DROT(1) = 5.0f;
  st->DROT(2) = 6.0f;
  st->DROT(3) = 5.0f;
  TextWriter res;
  bandSolve(*st, res, 3, 1);
  for (int m = 1; m <= 3; ++m) EXPECT_FLOAT_EQ(st->DROT(m), 1.0f) << m;
  // Solve only, with the factors left in FLEX: x = [1 -1 2] gives b = [3 -1 7].
  st->DROT(1) = 3.0f;
  st->DROT(2) = -1.0f;
  st->DROT(3) = 7.0f;
  bandSolve(*st, res, 3, 2);
  EXPECT_NEAR(st->DROT(1), 1.0f, 1e-6);
  EXPECT_NEAR(st->DROT(2), -1.0f, 1e-6);
  EXPECT_NEAR(st->DROT(3), 2.0f, 1e-6);
  EXPECT_EQ(res.text(), "");
}

TEST(BandSolve, NonPositivePivotIsReportedOnceAndTheSolutionGoesOn) {
  auto st = std::make_unique<Store>();
  // Factored diagonals 1, 1 - 2*2 = -3, 1 - 1/(-3) ... : the first bad one is redundant 2.
  st->FLEX(1, 1) = 1.0f;
  st->FLEX(1, 2) = 2.0f;
  st->FLEX(2, 1) = 1.0f;
  st->FLEX(2, 2) = 1.0f;
  st->FLEX(3, 1) = -5.0f;
  st->FLEX(3, 2) = 0.0f;
  // [1 2 0; 2 1 1; 0 1 -5] x = b with x = [1 1 1]: b = [3 4 -4].
  st->DROT(1) = 3.0f;
  st->DROT(2) = 4.0f;
  st->DROT(3) = -4.0f;
  TextWriter res;
  bandSolve(*st, res, 3, 1);
  EXPECT_EQ(res.text(),
            "\n\n"
            "     ***NON POSITIVE STIFFNESS MATRIX**\n"
            "     DEGREE OF FREEDOM (DOF)=    2\n"
            "     DIAGONAL MATRIX TERM   =  -0.300000E+01\n");
  for (int m = 1; m <= 3; ++m) EXPECT_NEAR(st->DROT(m), 1.0f, 1e-5) << m;
}

TEST(BandSolve, NoRedundants) {
  auto st = std::make_unique<Store>();
  st->DROT(1) = 7.0f;
  TextWriter res;
  bandSolve(*st, res, 0, 1);
  EXPECT_EQ(st->DROT(1), 7.0f);
  EXPECT_EQ(res.text(), "");
}

TEST(Superpose, ContinuityMomentsAndShears) {
  auto st = equalSpans(2, 20.0f, 1000.0f);
  OwnTable<SectionTable> M0, V0;
  for (int i = 1; i <= 2; ++i) {
    for (int s = 1; s <= 11; ++s) {
      M0(i, s) = 1.0f;
      V0(i, s) = 2.0f;
    }
  }
  // Span 2 with MI = 10, MD = 20 T·m; span 1 with MD = 10.
  st->MHIPD(1, 4) = 10.0f;
  st->MHIPI(2, 4) = 10.0f;
  st->MHIPD(2, 4) = 20.0f;
  st->REACI(1, 4) = 3.0f;
  st->REACD(1, 4) = 4.0f;
  st->REACI(2, 4) = 5.0f;
  st->REACD(2, 4) = 6.0f;
  superpose(*st, 4, M0, V0, SectionAbscissae(*st));
  EXPECT_FLOAT_EQ(st->MTOT(2, 1, 4), 1.0f - 10.0f);
  EXPECT_FLOAT_EQ(st->MTOT(2, 6, 4), 1.0f - 15.0f);
  EXPECT_FLOAT_EQ(st->MTOT(2, 11, 4), 1.0f - 20.0f);
  EXPECT_FLOAT_EQ(st->VTOT(2, 3, 4), 2.0f - 0.5f);
  EXPECT_FLOAT_EQ(st->MTOT(1, 11, 4), 1.0f - 10.0f);
  EXPECT_FLOAT_EQ(st->VTOT(1, 3, 4), 2.0f - 0.5f);
  // Span 1: VH = -0.5; span 2: VH = -0.5.
  EXPECT_FLOAT_EQ(st->RTOT(1, 4), -0.5f + 3.0f);
  EXPECT_FLOAT_EQ(st->RTOT(2, 4), 0.5f + 4.0f - 0.5f + 5.0f);
  EXPECT_FLOAT_EQ(st->RTOT(3, 4), 0.5f + 6.0f);
  EXPECT_EQ(st->MTOT(1, 1, 3), 0.0f);  // other cases untouched
}

TEST(Superpose, OwnCaseOfASingleSpanIsItsSimpleSpanResult) {
  auto st = equalSpans(1, 20.0f, 1000.0f);
  for (int s = 1; s <= 11; ++s) {
    st->MOMK(1, s, 2) = static_cast<float>(s);
    st->CORK(1, s, 2) = -static_cast<float>(s);
  }
  st->REACI(1, 2) = 7.0f;
  st->REACD(1, 2) = 8.0f;
  superposeOwnCase(*st, 2, SectionAbscissae(*st));
  for (int s = 1; s <= 11; ++s) {
    EXPECT_EQ(st->MTOT(1, s, 2), static_cast<float>(s));
    EXPECT_EQ(st->VTOT(1, s, 2), -static_cast<float>(s));
  }
  EXPECT_EQ(st->RTOT(1, 2), 7.0f);
  EXPECT_EQ(st->RTOT(2, 2), 8.0f);
}

}  // namespace
}  // namespace kavor
