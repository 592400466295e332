// Losses, prestress stresses, elongation and hyperstatic totals on small decks filled
// by hand. Expected values are worked by hand from the section of the test deck
// (A = 6.4 m2, I = 0.341333 m4, v = ±0.4 m), n = 2.0E7/3.5E6 and the tendon area.
#include "engine/prestress/losses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/prestress_test_deck.h"

namespace kavor {
namespace {

using testing::addGroup;
using testing::kTendon;
using testing::linesOf;
using testing::setUpDeck;

constexpr float kSteel = 2.0e7f;

// ---------------------------------------------------------------------------------
// Time-dependent losses

struct LossCase {
  const char* what;
  float creep, shrinkage, relaxation, ratio, moment2, unitHyperstatic;
  float expected;  // final force at mid-span, T
};

TEST(TimeDependentLosses, FinalForceAgainstHandCalculation) {
  // 1000 T anchorage force on 50 tendons at e = -0.28 m.
  const LossCase cases[] = {
      {"no creep, shrinkage or relaxation: the force after friction", 0, 0, 0, 0.9f, 500, 0.1f,
       900.0f},
      {"relaxation 0.05 alone takes 5 % of the force after friction", 0, 0, 0.05f, 0.9f, 500, 0.1f,
       855.0f},
      // sigma_cp = -1000/6.4 - (1000·0.0784 + 100·(-0.28))/I = -303.90625,
      // sigma_M = 0.28·500/I = 410.15625, D = -sigma_p = -1000/0.007 (creep 2),
      // dPcs = -((106.25)·2·n - 6000)·1000/D = -33.5, dPr = -(1000 - 67)·0.05 = -46.65.
      {"creep 2, shrinkage -3E-4, relaxation 0.05", 2.0f, -0.0003f, 0.05f, 1.0f, 500, 0.1f,
       919.85f},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunFixture f;
    Store& st = f.st();
    setUpDeck(st, 1, 11, 20.0f);
    st.FLUENC = c.creep;
    st.RETRAC = c.shrinkage;
    st.RELAJ = c.relaxation;
    addGroup(st, 1, 1, 1, 1000.0f, 50, -0.28f);
    for (int s = 1; s <= 11; ++s) {
      st.FPRET(1, s, 1) = c.ratio;
      st.MCOMB(1, s, 2) = c.moment2;
      st.MHU0(1, s, 1) = c.unitHyperstatic;
    }
    timeDependentLosses(f.run);
    EXPECT_NEAR(st.PFIN(1, 6, 1), c.expected, 0.01f);
    EXPECT_FLOAT_EQ(st.PFIN(1, 1, 1), st.PFIN(1, 11, 1));
  }
}

TEST(TimeDependentLosses, NegativeShrinkageIncreasesTheLoss) {
  float finalForce[2];
  const float shrinkage[2] = {0.0f, -0.0003f};
  for (int i = 0; i < 2; ++i) {
    RunFixture f;
    Store& st = f.st();
    setUpDeck(st, 1, 11, 20.0f);
    st.FLUENC = 2.0f;
    st.RETRAC = shrinkage[i];
    addGroup(st, 1, 1, 1, 1000.0f, 50, -0.28f);
    timeDependentLosses(f.run);
    finalForce[i] = st.PFIN(1, 6, 1);
  }
  // Shrinkage alone (no permanent moment, no hyperstatics): the steel shortens by
  // 3E-4, a loss of EP·3E-4·Ap = 42 T less the small creep recovery of D.
  EXPECT_LT(finalForce[1], finalForce[0] - 40.0f);
}

TEST(TimeDependentLosses, SectionsNotCastOrNotCoveredKeepTheirForce) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  addGroup(st, 1, 1, 1, 1000.0f, 50, -0.28f);
  st.ISECINI(1) = 3;
  st.ETSEC(1, 11) = 2;
  for (int s = 1; s <= 11; ++s) st.PFIN(1, s, 1) = -7.0f;
  timeDependentLosses(f.run);
  EXPECT_EQ(st.PFIN(1, 2, 1), -7.0f);   // before the first covered section
  EXPECT_EQ(st.PFIN(1, 11, 1), -7.0f);  // cast in stage 2
  EXPECT_EQ(st.PFIN(1, 3, 1), 1000.0f);
}

// ---------------------------------------------------------------------------------
// Elongation and elastic shortening

struct ElongationCase {
  const char* what;
  int spans, sections, firstSection;
  float startLevel, endLevel;  // eccentricity at the ends of each span
  double expected;             // m
};

TEST(Elongation, StraightTendonOfConstantForceElongatesPLOverEpAp) {
  const double P = 1000.0, Ap = 50 * 0.00014, L = 20.0;
  const ElongationCase cases[] = {
      {"one span, 51 sections", 1, 51, 1, -0.28f, -0.28f, P * L / (2.0e7 * Ap)},
      {"two spans add up", 2, 51, 1, -0.28f, -0.28f, 2 * P * L / (2.0e7 * Ap)},
      {"sloped straight tendon: developed length sqrt(L^2 + 0.4^2)", 1, 21, 1, -0.3f, 0.1f,
       P * std::sqrt(L * L + 0.16) / (2.0e7 * Ap)},
      // Starting at section 2 of 11 leaves 10 points over 18 m: an even count.
      {"tendon from section 2, even point count", 1, 11, 2, -0.28f, -0.28f,
       P * 18.0 / (2.0e7 * Ap)},
  };
  for (const ElongationCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunFixture f;
    Store& st = f.st();
    setUpDeck(st, c.spans, c.sections, 20.0f);
    addGroup(st, 3, 1, c.spans, 1000.0f, 50, c.startLevel);
    st.ISECINI(3) = c.firstSection;
    for (int j = 1; j <= c.spans; ++j)
      for (int s = 1; s <= c.sections; ++s)
        st.EXCEN(j, s, 3) =
            c.startLevel + (c.endLevel - c.startLevel) * static_cast<float>(s - 1) /
                               static_cast<float>(c.sections - 1);
    elongation(f.run);
    EXPECT_NEAR(st.ALARG(3), c.expected, 1e-6);
  }
}

TEST(Elongation, AccumulatesOverTheStagesThatListTheGroup) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f, 2);
  addGroup(st, 1, 1, 1, 1000.0f, 50, -0.28f);
  elongation(f.run);
  st.IETAPA = 2;
  st.NGRUP = 0;
  addGroup(st, 1, 1, 1, 1000.0f, 50, -0.28f);
  elongation(f.run);
  EXPECT_NEAR(st.ALARG(1), 2 * 1000.0 * 20.0 / (2.0e7 * 50 * 0.00014), 1e-6);
}

TEST(Elongation, ElasticShorteningFactorAtEveryCoveredSection) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 2, 11, 20.0f);
  addGroup(st, 1, 1, 2, 1000.0f, 50, -0.28f);
  st.ISECFIN(1) = 9;  // the group ends at section 9 of span 2
  for (int s = 1; s <= 11; ++s) st.FPRET(2, s, 1) = 0.8f;
  st.PTES(2, 10, 1) = 5.0f;
  elongation(f.run);
  // 1 + n·Ap·(1/A + e²/I) = 1 + (2E7/3.5E6)·0.007·(0.15625 + 0.0784/0.341333) = 1.0154375
  const double factor = 1.0 + 2.0e7 / 3.5e6 * 0.007 * (1.0 / 6.4 + 0.0784 / 0.34133333);
  EXPECT_NEAR(st.PTES(1, 1, 1), 1000.0 * factor, 1e-3);
  EXPECT_NEAR(st.PTES(1, 11, 1), 1000.0 * factor, 1e-3);
  EXPECT_NEAR(st.PTES(2, 9, 1), 800.0 * factor, 1e-3);
  EXPECT_EQ(st.PTES(2, 10, 1), 0.0f);  // built, beyond the tendon's end
}

// ---------------------------------------------------------------------------------
// Prestress stresses

// 1000 T at e = -0.28 m with 0.1 T·m of hyperstatic moment per tonne: the moment of
// the prestress is -280 + 100 = -180 T·m, so top = -156.25 + 180·0.4/I = 54.6875 and
// bottom = -156.25 - 180·0.4/I = -367.1875 T/m2.
TEST(PrestressStresses, InitialStressesAndServiceTotals) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  addGroup(st, 1, 1, 1, 1000.0f, 50, -0.28f);
  for (int s = 1; s <= 11; ++s) {
    st.MHU0(1, s, 1) = 0.1f;
    st.MSMAX(1, s, 1) = 300.0f;
    if (s % 5 == 1) st.MSMIN(1, s, 1) = -100.0f;  // the sections shown
  }
  st.ETSEC(1, 11) = 2;
  st.STSMAX(1, 11, 1) = 7.0f;
  st.STSMAX(1, 6, 2) = 8.0f;
  initialPrestressStresses(f.run);
  EXPECT_NEAR(st.SPSUP(1, 6, 1), 54.6875f, 1e-3f);
  EXPECT_NEAR(st.SPINF(1, 6, 1), -367.1875f, 1e-3f);
  // With 300 T·m: -/+ 0.4·300/I = 351.5625; with -100 T·m: 117.1875.
  EXPECT_NEAR(st.STSMAX(1, 6, 1), -296.875f, 1e-3f);
  EXPECT_NEAR(st.STIMAX(1, 6, 1), -15.625f, 1e-3f);
  EXPECT_NEAR(st.STSMIN(1, 6, 1), 171.875f, 1e-3f);
  EXPECT_NEAR(st.STIMIN(1, 6, 1), -484.375f, 1e-3f);
  // A section not yet cast is left alone, and so is every hypothesis but the self
  // weight, the only one a construction stage reports.
  EXPECT_EQ(st.SPSUP(1, 11, 1), 0.0f);
  EXPECT_EQ(st.STSMAX(1, 11, 1), 7.0f);
  EXPECT_EQ(st.STSMAX(1, 6, 2), 8.0f);
}

TEST(PrestressStresses, FinalStressesUseFinalForceAndDeferredHyperstaticsEverywhere) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  addGroup(st, 1, 1, 1, 1000.0f, 50, -0.28f);
  for (int s = 1; s <= 11; ++s) {
    st.PFIN(1, s, 1) = 900.0f;
    st.MHU0(1, s, 1) = 5.0f;  // must not be used
    st.MHUD(1, s, 1) = 0.1f;
    st.MSMAX(1, s, 1) = 300.0f;
  }
  st.ETSEC(1, 11) = 2;
  finalPrestressStresses(f.run);
  // -900/6.4 - (-252 + 100)·0.4/I = -140.625 + 178.125
  EXPECT_NEAR(st.SPDSUP(1, 6, 1), 37.5f, 1e-3f);
  EXPECT_NEAR(st.STSMAXD(1, 6, 1), 37.5f - 351.5625f, 1e-3f);
  // The final totals are formed at sections not yet cast too.
  EXPECT_NEAR(st.STSMAXD(1, 11, 1), -351.5625f, 1e-3f);
}

TEST(PrestressStresses, SectionsOutsideTheTendonGetNoStressFromIt) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  addGroup(st, 1, 1, 1, 1000.0f, 50, -0.28f);
  st.XINIC(1, 1) = 5.0f;
  st.XFIN(1, 1) = 15.0f;
  st.ISECINI(1) = 4;
  st.ISECFIN(1) = 8;
  initialPrestressStresses(f.run);
  EXPECT_EQ(st.SPSUP(1, 3, 1), 0.0f);
  EXPECT_EQ(st.SPINF(1, 9, 1), 0.0f);
  EXPECT_NEAR(st.SPINF(1, 4, 1), -156.25f - 280.0f * 0.4f / testing::kInertia, 1e-3f);
}

// Stage 1 tensions 1000 T, stage 2 another 500 T, the final situation lists nothing.
float stressInStages(int option, int slot) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f, 2);
  st.OPCION = option;
  addGroup(st, 1, 1, 1, 1000.0f, 50, -0.28f);
  initialPrestressStresses(f.run);
  st.IETAPA = 2;
  st.NGRUP = 0;
  addGroup(st, 2, 1, 1, 500.0f, 25, -0.28f);
  initialPrestressStresses(f.run);
  st.IETAPA = 3;
  st.NGRUP = 0;
  initialPrestressStresses(f.run);
  return st.SPINF(1, 6, stressSlot(slot));
}

TEST(PrestressStresses, StagesAccumulateUnderOption4AndNotUnderOption3) {
  // Bottom fibre per tonne: -1/6.4 - 0.28·0.4/I = -0.484375.
  EXPECT_NEAR(stressInStages(4, 2), -1500.0f * 0.484375f, 1e-2f);
  EXPECT_NEAR(stressInStages(3, 2), -500.0f * 0.484375f, 1e-2f);
  // The final situation without groups carries the last stage unchanged.
  EXPECT_EQ(stressInStages(4, 3), stressInStages(4, 2));
  EXPECT_EQ(stressInStages(3, 3), stressInStages(3, 2));
}

// ---------------------------------------------------------------------------------
// A listed group without tendons

TEST(GroupWithoutTendons, ContributesNothingAndEverythingStaysFinite) {
  RunFixture withEmpty, alone;
  for (RunFixture* f : {&withEmpty, &alone}) {
    Store& st = f->st();
    setUpDeck(st, 1, 11, 20.0f);
    st.FLUENC = 2.0f;
    st.RETRAC = -0.0003f;
    st.RELAJ = 0.05f;
    addGroup(st, 1, 1, 1, 1000.0f, 50, -0.28f);
    // Option 3 designs group 1 only: group 2 keeps PANC = 0 and ATEND = 0.
    if (f == &withEmpty) addGroup(st, 2, 1, 1, 0.0f, 0, -0.2f);
    for (int s = 1; s <= 11; ++s) {
      st.MHU0(1, s, 2) = 0.05f;
      st.MHUD(1, s, 2) = 0.05f;
    }
    initialPrestressStresses(f->run);
    timeDependentLosses(f->run);
    elongation(f->run);
    finalPrestressStresses(f->run);
    hyperstaticTotals(f->run);
  }
  const Store& a = withEmpty.st();
  const Store& b = alone.st();
  EXPECT_EQ(a.ALARG(2), 0.0f);
  EXPECT_EQ(a.ALARG(1), b.ALARG(1));
  for (int s = 1; s <= 11; ++s) {
    EXPECT_EQ(a.PFIN(1, s, 2), 0.0f);
    EXPECT_EQ(a.PTES(1, s, 2), 0.0f);
    EXPECT_EQ(a.SPSUP(1, s, 1), b.SPSUP(1, s, 1));
    EXPECT_EQ(a.SPDINF(1, s, 1), b.SPDINF(1, s, 1));
    EXPECT_EQ(a.MHTD(1, s), b.MHTD(1, s));
  }
}

// A deck cast from right to left whose tendon is anchored at the joint: its first
// covered section lies on the joint and is cast in the next stage, so the stage that
// tensions it sees it start one section later.
TEST(GroupAnchoredAtAJoint, EveryValueOfTheTensioningStageIsFinite) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 2, 11, 20.0f, 2);
  st.FLUENC = 2.0f;
  st.RETRAC = -0.0003f;
  st.RELAJ = 0.05f;
  for (int s = 1; s <= 5; ++s) st.ETSEC(1, s) = 2;  // span 1 up to 8 m: stage 2
  addGroup(st, 1, 1, 2, 1000.0f, 50, -0.28f);
  st.XINIC(1, 1) = 8.0f;
  st.ISECINI(1) = 5;  // at the joint (8 m), cast in stage 2
  initialPrestressStresses(f.run);
  timeDependentLosses(f.run);
  elongation(f.run);
  finalPrestressStresses(f.run);
  hyperstaticTotals(f.run);
  for (int j = 1; j <= 2; ++j)
    for (int s = 1; s <= 11; ++s) {
      SCOPED_TRACE("span " + std::to_string(j) + " section " + std::to_string(s));
      for (float v : {st.PFIN(j, s, 1), st.PTES(j, s, 1), st.SPSUP(j, s, 1), st.SPINF(j, s, 1),
                      st.SPDSUP(j, s, 1), st.SPDINF(j, s, 1), st.STSMAXD(j, s, 1)})
        EXPECT_TRUE(std::isfinite(v));
    }
  // The strain is integrated from section 6 (10 m) of span 1 to the end of span 2.
  EXPECT_NEAR(st.ALARG(1), 1000.0 * 30.0 / (2.0e7 * 50 * 0.00014), 1e-6);
}

// ---------------------------------------------------------------------------------
// Hyperstatic totals and HIPRET.TXT

TEST(HyperstaticTotals, WeightEachGroupWithItsForce) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 2, 11, 20.0f);
  addGroup(st, 1, 1, 2, 1000.0f, 50, -0.28f);
  addGroup(st, 4, 2, 2, 500.0f, 25, -0.28f);
  for (int j = 1; j <= 2; ++j) {
    for (int s = 1; s <= 11; ++s) {
      st.MHU0(j, s, 1) = 0.1f;
      st.MHU0(j, s, 4) = 0.2f;
      st.MHUD(j, s, 1) = 0.08f;
      st.MHUD(j, s, 4) = 0.16f;
    }
    st.VHU0(j, 1) = 0.01f;
    st.VHU0(j, 4) = -0.02f;
    st.VHUD(j, 1) = 0.004f;
    st.VHUD(j, 4) = 0.002f;
  }
  st.ETSEC(2, 11) = 2;
  st.MHT0(2, 11) = 3.0f;
  hyperstaticTotals(f.run);
  EXPECT_NEAR(st.MHT0(1, 6), 1000 * 0.1f + 500 * 0.2f, 1e-3f);
  EXPECT_NEAR(st.VHT0(2, 6), 1000 * 0.01f - 500 * 0.02f, 1e-4f);
  EXPECT_NEAR(st.MHTD(1, 6), 1000 * 0.08f + 500 * 0.16f, 1e-3f);
  EXPECT_NEAR(st.VHTD(2, 6), 1000 * 0.004f + 500 * 0.002f, 1e-4f);
  EXPECT_EQ(st.MHT0(2, 11), 0.0f);  // reset, and not yet cast

  // A final situation that lists no group keeps and prints the same totals.
  st.IETAPA = 2;
  st.NGRUP = 0;
  hyperstaticTotals(f.run);
  EXPECT_NEAR(st.MHT0(1, 6), 200.0f, 1e-3f);
  const auto lines = linesOf(f.res.text());
  std::vector<std::string> firstValues;
  for (const std::string& line : lines)
    if (line.rfind("MOM. HIP", 0) == 0) firstValues.push_back(line.substr(8, 8));
  // Per call: initial span 1 and 2, then deferred span 1 and 2.
  const std::vector<std::string> expected{"  200.00", "  200.00", "  160.00", "  160.00",
                                          "  200.00", "  200.00", "  160.00", "  160.00"};
  EXPECT_EQ(firstValues, expected);
}

TEST(HyperstaticTotals, HipretHoldsGroupOnePerUnitForceSpanMajor) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 2, 51, 20.0f);
  addGroup(st, 1, 1, 2, 1000.0f, 50, -0.28f);
  st.MHU0(1, 51, 1) = -0.123456f;
  st.MHU0(2, 1, 1) = -0.123456f;
  st.MHU0(2, 26, 1) = -0.0617f;
  hyperstaticTotals(f.run);
  const auto lines = linesOf(f.folder.file("HIPRET.TXT"));
  ASSERT_EQ(lines.size(), 1u + 2 * 51);
  EXPECT_EQ(lines[0], " VANO   SECCION   MOMHIPINI");
  EXPECT_EQ(lines[1], "  1       1         0.00000");
  EXPECT_EQ(lines[51], "  1      51        -0.12346");  // the 52nd line
  EXPECT_EQ(lines[52], "  2       1        -0.12346");
  EXPECT_EQ(lines[77], "  2      26        -0.06170");
}

TEST(HyperstaticTotals, ReportBlock) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  addGroup(st, 1, 1, 1, 100.0f, 5, -0.28f);
  for (int s = 1; s <= 11; ++s) {
    st.MHU0(1, s, 1) = 0.5f;
    st.MHUD(1, s, 1) = 0.25f;
  }
  st.VHU0(1, 1) = -0.125f;
  hyperstaticTotals(f.run);
  const std::string header =
      "VANO   1       1       2       3       4       5       6       7       8       9      10      11";
  EXPECT_EQ(f.res.text(),
            "\n\n\n\nESFUERZOS HIPERESTATICOS DE PRETENSADO INICIALES\n"
            "=============================================== \n\n" +
                header + "\n========\n"
                "MOM. HIP   50.00   50.00   50.00\n"
                "CORT.HIP  -12.50  -12.50  -12.50\n\n"
                "\n\n\n\nESFUERZOS HIPERESTATICOS DE PRETENSADO DIFERIDOS\n"
                "================================================\n\n" +
                header + "\n========\n"
                "MOM. HIP   25.00   25.00   25.00\n"
                "CORT.HIP    0.00    0.00    0.00\n\n");
}

}  // namespace
}  // namespace kavor
