#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/run_fixture.h"
#include "engine/prestress/deflections.h"

namespace kavor {
namespace {

// The second differences of the solution against the right-hand side: the defining
// equations of the span deflection, whatever the load.
void expectSolves(const RealT1<MAXSECC>& r, int N, const RealT1<MAXSECC>& y, double scale) {
  EXPECT_EQ(y(1), 0.0f);
  EXPECT_EQ(y(N), 0.0f);
  for (int i = 2; i <= N - 1; ++i) {
    const double residual = double(y(i - 1)) - 2.0 * y(i) + y(i + 1) + r(i);
    EXPECT_NEAR(residual, 0.0, 1e-5 * scale) << "N " << N << ", section " << i;
  }
}

TEST(SpanDeflectionSolver, SatisfiesTheSecondDifferencesForAnyLoad) {
  for (int N : {3, 4, 11, 51}) {
    // Any four shapes, solved two and four side by side.
    RealT1<MAXSECC> r[4], y2[2], y4[4];
    for (int s = 1; s <= N; ++s) {
      r[0](s) = std::sin(0.7f * s) + 0.1f * s;
      r[1](s) = -3.0f * std::cos(1.3f * s) + 0.02f * s * s;
      r[2](s) = s % 3 == 0 ? 5.0f : -1.0f;
      r[3](s) = 1.0e-3f * s;
    }
    solveSpanDeflections<2>({r[1], r[3]}, N, y2);
    solveSpanDeflections(r, N, y4);
    const double scales[4] = {1.0, 10.0, 10.0, 1.0e-2};
    for (int l = 0; l < 4; ++l) expectSolves(r[l], N, y4[l], scales[l] * N * N);
    for (int s = 1; s <= N; ++s) {
      EXPECT_EQ(y2[0](s), y4[1](s));  // the same steps whatever runs beside them
      EXPECT_EQ(y2[1](s), y4[3](s));
    }
  }
}

// A uniform moment M over the span: y(x) = M/(2EI)·x·(x − L), exact at the sections
// (the second difference of a parabola is exact), −M·L²/(8EI) at midspan.
void uniformMomentSpan(Store& st, int j, float L, float EI, float M1, float M2) {
  st.LUZ(j) = L;
  st.NSECC(j) = 11;
  st.ETVANO(j) = 1;
  for (int s = 1; s <= 11; ++s) {
    st.EISC(j, s) = EI;
    st.MCOMB(j, s, 1) = M1;
    st.MCOMB(j, s, 2) = M2;
  }
}

double parabola(double M, double EI, double L, double x) { return M / (2.0 * EI) * x * (x - L); }

TEST(Deflections, UniformMomentGivesTheParabola) {
  RunFixture f;
  Store& st = f.st();
  const float L = 20.0f, EI = 4.0e5f, M1 = 100.0f, M2 = -60.0f;
  st.NVANOS = 2;
  uniformMomentSpan(st, 1, L, EI, M1, M2);
  uniformMomentSpan(st, 2, L, EI, M1, M2);
  st.ETVANO(2) = 2;  // not completed in stage 1
  st.FLEH1(2, 6) = 0.123f;
  st.IETAPA = 1;
  deflections(f.run);

  const double midspan = -M1 * L * L / (8.0 * EI);  // -0.0125 m, sagging goes down
  EXPECT_NEAR(st.FLEH1(1, 6), midspan, 1e-6);
  for (int s = 1; s <= 11; ++s) {
    const double x = (s - 1) * 2.0;
    EXPECT_NEAR(st.FLEH1(1, s), parabola(M1, EI, L, x), 1e-7) << s;
    EXPECT_NEAR(st.FLEH2(1, s), parabola(M2, EI, L, x), 1e-7) << s;
    // A reinforced deck lists no groups: no prestress deflection.
    EXPECT_EQ(st.FLEP0(1, s), 0.0f);
    EXPECT_EQ(st.FLEPD(1, s), 0.0f);
  }
  // A span not completed yet keeps what it had.
  EXPECT_EQ(st.FLEH1(2, 6), 0.123f);
  EXPECT_EQ(st.FLEH1(2, 5), 0.0f);
}

// Spans are solved two at a time where they can be: each completed span, whatever the
// spans beside it (paired, of another number of sections, not completed), gets the
// parabola of its own moment.
TEST(Deflections, EverySpanGetsItsOwnDeflectionWhateverItsNeighbours) {
  RunFixture f;
  Store& st = f.st();
  const float L = 20.0f, EI = 4.0e5f;
  struct Span {
    int sections, stage;
  };
  const Span spans[] = {{11, 1}, {11, 1}, {9, 1}, {11, 1}, {11, 2}, {11, 1}, {11, 1}};
  st.NVANOS = 7;
  for (int j = 1; j <= 7; ++j) {
    uniformMomentSpan(st, j, L, EI, 10.0f * j, -3.0f * j);
    st.NSECC(j) = spans[j - 1].sections;
    st.ETVANO(j) = spans[j - 1].stage;
  }
  st.IETAPA = 1;
  deflections(f.run);
  for (int j = 1; j <= 7; ++j) {
    SCOPED_TRACE(j);
    const int N = spans[j - 1].sections;
    for (int s = 1; s <= N; ++s) {
      const double x = (s - 1) * L / (N - 1);
      const bool completed = spans[j - 1].stage == 1;
      EXPECT_NEAR(st.FLEH1(j, s), completed ? parabola(10.0 * j, EI, L, x) : 0.0, 1e-7) << s;
      EXPECT_NEAR(st.FLEH2(j, s), completed ? parabola(-3.0 * j, EI, L, x) : 0.0, 1e-7) << s;
    }
  }
}

// Prestress of one group with a constant eccentricity e and force P: the moment P·e
// (negative below the centroid) bends the span up by the parabola of a uniform moment,
// initially with PANC·FPRET and finally with PFIN. A second stage that tensions another
// group adds its deflection to the first's.
TEST(Deflections, PrestressOfTheGroupsOfEveryStageAccumulates) {
  RunFixture f;
  Store& st = f.st();
  const float L = 20.0f, EI = 4.0e5f;
  st.NVANOS = 1;
  uniformMomentSpan(st, 1, L, EI, 0.0f, 0.0f);
  st.ETVANO(1) = 1;
  auto group = [&](int g, float panc, float e) {
    st.VANOINI(g) = st.VANOFIN(g) = 1;
    st.ISECINI(g) = 1;
    st.ISECFIN(g) = 11;
    st.PANC(g) = panc;
    for (int s = 1; s <= 11; ++s) {
      st.EXCEN(1, s, g) = e;
      st.FPRET(1, s, g) = 0.9f;
      st.PFIN(1, s, g) = 0.75f * panc;
    }
  };
  group(3, 400.0f, -0.2f);
  group(5, 200.0f, -0.1f);
  st.NGRUP = 1;
  st.LGRUP(1, 1) = 3;
  st.IETAPA = 1;
  deflections(f.run);
  for (int s = 1; s <= 11; ++s) {
    const double x = (s - 1) * 2.0;
    EXPECT_NEAR(st.FLEP0(1, s), parabola(400.0 * 0.9 * -0.2, EI, L, x), 1e-7) << s;
    EXPECT_NEAR(st.FLEPD(1, s), parabola(300.0 * -0.2, EI, L, x), 1e-7) << s;
  }
  EXPECT_GT(st.FLEP0(1, 6), 0.0f);  // camber

  st.IETAPA = 2;
  st.LGRUP(2, 1) = 5;
  deflections(f.run);
  for (int s = 1; s <= 11; ++s) {
    const double x = (s - 1) * 2.0;
    EXPECT_NEAR(st.FLEP0(1, s), parabola(-72.0 - 18.0, EI, L, x), 1e-7) << s;
    EXPECT_NEAR(st.FLEPD(1, s), parabola(-60.0 - 15.0, EI, L, x), 1e-7) << s;
  }
}

// Where the tendons of a group do not reach (before ISECINI in its first span, after
// ISECFIN in its last) only the hyperstatic moment PANC·MHU0 bends the span.
TEST(Deflections, IsostaticPrestressOnlyWhereTheGroupReaches) {
  RunFixture f;
  Store& st = f.st();
  const float L = 20.0f, EI = 4.0e5f, h = 2.0f;
  st.NVANOS = 1;
  uniformMomentSpan(st, 1, L, EI, 0.0f, 0.0f);
  const int g = 1;
  st.VANOINI(g) = st.VANOFIN(g) = 1;
  st.ISECINI(g) = 3;
  st.ISECFIN(g) = 8;
  st.PANC(g) = 100.0f;
  for (int s = 1; s <= 11; ++s) {
    st.EXCEN(1, s, g) = -0.3f;
    st.FPRET(1, s, g) = 1.0f;
    st.PFIN(1, s, g) = 80.0f;
    st.MHU0(1, s, g) = 0.05f;
    st.MHUD(1, s, g) = 0.04f;
  }
  st.NGRUP = 1;
  st.LGRUP(1, 1) = g;
  st.IETAPA = 1;
  deflections(f.run);
  // Curvature times h² from the second differences, section by section.
  for (int s = 2; s <= 10; ++s) {
    const bool covered = s >= 3 && s <= 8;
    const double M0 = 100.0 * 0.05 + (covered ? 100.0 * -0.3 : 0.0);
    const double MD = 100.0 * 0.04 + (covered ? 80.0 * -0.3 : 0.0);
    const double d0 = double(st.FLEP0(1, s - 1)) - 2.0 * st.FLEP0(1, s) + st.FLEP0(1, s + 1);
    const double dD = double(st.FLEPD(1, s - 1)) - 2.0 * st.FLEPD(1, s) + st.FLEPD(1, s + 1);
    EXPECT_NEAR(d0, h * h * M0 / EI, 1e-8) << s;
    EXPECT_NEAR(dD, h * h * MD / EI, 1e-8) << s;
  }
}

}  // namespace
}  // namespace kavor
