// Result blocks of a prestressed deck on small decks filled by hand: the layouts are
// written out by hand from the field notation, the limits of the stress checks worked
// out from FCK = 4000 and FCT = 300 T/m2.
#include "engine/results/prestress_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/prestress_test_deck.h"

namespace kavor {
namespace {

using testing::addGroup;
using testing::linesOf;
using testing::setUpDeck;

// Legend lines shared by two expected reports. The constant ends with the newline of its last
// line; the blank lines after it differ between the reports, so each test adds its own.
const std::string kHypotheses =
    "HIPOTESIS 1 = PESO PROPIO\n"
    "HIPOTESIS 2 = 1 + CARGAS MUERTAS\n"
    "HIPOTESIS 3 = 2 + SOBRECARGA + CARRO\n"
    "HIPOTESIS 4 = 2 + TEMPERATURA\n"
    "HIPOTESIS 5 = 3 + TEMPERATURA (determinante)\n"
    "HIPOTESIS 6 = 3 + TEMPERATURA (no determinante)\n";

// With a start position of 0, rfind can match only at the beginning of a line, so a prefix found
// further along does not count. The prefix has to include enough blanks to tell the wanted rows
// from headings.
int countLinesStartingWith(const std::string& text, const std::string& prefix) {
  int n = 0;
  for (const std::string& line : linesOf(text))
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

// ---------------------------------------------------------------------------------
// Service efforts by hypothesis

TEST(ServiceEfforts, ConstructionStagePrintsSelfWeightOnly) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  // Hypotheses 2 and 3 are filled as well, with 201.00 and 301.50 as largest moments, so that a
  // row printed for either of them would break the comparison of the whole text.
  for (int h = 1; h <= 3; ++h)
    for (int s = 1; s <= 11; ++s) {
      st.MSMAX(1, s, h) = 100.5f * h;
      if (s % 5 != 1) continue;  // the sections shown
      st.MSMIN(1, s, h) = -20.25f;
      st.VSMAX(1, s, h) = 30.0f;
      st.VSMIN(1, s, h) = -40.0f;
    }
  serviceEfforts(f.run);
  // A row carries the hypothesis but no section number, so sections 1, 6 and 11 with equal values
  // give three identical lines.
  const std::string row = "    1        100.50      -20.25        30.00      -40.00\n";
  EXPECT_EQ(f.res.text(),
            "\n\n" + std::string(50, '=') +
                "\nESFUERZOS EN SERVICIO DEBIDO A ACCIONES EXTERIORES\n"
                "EN LAS DIVERSAS HIPOTESIS DE COMBINACION DEFINIDAS\n" +
                std::string(50, '=') + "\n" + kHypotheses +
                "\n\n"
                "\n\nVANO NUMERO  1\n==============\n"
                "HIPOTESIS   MOM.MAX     MOM.MIN     CORT.MAX    CORT.MIN\n" +
                std::string(56, '-') + "\n" + row + row + row);
}

TEST(ServiceEfforts, FinalSituationPrintsEveryHypothesis) {
  RunFixture f;
  Store& st = f.st();
  // 51 sections at a step of five are 1, 6, ... 51, which gives the 11 rows per span and
  // hypothesis counted below.
  setUpDeck(st, 2, 51, 20.0f);
  st.IETAPA = 2;
  // 1000000000.00 takes 13 characters, one more than the field, so it prints as asterisks. Span 2,
  // section 51, hypothesis 3 is the last row written, which is why the test can look for it at the
  // end of the text.
  st.MSMAX(2, 51, 3) = 1.0e9f;  // does not fit F12.2
  serviceEfforts(f.run);
  // Two spans, three hypotheses, 11 sections each.
  EXPECT_EQ(countLinesStartingWith(f.res.text(), "    1  "), 2 * 11);
  // The prefix is the I5 field plus the 2X gap, so the row with asterisks is counted too.
  EXPECT_EQ(countLinesStartingWith(f.res.text(), "    3  "), 2 * 11);
  EXPECT_EQ(linesOf(f.res.text()).back(), "    3  ************        0.00         0.00        0.00");
}

// ---------------------------------------------------------------------------------
// Adopted prestress and PERDIDAS.TXT

// Group 2: 100 T on 7 tendons of 140 mm2, covering span 1 from section 3 (4 m).
void groupTwo(Store& st) {
  // Sections are 2 m apart in a span of 20 m with 11 sections, so section 3 lies at 4 m, in
  // agreement with XINIC.
  addGroup(st, 2, 1, 1, 100.0f, 7, -0.28f);
  st.ISECINI(2) = 3;
  st.XINIC(1, 2) = 4.0f;
  st.ALARG(2) = 0.0456f;
  // Sections 1 and 2 get forces as well although the group does not reach them. Their absence from
  // the output then comes from the coverage test and not from empty values.
  for (int s = 1; s <= 11; ++s) {
    // FPRET is a fraction of the anchorage force, so the initial force prints as 100 · 0.95 = 95.
    // PFIN and PTES are forces already and print as they are.
    st.FPRET(1, s, 2) = 0.95f;
    st.PFIN(1, s, 2) = 88.0f;
    st.PTES(1, s, 2) = 97.5f;
  }
}

// Two groups are listed in the stage to show the difference between the outputs: the results file
// has a block for each, while PERDIDAS.TXT holds only the group listed last.
TEST(AdoptedPrestress, GroupBlockAndPerdidasOfTheLastGroup) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  st.OPCION = 4;
  addGroup(st, 1, 1, 1, 500.0f, 26, -0.28f);
  groupTwo(st);
  adoptedPrestress(f.run);
  ASSERT_TRUE(f.run.perdidas);  // left open for the next stage
  // The file is still open, so its buffered lines must be written out before the folder is read
  // back.
  f.run.perdidas->flush();

  const std::string text = f.res.text();
  EXPECT_EQ(text.substr(0, 2), "1\n");
  // The initial stress is 100 · 1000 / (7 · 140) = 102.04, and the elongation 0.0456 m is 45.6 mm,
  // shown without decimals as 46.
  const std::string block =
      "\n\nGRUPO DE TENDONES NUMERO  2\n"
      "FUERZA EN ANCLAJES ADOPTADA     100.000\n"
      "SE REQUIEREN   7 TENDONES DE     140. mm2\n"
      "TENSION INICIAL      102.04 Kp/mm2\n"
      "ALARGAMIENTO DURANTE EL TESADO     46. mm.\n"
      "\n"
      "VANO  SECCION   DIST.ORIGEN   F.PRET.INICIAL    F.PRET.FINAL  F.NEUTRAL.\n" +
      std::string(72, '-') + "\n\n" +
      // Rows at every fifth section that the group covers: 6 and 11, not 1.
      "  1       6        10.00        95.00        88.00        97.50\n"
      "  1      11        20.00        95.00        88.00        97.50\n";
  // Guards the subtraction below: with a shorter text the unsigned difference would wrap around
  // and substr would throw instead of giving a readable failure.
  ASSERT_GE(text.size(), block.size());
  EXPECT_EQ(text.substr(text.size() - block.size()), block);
  EXPECT_EQ(countLinesStartingWith(text, "GRUPO DE TENDONES NUMERO"), 2);

  const auto lines = linesOf(f.folder.file("PERDIDAS.TXT"));
  // PERDIDAS.TXT takes each covered section, not every fifth one as the results file does.
  ASSERT_EQ(lines.size(), 1u + 9);  // header, sections 3 to 11 of group 2
  EXPECT_EQ(lines[0], "VANO SECCION          ABCISA       PANC              PINI         PINF");
  // Forces are ten times those of the results file: 100, 95 and 88 become 1000, 950 and 880.
  EXPECT_EQ(lines[1], "  1       3           4.00       1000.00            950.00        880.00");
  EXPECT_EQ(lines[9], "  1      11          20.00       1000.00            950.00        880.00");
}

TEST(AdoptedPrestress, StageWithoutGroupsRepeatsTheLastGroupTensioned) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  // A file left open by an earlier stage. The next call has to close it and create it anew, so the
  // old line must not survive and one header line remains.
  f.run.perdidas = f.folder.create("PERDIDAS.TXT");
  f.run.perdidas->write(R"("old stage")");
  adoptedPrestress(f.run);  // no group used yet: the header alone
  f.run.perdidas->flush();
  EXPECT_EQ(linesOf(f.folder.file("PERDIDAS.TXT")).size(), 1u);

  // This call stores group 2 in GRUPOPERDIDAS, which the stage without groups falls back on.
  groupTwo(st);
  adoptedPrestress(f.run);
  st.IETAPA = 2;
  st.NGRUP = 0;
  // The changed force shows that the table is worked out again from the current values: 10 · 80 =
  // 800.00, where a copy of the previous table would still show 880.00.
  for (int s = 1; s <= 11; ++s) st.PFIN(1, s, 2) = 80.0f;  // forces as they stand now
  const std::size_t before = f.res.text().size();
  adoptedPrestress(f.run);
  f.run.perdidas->close();
  EXPECT_EQ(f.res.text().substr(before), "1\n");  // no group block
  const auto lines = linesOf(f.folder.file("PERDIDAS.TXT"));
  ASSERT_EQ(lines.size(), 10u);
  // The last 12 characters are the F12.2 field of the final force.
  EXPECT_EQ(lines[1].substr(lines[1].size() - 12), "      800.00");
}

TEST(AdoptedPrestress, GroupWithoutTendonsShowsNoSteelStress) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  // Zero force on zero tendons would make both the numerator and the denominator of the steel
  // stress zero. The tendon area still prints, because ATENDON does not depend on the group.
  addGroup(st, 3, 1, 1, 0.0f, 0, -0.28f);
  adoptedPrestress(f.run);
  EXPECT_NE(f.res.text().find("SE REQUIEREN   0 TENDONES DE     140. mm2\n"
                              "TENSION INICIAL        0.00 Kp/mm2\n"),
            std::string::npos);
}

// ---------------------------------------------------------------------------------
// Efforts with hyperstatics, reactions and stresses

TEST(StressResults, EffortsIncludeTheInitialHyperstatics) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  for (int s = 1; s <= 11; ++s) {
    st.MSMAX(1, s, 1) = 100.0f;
    if (s % 5 == 1) {  // the sections shown
      st.MSMIN(1, s, 1) = 40.0f;
      st.VSMAX(1, s, 1) = 10.0f;
      st.VSMIN(1, s, 1) = -10.0f;
    }
    // The same hyperstatic value is added to the largest and the smallest effort: 100 − 20 = 80
    // and 40 − 20 = 20 for moments, 10 + 2.5 = 12.5 and −10 + 2.5 = −7.5 for shears.
    st.MHT0(1, s) = -20.0f;
    st.VHT0(1, s) = 2.5f;
    st.MHTD(1, s) = 99.0f;  // the deferred totals are not part of these efforts
  }
  stressResults(f.run);
  const std::string text = f.res.text();
  const std::string expected =
      "\n\n====================================================\n"
      "ESFUERZOS EN SERVICIO INCLUYENDO  HIPERESTATICOS  DE\n"
      "PRETENSADO EN LAS HIPOTESIS DE COMBINACION DEFINIDAS\n"
      "====================================================\n" +
      kHypotheses +
      "\n"
      "VANO  1        1       2       3       4       5       6       7       8       9      10      11\n"
      "=======\n"
      "H 1 M.MX.    80.00   80.00   80.00\n"
      "H 1 M.MN.    20.00   20.00   20.00\n"
      "H 1 Q.MX.    12.50   12.50   12.50\n"
      "H 1 Q.MN.    -7.50   -7.50   -7.50\n";
  // Only the start is compared, since reactions, stresses and checks follow in the same text.
  EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST(StressResults, StressTablesWithLargestAndSmallestMoments) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 1, 11, 20.0f);
  for (int s = 1; s <= 11; ++s) {
    // −296.875 is also an exact tie at two decimals; half to even takes it to −296.88, while
    // −15.625 goes to −15.62.
    st.STSMAX(1, s, 1) = -296.875f;
    st.STIMAX(1, s, 1) = -15.625f;
    st.STSMAXD(1, s, 1) = -1.0f;
    st.STIMAXD(1, s, 1) = -2.0f;
    // During construction the short-term tension limit is zero, so 171.875 would be listed if this
    // table were checked; the last expectation finds NINGUNO instead.
    if (s % 5 == 1) st.STSMIN(1, s, 1) = 171.875f;  // printed, never checked
  }
  stressResults(f.run);
  const std::string text = f.res.text();
  const std::string expected =
      "\n\n\n\n===============================\nTENSIONES A CORTO Y LARGO PLAZO\n"
      "HIPOTESIS DE CARGA NUMERO     1\n===============================\n"
      "\nTENSIONES DEBIDAS A MOMENTOS MAXIMOS\n************************************\n"
      "\nVANO  1        1       2       3       4       5       6       7       8       9      10      11\n" +
      std::string(123, '-') +
      "\n"
      "SIG SUP.INS.  -296.88 -296.88 -296.88\n"
      "SIG INF.INS.   -15.62  -15.62  -15.62\n"  // -15.625 is exact: half to even
      "SIG SUP.DIF.    -1.00   -1.00   -1.00\n"
      "SIG INF.DIF.    -2.00   -2.00   -2.00\n"
      "\nTENSIONES DEBIDAS A MOMENTOS MINIMOS\n************************************\n";
  EXPECT_NE(text.find(expected), std::string::npos);
  EXPECT_NE(text.find("SIG SUP.INS.   171.88  171.88  171.88\n"), std::string::npos);
  EXPECT_NE(text.find("TRACCION EN LOS SIGUIENTES PUNTOS:\n\n\nNINGUNO\n"), std::string::npos);
}

// One stage of the sequence and the values of RHP at the three supports once its results are
// written.
struct ReactionStage {
  int groups;  // groups listed: 0 none, 1 group 1 (1000 T), 2 group 2 (500 T)
  float expected[3];
};

TEST(StressResults, PrestressReactionsAddUpOverStagesOnlyUnderOption4) {
  struct Case {
    int option;
    ReactionStage stages[3];
  };
  // Both groups contribute 10, −20, 10: group 2 has half the force of group 1 and twice its unit
  // reactions. Under option 3 RHP is cleared in each stage and falls to zero without groups; under
  // option 4 it grows to 20, −40, 20 and stays there.
  const Case cases[] = {
      {3, {{1, {10, -20, 10}}, {2, {10, -20, 10}}, {0, {0, 0, 0}}}},
      {4, {{1, {10, -20, 10}}, {2, {20, -40, 20}}, {0, {20, -40, 20}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("option " + std::to_string(c.option));
    // One fixture serves the three stages of a case, because the sum in RHP has to carry over from
    // one call to the next.
    RunFixture f;
    Store& st = f.st();
    setUpDeck(st, 2, 11, 20.0f, 2);
    st.OPCION = c.option;
    const float unitReaction[3] = {0.01f, -0.02f, 0.01f};
    for (int m = 1; m <= 3; ++m) {
      st.RHU0(m, 1) = unitReaction[m - 1];
      st.RHU0(m, 2) = 2.0f * unitReaction[m - 1];
      st.RCOMB(m, 1) = 250.0f;
    }
    for (int stage = 1; stage <= 3; ++stage) {
      const ReactionStage& r = c.stages[stage - 1];
      st.IETAPA = stage;
      // Empties the list of the previous stage, so that a group is counted only in the stage that
      // tensions it.
      st.NGRUP = 0;
      if (r.groups == 1) addGroup(st, 1, 1, 2, 1000.0f, 50, -0.28f);
      if (r.groups == 2) addGroup(st, 2, 1, 2, 500.0f, 25, -0.28f);
      stressResults(f.run);
      // A tolerance is needed because 0.01 and 0.02 are not exact in single precision.
      for (int m = 1; m <= 3; ++m) EXPECT_NEAR(st.RHP(m), r.expected[m - 1], 1e-4f);
    }
    // Last call: the final situation, support 2 of hypothesis 1.
    const std::string row2 =
        std::string("    1         2          250.000000") +
        (c.option == 3 ? "            0.000000          250.000000"
                       : "          -40.000000          210.000000");
    EXPECT_NE(f.res.text().rfind(row2), std::string::npos);
  }
}

// ---------------------------------------------------------------------------------
// Stress checks and FALLO.TXT

struct CheckCase {
  const char* what;
  bool finalSituation;
  // Matters only in the final situation, where class 1 has a tension limit of zero; during
  // construction the limits do not depend on it.
  int clase;
  int stress;  // 0 STSMAX, 1 STIMAX, 2 STSMAXD, 3 STIMAXD, 4 STSMIN (never checked)
  int h;
  float value;
  // 0 when no point passes the limit, -1 otherwise.
  int tension, compression;  // FALLO.TXT lines
};

TEST(StressChecks, AdmissibleStressesAndTheirBoundaries) {
  // Limits: construction 0 / 300 in tension, -0.6·0.77380955·4000 = -1857.1429 and
  // -2400 in compression; final -2400 in compression, 0 (class 1) or 300 in tension.
  const CheckCase cases[] = {
      {"construction, long-term tension equal to FCT", false, 2, 2, 1, 300.0f, 0, 0},
      {"construction, long-term tension just above FCT", false, 2, 3, 1, 300.01f, -1, 0},
      {"construction, any short-term tension", false, 2, 0, 1, 0.01f, -1, 0},
      {"construction, short-term zero stress", false, 2, 1, 1, 0.0f, 0, 0},
      {"construction, short-term compression inside", false, 2, 0, 1, -1857.14f, 0, 0},
      {"construction, short-term compression outside", false, 2, 1, 1, -1857.15f, 0, -1},
      {"construction, long-term compression at the limit", false, 2, 2, 1, -2400.0f, 0, 0},
      {"construction, long-term compression beyond", false, 2, 3, 1, -2400.01f, 0, -1},
      {"construction checks hypothesis 1 only", false, 2, 0, 2, 5000.0f, 0, 0},
      {"smallest-moment stresses are never checked", false, 2, 4, 1, 5000.0f, 0, 0},
      {"final class 1, any long-term tension", true, 1, 2, 1, 0.01f, -1, 0},
      {"final class 1, any short-term tension", true, 1, 1, 3, 0.01f, -1, 0},
      {"final class 2, short-term tension up to FCT", true, 2, 0, 3, 300.0f, 0, 0},
      {"final class 2, long-term tension above FCT", true, 2, 3, 2, 300.01f, -1, 0},
      {"final, short-term compression at -0.6 FCK", true, 2, 0, 1, -2400.0f, 0, 0},
      {"final, short-term compression beyond", true, 2, 1, 1, -2400.01f, 0, -1},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunFixture f;
    Store& st = f.st();
    setUpDeck(st, 2, 11, 20.0f);
    st.CLASE = c.clase;
    st.IETAPA = c.finalSituation ? 2 : 1;
    // The four checked tables, in the order of the stress index. STSMIN stays outside the array
    // and is reached by the other branch below. Section 4 is not one the report shows, so a hit
    // there proves that the checks visit sections between the printed ones.
    RealT3<MAXVANOS, MAXSECC, MAXHIP>* tables[] = {&st.STSMAX, &st.STIMAX, &st.STSMAXD,
                                                   &st.STIMAXD};
    // The smallest-moment stresses are held at the sections the report shows.
    (c.stress < 4 ? (*tables[c.stress])(2, 4, c.h) : st.STSMIN(2, 6, c.h)) = c.value;
    // The verdicts are written only when this file is open, so it has to exist before the results
    // are worked out.
    f.run.fallo = f.folder.create("FALLO.TXT");
    stressResults(f.run);
    f.run.fallo->close();
    // Free-form output puts a blank before each number. Tension is checked first, so its verdict
    // is the first line.
    EXPECT_EQ(f.folder.file("FALLO.TXT"),
              std::string(" ").append(std::to_string(c.tension)).append("\n ").append(std::to_string(c.compression)).append("\n"));
    const std::string text = f.res.text();
    const bool listed = c.tension != 0 || c.compression != 0;
    // The two blanks come from the I3 field of a listed point; the stress heading has a single
    // blank before NUMERO and is not counted.
    EXPECT_EQ(countLinesStartingWith(text, "HIPOTESIS DE CARGA  "), listed ? 1 : 0);
    // Each of the two checks prints NINGUNO when its list is empty, so one exceeded limit leaves
    // one.
    EXPECT_EQ(countLinesStartingWith(text, "NINGUNO"), listed ? 1 : 2);
  }
}

TEST(StressChecks, ListsEveryPointInOrderUnderItsHeading) {
  RunFixture f;
  Store& st = f.st();
  setUpDeck(st, 2, 11, 20.0f);
  st.IETAPA = 2;  // final situation, class 2
  // The points are set in a different order from the one expected. The listing goes by hypothesis,
  // then span, then section, and at one point by top short-term, bottom short-term, top long-term
  // and bottom long-term stress, so 450 comes before 301.
  st.STIMAXD(2, 4, 3) = 312.5f;
  st.STSMAX(1, 7, 2) = 450.0f;
  st.STIMAX(1, 7, 2) = 301.0f;
  // Below −2400, so it appears only under compression, although its hypothesis is the lowest of
  // all the points.
  st.STSMAXD(1, 1, 1) = -2500.0f;
  f.run.fallo = f.folder.create("FALLO.TXT");
  stressResults(f.run);
  f.run.fallo->close();
  const std::string tail =
      "\n\n\n\nSE HA SUPERADO LA TENSION MAXIMA DE\nTRACCION EN LOS SIGUIENTES PUNTOS:\n\n\n"
      "HIPOTESIS DE CARGA  2  VANO  1SECCION  7TENSION    450.00\n"
      "HIPOTESIS DE CARGA  2  VANO  1SECCION  7TENSION    301.00\n"
      "HIPOTESIS DE CARGA  3  VANO  2SECCION  4TENSION    312.50\n"
      "\n\n\n\nSE HA SUPERADO LA TENSION MAXIMA DE\nCOMPRESION EN LOS SIGUIENTES PUNTOS:\n\n\n"
      "HIPOTESIS DE CARGA  1  VANO  1SECCION  1TENSION  -2500.00\n";
  const std::string text = f.res.text();
  ASSERT_GE(text.size(), tail.size());
  // The checks are the last block of the results, so both lists can be compared with the end of
  // the text.
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(f.folder.file("FALLO.TXT"), " -1\n -1\n");
}

}  // namespace
}  // namespace kavor
