#include <gtest/gtest.h>

#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/results/combinations.h"
#include "engine/results/design_efforts.h"

namespace kavor {
namespace {

// A deck of two spans of eleven sections, all cast in stage 1, in the final situation
// of a one-stage process. The case increments are set by hand; the hypotheses come
// from the combination step.
void deck(RunFixture& f, float gradT) {
  Store& st = f.st();
  st.NVANOS = 2;
  st.LUZ(1) = st.LUZ(2) = 20.0f;
  st.NSECC(1) = st.NSECC(2) = 11;
  st.NETAPAS = 1;
  st.IETAPA = 2;
  st.GRADT = gradT;
  for (int j = 1; j <= 2; ++j)
    for (int n = 1; n <= 11; ++n) st.ETSEC(j, n) = 1;
  combineActions(f.run, 1.0f, 0.5f, 0.5f);  // HIPCASO and NHIP
}

void setCases(Store& st, int j, int n, const float (&M)[7]) {
  for (int c = 1; c <= 7; ++c) {
    st.MTOT(j, n, c) = M[c - 1];
    st.VTOT(j, n, c) = M[c - 1];
  }
}

// Partial factors by the sign of each effect: 1.5 with the envelope sought, 0.9 for a
// permanent action against it, 0 for a variable action against it.
TEST(DesignEfforts, PartialFactorsFollowTheSignOfEachEffect) {
  RunFixture f;
  deck(f, 0.0f);
  Store& st = f.st();
  // PP and CM sagging, SC+ and Carro+ zero, SC- and Carro- hogging.
  setCases(st, 1, 6, {2, 1, 0, 0, -3, 0, -0.5f});
  // Hogging permanent loads and sagging live loads.
  setCases(st, 2, 1, {-2, -1, 0, 4, 0, 1, 0});
  designEfforts(f.run);

  const struct {
    int j, n;
    float pos[3], neg[3];
  } rows[] = {
      {1, 6, {3.0f, 4.5f, 4.5f}, {1.8f, 2.7f, 2.7f - 5.25f}},
      {2, 1, {-1.8f, -2.7f, -2.7f + 7.5f}, {-3.0f, -4.5f, -4.5f}},
  };
  for (const auto& r : rows) {
    for (int h = 1; h <= 3; ++h) {
      EXPECT_FLOAT_EQ(st.MDPOSH(r.j, r.n, h), r.pos[h - 1]) << r.j << "," << r.n << " h" << h;
      EXPECT_FLOAT_EQ(st.MDNEGH(r.j, r.n, h), r.neg[h - 1]) << r.j << "," << r.n << " h" << h;
      EXPECT_FLOAT_EQ(st.QDPOSH(r.j, r.n, h), r.pos[h - 1]) << r.j << "," << r.n << " h" << h;
      EXPECT_FLOAT_EQ(st.QDNEGH(r.j, r.n, h), r.neg[h - 1]) << r.j << "," << r.n << " h" << h;
    }
  }
  // Envelopes over the hypotheses, never on the wrong side of zero.
  EXPECT_FLOAT_EQ(st.MDPOS(1, 6), 4.5f);
  EXPECT_FLOAT_EQ(st.MDNEG(1, 6), -2.55f);
  EXPECT_FLOAT_EQ(st.MDPOS(2, 1), 4.8f);
  EXPECT_FLOAT_EQ(st.MDNEG(2, 1), -4.5f);
  EXPECT_FLOAT_EQ(st.QDPOS(1, 6), 4.5f);
  EXPECT_EQ(st.MDNEG(1, 11), 0.0f);  // an unloaded section, as the report shows it
}

// The case tables hold stage increments: each is weighted by its own sign and the design
// values of a hypothesis add up over the slots, while the envelope is rebuilt.
TEST(DesignEfforts, StageIncrementsAreWeightedOneByOne) {
  RunFixture f;
  deck(f, 0.0f);
  Store& st = f.st();
  st.IETAPA = 1;
  st.MTOT(1, 6, 1) = 2.0f;
  designEfforts(f.run);
  st.IETAPA = 2;
  st.MTOT(1, 6, 1) = -1.0f;
  designEfforts(f.run);
  // 1.5·2 + 0.9·(−1) and 0.9·2 + 1.5·(−1), not the factors of the total 1.
  EXPECT_FLOAT_EQ(st.MDPOSH(1, 6, 1), 2.1f);
  EXPECT_FLOAT_EQ(st.MDNEGH(1, 6, 1), 0.3f);
  EXPECT_FLOAT_EQ(st.MDPOS(1, 6), 2.1f);
  EXPECT_EQ(st.MDNEG(1, 6), 0.0f);
}

// The initial hyperstatic effect of prestress is added where it has the sign of the
// design value, the deferred one otherwise; the slot of the last construction stage
// adds neither.
TEST(DesignEfforts, HyperstaticEffectsOfPrestressBySign) {
  struct Case {
    int stage;
    float pos, neg;
  };
  // Design values before the hyperstatic terms: +3 (positive) and +1.8 (negative
  // envelope, self weight 2 with factor 0.9). MHT0 = 0.5, MHTD = -0.25.
  for (const Case& c : {Case{2, 3.5f, 2.3f}, Case{1, 3.0f, 1.8f}}) {
    RunFixture f;
    deck(f, 0.0f);
    Store& st = f.st();
    st.CLASE = 2;  // a prestressed deck under option 4: its results form the hyperstatics
    st.OPCION = 4;
    st.IETAPA = c.stage;
    st.MTOT(1, 6, 1) = 2.0f;
    st.MHT0(1, 6) = 0.5f;
    st.MHTD(1, 6) = -0.25f;
    st.MTOT(1, 11, 1) = -2.0f;  // negative values meet a positive initial effect
    st.MHT0(1, 11) = 0.5f;
    st.MHTD(1, 11) = -0.25f;
    designEfforts(f.run);
    EXPECT_FLOAT_EQ(st.MDPOSH(1, 6, 1), c.pos) << "stage " << c.stage;
    EXPECT_FLOAT_EQ(st.MDNEGH(1, 6, 1), c.neg) << "stage " << c.stage;
    const float deferred = c.stage == 2 ? -0.25f : 0.0f;
    EXPECT_FLOAT_EQ(st.MDNEGH(1, 11, 1), -3.0f + deferred) << "stage " << c.stage;
    EXPECT_FLOAT_EQ(st.MDPOSH(1, 11, 1), -1.8f + deferred) << "stage " << c.stage;
  }
}

// Sections are processed in deck order up to the first one not cast yet: from there on
// nothing is added and the envelopes print 0.00, even where a later section is cast.
TEST(DesignEfforts, StopsAtTheFirstSectionNotCast) {
  RunFixture f;
  deck(f, 10.0f);
  Store& st = f.st();
  st.NETAPAS = 2;
  st.IETAPA = 1;
  for (int n = 1; n <= 11; ++n) st.ETSEC(2, n) = 2;
  st.ETSEC(2, 1) = 1;
  for (int j = 1; j <= 2; ++j)
    for (int n = 1; n <= 11; ++n) st.MTOT(j, n, 1) = 10.0f;
  st.ETSEC(1, 9) = 2;  // section 9 of span 1 is cast later than 10 and 11
  designEfforts(f.run);
  // Section 9 is not cast: from it on nothing is added, to section 11 neither. (The
  // design values are worked out at the sections the report shows, 1, 6 and 11.)
  EXPECT_FLOAT_EQ(st.MDPOSH(1, 6, 1), 15.0f);
  EXPECT_EQ(st.MDPOSH(1, 11, 1), 0.0f);
  EXPECT_EQ(st.MDPOS(2, 1), 0.0f);
  for (int h = 1; h <= 6; ++h) EXPECT_EQ(st.MDPOSH(2, 1, h), 0.0f);

  printDesignEfforts(f.run);
  const std::string expected =
      "\n\n\n\n========================================\n"
      "ESFUERZOS DE CALCULO PARA COMPROBACION Y\n"
      "DIMENSIONAMIENTO DE LA SECCION EN ROTURA\n"
      "========================================\n"
      "\n"
      "VANO 1     1       2       3       4       5       6       7       8       9      10      11\n"
      "Md POS   15.00   15.00    0.00\n"
      "Md NEG    0.00    0.00    0.00\n"
      "Qd POS    0.00    0.00    0.00\n"
      "Qd NEG    0.00    0.00    0.00\n"
      "\n"
      "VANO 2     1       2       3       4       5       6       7       8       9      10      11\n"
      "Md POS    0.00    0.00    0.00\n"
      "Md NEG    0.00    0.00    0.00\n"
      "Qd POS    0.00    0.00    0.00\n"
      "Qd NEG    0.00    0.00    0.00\n"
      "\n";
  EXPECT_EQ(f.res.text(), expected);
}

}  // namespace
}  // namespace kavor
