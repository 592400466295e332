// The required-force step on a deck filled by hand: sections that group 1 does not
// reach, the crack warning, TRAZADO.TXT, the design of group 1 in option 3, option 4,
// the closing of PERDIDAS.TXT and the table of the final results.
#include "engine/prestress/required_force.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/prestress/section_force.h"
#include "engine/testing/tendon_test_deck.h"
#include "engine/prestress/tendons.h"

namespace kavor {
namespace {

using tendontest::lines;
using tendontest::slabDeck;

// One 20 m span of the 0.8 m slab, 11 sections, stage 1 of a one-stage deck. Group 1
// is straight 0.2 m below the centroid from 4 m to the end (ISECINI = 3), so sections
// 1 and 2 are cast but carry no tendon of group 1. Self-weight moment 16·x·(20-x)/2,
// with 10 % more in hypothesis 2 and 40 % more in hypothesis 3.
// Returns the length of the echo and friction block, after which the step's report
// starts.
std::size_t prepare(RunFixture& f, int option = 2, int clase = 2) {
  Store& st = f.st();
  slabDeck(st, 1, 20.0f, 11, 0.8f);
  st.OPCION = option;
  st.CLASE = clase;
  st.NHIP = 3;
  st.FCT = 300.0f;
  st.GPFAV = 0.9f;
  st.GPDESF = 1.1f;
  st.FLUENC = 2.0f;
  st.RETRAC = -0.00025f;
  st.RELAJ = 0.05f;
  st.FTESADO = 0.75f;
  st.FPMAX = 190000.0f;
  st.ATENDON = 0.00014f;
  for (int s = 1; s <= 11; ++s) {
    const float x = sectionAbscissa(st, 1, s);
    const float m = 16.0f * x * (20.0f - x) / 2.0f;
    st.MCOMB(1, s, 1) = m;
    st.MCOMB(1, s, 2) = 1.1f * m;
    st.MCOMB(1, s, 3) = 1.4f * m;
  }
  readAndLayOutTendons(f.run);
  computeFriction(f.run);
  return f.res.text().size();
}

RunFixture deck() { return RunFixture("1\n1 1 1 1\n4.0 -0.6 4.0 -0.6 12.0 20.0 -0.6 20.0\n"); }

bool hasNonFinite(const std::string& text) {
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos ||
         text.find("*****") != std::string::npos;
}

TEST(RequiredForce, SectionsWithoutGroupOneAreLeftOutAndSaidSo) {
  for (int clase : {1, 2}) {
    SCOPED_TRACE("CLASE " + std::to_string(clase));
    RunFixture f = deck();
    const std::size_t start = prepare(f, 2, clase);
    Store& st = f.st();
    requiredForce(f.run);
    const std::string text = f.res.text().substr(start);
    EXPECT_FALSE(hasNonFinite(text)) << text;
    EXPECT_NE(text.find(" AVISO:  2 SECCIONES CONSTRUIDAS DEL VANO  1 SIN TENDON DEL GRUPO 1: NO SE CALCULAN"),
              std::string::npos) << text;

    // The largest anchorage force over the covered sections, on the tensile limit of
    // the class (none allowed in class 1).
    const float limit = clase == 1 ? 0.0f : 300.0f;
    float largest = 0.0f;
    int where = 0;
    for (int s = 3; s <= 11; ++s) {
      const float p = requiredForceAt(st, 1, s, 1, limit).PANCL;
      if (p >= largest) {
        largest = p;
        where = s;
      }
    }
    EXPECT_EQ(st.PANCH(1), largest);
    EXPECT_EQ(st.JPANCH(1), 1);
    EXPECT_EQ(st.SPANCH(1), where);
    EXPECT_EQ(where, 6) << "mid-span governs under the self weight";

    // Rows of the fifth sections that group 1 reaches: 6 and 11, not 1.
    const auto out = lines(text);
    int rows = 0;
    for (const auto& line : out) {
      int h = 0, j = 0, s = 0;
      float pmin = 0, perd = 0, pinst = 0, panc = 0;
      if (std::sscanf(line.c_str(), "%d %d %d %f %f %f %f", &h, &j, &s, &pmin, &perd, &pinst, &panc) != 7) continue;
      ++rows;
      EXPECT_NE(s, 1);
      const SectionForce r = requiredForceAt(st, 1, s, 1, limit);
      EXPECT_NEAR(panc, r.PANCL, 1e-3f);
      EXPECT_NEAR(perd, r.PERDDIF, 1e-3f);
    }
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(f.folder.has("TRAZADO.TXT")) << "a construction stage writes no TRAZADO.TXT";
  }
}

TEST(RequiredForce, FinalSituationChecksEveryHypothesisAndWritesTrazado) {
  RunFixture f = deck();
  prepare(f);
  Store& st = f.st();
  st.IETAPA = 2;
  requiredForce(f.run);
  const auto file = lines(f.folder.file("TRAZADO.TXT"));
  ASSERT_EQ(file.size(), 1u + 3u * 11u);
  EXPECT_EQ(file[0], "VANO   SECCION   TRAZADO");
  EXPECT_EQ(file[1], "     1       1        0.000");
  EXPECT_EQ(file[3], "     1       3       -0.200");
  for (int h = 1; h < 3; ++h)
    for (int s = 1; s <= 11; ++s) EXPECT_EQ(file[h * 11 + s], file[s]) << "identical blocks";
  // Each hypothesis has its own largest force; hypothesis 3 carries the most moment.
  EXPECT_GT(st.PANCH(2), st.PANCH(1));
  EXPECT_GT(st.PANCH(3), st.PANCH(2));
  EXPECT_NE(f.res.text().find("   3     1        11"), std::string::npos);
}

TEST(RequiredForce, CrackWarningWhenTheAnchorageForceExceedsTheOtherFibre) {
  RunFixture f = deck();
  const std::size_t start = prepare(f);
  Store& st = f.st();
  st.FLUENC = 0.0f;
  st.RETRAC = 0.0f;
  // Nearly all the force lost before mid-span: PANCL = PMINIMA/0.95/0.01 is far above
  // the force at which the top fibre reaches the limit.
  st.FPRET(1, 6, 1) = 0.01f;
  requiredForce(f.run);
  const SectionForce r = requiredForceAt(st, 1, 6, 1, 300.0f);
  ASSERT_GT(r.PANCL, r.Pmax);
  const auto out = lines(f.res.text().substr(start));
  bool found = false;
  for (std::size_t i = 1; i + 1 < out.size(); ++i) {
    if (out[i] != " ATENCION: FISURACION PRODUCIDA POR EXCESO DE PRETENSADO") continue;
    found = true;
    EXPECT_EQ(out[i - 1], "");
    EXPECT_EQ(out[i + 1], " HIPOTESIS  1  VANO  1  SECCION  6");
  }
  EXPECT_TRUE(found) << f.res.text();
}

TEST(RequiredForce, OptionThreeDesignsGroupOne) {
  RunFixture f = deck();
  prepare(f, 3);
  Store& st = f.st();
  st.IETAPA = 2;
  requiredForce(f.run);
  const float oneTendon = 0.75f * 0.00014f * 190000.0f;  // 19.95 T
  EXPECT_EQ(st.PANC(1), st.PANCH(3));
  EXPECT_EQ(st.NTEND(1), static_cast<int>(st.PANCH(3) / oneTendon) + 1);
  EXPECT_GT(st.NTEND(1), 1);
  EXPECT_FLOAT_EQ(st.ATEND(1), static_cast<float>(st.NTEND(1)) * 0.00014f);

  // No moment at all: every required force is negative, group 1 gets one tendon.
  for (int h = 1; h <= 3; ++h)
    for (int s = 1; s <= 11; ++s) st.MCOMB(1, s, h) = 0.0f;
  requiredForce(f.run);
  EXPECT_EQ(st.PANC(1), 0.0f);
  EXPECT_EQ(st.NTEND(1), 1);
}

TEST(RequiredForce, AStageThatNeedsNoForceKeepsThePlaceOfTheLastRecord) {
  RunFixture f = deck();
  prepare(f);
  Store& st = f.st();
  requiredForce(f.run);
  ASSERT_EQ(st.JPANCH(1), 1);
  ASSERT_EQ(st.SPANCH(1), 6);
  ASSERT_GT(st.PANCH(1), 0.0f);

  // Without moment every section needs a negative force: the largest force starts
  // again from 0 and nothing beats it, so span and section stay where they were.
  for (int h = 1; h <= 3; ++h)
    for (int s = 1; s <= 11; ++s) st.MCOMB(1, s, h) = 0.0f;
  for (int s = 3; s <= 11; ++s) ASSERT_LT(requiredForceAt(st, 1, s, 1, 300.0f).PANCL, 0.0f);
  requiredForce(f.run);
  EXPECT_EQ(st.PANCH(1), 0.0f);
  EXPECT_EQ(st.JPANCH(1), 1);
  EXPECT_EQ(st.SPANCH(1), 6);

  const std::size_t start = f.res.text().size();
  printRequiredForceTable(f.run);
  const auto out = lines(f.res.text().substr(start));
  ASSERT_GE(out.size(), 11u);
  EXPECT_EQ(out[10], "    1        1       6        0.00");
}

TEST(RequiredForce, OptionFourOnlyClosesTheLossTable) {
  RunFixture f = deck();
  const std::size_t start = prepare(f, 4);
  Store& st = f.st();
  st.PANCH(1) = 123.0f;
  f.run.perdidas = f.folder.create("PERDIDAS.TXT");
  f.run.perdidas->line("VANO SECCION");
  requiredForce(f.run);
  EXPECT_EQ(f.res.text().size(), start) << "nothing printed";
  EXPECT_EQ(st.PANCH(1), 123.0f);
  EXPECT_EQ(f.run.perdidas, nullptr);
  EXPECT_EQ(f.folder.file("PERDIDAS.TXT"), "VANO SECCION\n");

  // Without an open table the step has nothing to close.
  requiredForce(f.run);
  EXPECT_EQ(f.run.perdidas, nullptr);
}

TEST(RequiredForce, TableOfTheFinalResultsListsEveryHypothesis) {
  RunFixture f;
  Store& st = f.st();
  st.NHIP = 3;
  st.PANCH(1) = 378.327f;
  st.JPANCH(1) = 2;
  st.SPANCH(1) = 16;
  st.PANCH(3) = 1543.48f;
  st.JPANCH(3) = 1;
  st.SPANCH(3) = 6;
  printRequiredForceTable(f.run);
  const auto out = lines(f.res.text());
  ASSERT_EQ(out.size(), 15u);
  EXPECT_EQ(out[4], "FUERZA DE PRETENSADO EN ANCLAJES NECESARIA");
  EXPECT_EQ(out[5], "EN CADA HIPOTESIS DE COMBINACION DE ACCIONES");
  EXPECT_EQ(out[7], "HIPOTESIS  VANO  SECCION   PMINIMO");
  EXPECT_EQ(out[8], "");
  EXPECT_EQ(out[9], "");
  EXPECT_EQ(out[10], "    1        2      16      378.33");
  EXPECT_EQ(out[12], "    2        0       0        0.00");
  EXPECT_EQ(out[14], "    3        1       6     1543.48");
}

}  // namespace
}  // namespace kavor
