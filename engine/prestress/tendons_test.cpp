// Tendon block of a stage: the layout against parabolas worked by hand, the coverage
// of a group that starts and ends inside its spans, the echo, and the refusal of
// records that would index outside the group tables.
#include "engine/prestress/tendons.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/testing/tendon_test_deck.h"

namespace kavor {
namespace {

using tendontest::lines;
using tendontest::rtrim;
using tendontest::slabDeck;

struct SectionValue {
  int s;
  float excen, slope;
};

// One 20 m span, 11 sections every 2 m, slab 0.8 m deep (V.SUP 0.4). Levels measured
// from the top fibre; EXCEN = level + 0.4.
void expectLayout(const std::string& layout, const std::vector<SectionValue>& expected) {
  RunFixture f("1\n1 1 1 1\n" + layout + "\n");
  slabDeck(f.st(), 1, 20.0f, 11, 0.8f);
  readAndLayOutTendons(f.run);
  for (const auto& v : expected) {
    SCOPED_TRACE("section " + std::to_string(v.s));
    EXPECT_NEAR(f.st().EXCEN(1, v.s, 1), v.excen, 2e-6f);
    EXPECT_NEAR(f.st().PENDT(1, v.s, 1), v.slope, 2e-6f);
  }
}

TEST(TendonLayout, FourArcsMatchTheParabolasWorkedByHand) {
  // Start and end 0.15 m below the top, low point 0.65 m below it at mid-span,
  // inflection points 2 m from either end. Arc 1: e = -0.15 - 0.025 u²; arc 2:
  // e = -0.65 + 0.00625 (u-10)²; arc 3 the mirror of arc 2, arc 4 of arc 1.
  expectLayout("0.0 -0.15 2.0 -0.65 10.0 18.0 -0.15 20.0",
               {{1, 0.25f, 0.0f},
                {2, 0.15f, -0.1f},     // first inflection point: arcs 1 and 2 agree
                {3, -0.025f, -0.075f},
                {4, -0.15f, -0.05f},
                {5, -0.225f, -0.025f},
                {6, -0.25f, 0.0f},     // low point, horizontal tangent
                {7, -0.225f, 0.025f},
                {10, 0.15f, 0.1f},     // second inflection point
                {11, 0.25f, 0.0f}});
}

TEST(TendonLayout, UnequalEndsWithoutTheFirstArc) {
  // XINF1 = XINIC: arc 2 runs from the anchorage at the centroid (EXCEN 0), where it
  // leaves with the slope 2·0.004375·(0-8), to the low point at 8 m,
  // e = -0.68 + 0.004375 (u-8)²; arc 3 e = -0.68 + 0.56/120 (u-8)² up to
  // 18 m, arc 4 e = -0.12 - 0.56/24 (u-20)² to the support, 0.12 m below the top.
  const float a3 = 0.56f / 120.0f, a4 = -0.56f / 24.0f;
  expectLayout("0.0 -0.4 0.0 -0.68 8.0 18.0 -0.12 20.0",
               {{1, 0.0f, -0.07f},
                {3, -0.68f + 0.004375f * 16.0f + 0.4f, 2.0f * 0.004375f * -4.0f},
                {5, -0.28f, 0.0f},
                {8, -0.68f + a3 * 36.0f + 0.4f, 2.0f * a3 * 6.0f},
                {10, -0.12f + a4 * 4.0f + 0.4f, 2.0f * a4 * -2.0f},
                {11, 0.28f, 0.0f}});
}

TEST(TendonLayout, CoverageOfAGroupStartingAndEndingInsideItsSpans) {
  struct Case {
    const char* xinic;
    const char* xfin;
    int isecini, isecfin;
  };
  // Sections every 2 m: a section exactly at XINIC or XFIN is covered.
  const Case cases[] = {{"4.0", "12.0", 3, 7}, {"3.0", "13.0", 3, 7}, {"0.0", "20.0", 1, 11},
                        {"4.5", "19.9", 4, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XINIC ") + c.xinic + ", XFIN " + c.xfin);
    const std::string block = std::string("1\n2 1 2 1\n") + c.xinic + " -0.2 " + c.xinic +
                              " -0.6 10.0 18.0 -0.2 20.0\n0.0 -0.2 2.0 -0.6 6.0 " + c.xfin +
                              " -0.3 " + c.xfin + "\n";
    RunFixture f(block);
    Store& st = f.st();
    slabDeck(st, 3, 20.0f, 11, 0.8f);
    // The same group laid out over the whole deck in an earlier stage.
    for (int j = 1; j <= 3; ++j)
      for (int s = 1; s <= 11; ++s) st.EXCEN(j, s, 2) = 0.1f;
    readAndLayOutTendons(f.run);
    EXPECT_EQ(st.ISECINI(2), c.isecini);
    EXPECT_EQ(st.ISECFIN(2), c.isecfin);
    for (int s = 1; s <= 11; ++s) {
      const bool before = s < c.isecini, after = s > c.isecfin;
      EXPECT_EQ(st.EXCEN(1, s, 2) == 0.0f, before) << "span 1 section " << s;
      EXPECT_EQ(st.EXCEN(2, s, 2) == 0.0f, after) << "span 2 section " << s;
      EXPECT_EQ(st.EXCEN(3, s, 2), 0.0f) << "span 3 is no longer covered";
    }
  }
}

TEST(TendonLayout, EchoPrintsLevelsBeforeAbscissaeAndBothNumbers) {
  RunFixture f("2\n3 1 1 1\n0.0 -0.15 2.0 -0.65 10.0 18.0 -0.15 20.0\n"
               "7 1 1 3\n0.0 -0.2 0.0 -0.6 10.0 20.0 -0.2 20.0\n");
  slabDeck(f.st(), 1, 20.0f, 11, 0.8f);
  readAndLayOutTendons(f.run);
  const auto out = lines(f.res.text());
  ASSERT_GE(out.size(), 16u);
  EXPECT_EQ(out[0], "DEFINICION GEOMETRICA DEL PRETENSADO");
  EXPECT_EQ(out[3], "");
  EXPECT_EQ(out[4], "GRUPO DE TENDONES NUMERO  1  NUMERACION GLOBAL  3 IND.TESADO=  1");
  EXPECT_EQ(out[9], " 1   0.000     -0.150       -0.650    -0.150       2.000    10.000      18.000    20.000");
  EXPECT_EQ(out[10], "GRUPO DE TENDONES NUMERO  2  NUMERACION GLOBAL  7 IND.TESADO=  3");
  EXPECT_EQ(f.st().LGRUP(1, 1), 3);
  EXPECT_EQ(f.st().LGRUP(1, 2), 7);
  EXPECT_EQ(f.st().NGRUP, 2);
}

TEST(TendonLayout, StageWithoutGroupsPrintsTheHeadingOnly) {
  RunFixture f("0\n");
  slabDeck(f.st(), 1, 20.0f, 11, 0.8f);
  readAndLayOutTendons(f.run);
  EXPECT_EQ(f.res.text(), "DEFINICION GEOMETRICA DEL PRETENSADO\n====================================\n\n\n");
  EXPECT_EQ(f.st().NGRUP, 0);
}

TEST(TendonLayout, RecordsThatWouldLeaveTheGroupTablesAreRefused) {
  struct Case {
    std::string block;
    std::string message;
  };
  const std::string layout = "0.0 -0.2 2.0 -0.6 10.0 18.0 -0.2 20.0\n";
  const Case cases[] = {
      {"21\n", "\"número de grupos de tendones (etapa 1)\": NGRUP ha de estar entre 0 y 20, se encontró 21"},
      {"-1\n", "NGRUP ha de estar entre 0 y 20, se encontró -1"},
      {"1\n0 1 1 1\n" + layout, "grupo 1 de la lista)\": el número de grupo ha de estar entre 1 y 20, se encontró 0"},
      {"1\n21 1 1 1\n" + layout, "el número de grupo ha de estar entre 1 y 20, se encontró 21"},
      {"1\n1 0 1 1\n" + layout, "VANOINI ha de estar entre 1 y 2, se encontró 0"},
      {"1\n1 1 3 1\n" + layout + layout + layout, "VANOFIN ha de estar entre 1 y 2, se encontró 3"},
      {"1\n1 2 1 1\n", "VANOFIN no puede ser menor que VANOINI, se encontró VANOINI 2 y VANOFIN 1"},
      {"2\n1 1 1 1\n" + layout + "2 2 1 1\n", "(etapa 1, grupo 2 de la lista)"},
      {"1\n1 1 1 1\n0.0 -0.2 2.0 -0.6 0.0 18.0 -0.2 20.0\n",
       "\"trazado del grupo 1, vano 1 (etapa 1)\": el punto bajo XMIN coincide con el inicio"},
      {"1\n1 1 1 1\n0.0 -0.2 2.0 -0.6 20.0 18.0 -0.2 20.0\n", "coincide con el final XFIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    RunFixture f(c.block);
    slabDeck(f.st(), 2, 20.0f, 11, 0.8f);
    std::string message;
    try {
      readAndLayOutTendons(f.run);
    } catch (const InputError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find("kavor.dat"), std::string::npos) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(f.res.text(), "") << "nothing is echoed before the block is accepted";
  }
}

TEST(TendonLayout, LowPointAtTheStartWithoutAnArcBeforeItIsAccepted) {
  // XINIC = XINF1 = XMIN: the tendon starts at its low point, arcs 3 and 4 only.
  RunFixture f("1\n1 1 1 1\n0.0 -0.6 0.0 -0.6 0.0 10.0 -0.2 20.0\n");
  slabDeck(f.st(), 1, 20.0f, 11, 0.8f);
  readAndLayOutTendons(f.run);
  EXPECT_NEAR(f.st().EXCEN(1, 1, 1), -0.2f, 1e-6f);
  EXPECT_NEAR(f.st().EXCEN(1, 11, 1), 0.2f, 1e-6f);
  // Arc 3: e = -0.6 + 0.4/200 u², at u = 10: -0.4, slope 0.04.
  EXPECT_NEAR(f.st().EXCEN(1, 6, 1), 0.0f, 1e-6f);
  EXPECT_NEAR(f.st().PENDT(1, 6, 1), 0.04f, 1e-6f);
}

// The tables of the groups hold a group while a step may read it: group 1 for the whole
// run, a group listed again with its values, the group of PERDIDAS.TXT while the stage
// slots list none; any other group of an earlier slot gives its place to the groups
// listed next, which start from zero and never share a place with a group still held.
TEST(TendonLayout, TheGroupTablesKeepEveryGroupAStepStillReads) {
  const std::string layout = "0.0 -0.2 5.0 -0.6 10.0 15.0 -0.2 20.0\n";
  auto group = [&](int g) { return std::to_string(g) + " 1 1 1\n" + layout; };
  struct Slot {
    std::vector<int> groups;
    std::vector<int> kept;    // groups of earlier slots whose values stay
    std::vector<int> zeroed;  // groups that start again from zero
  };
  const std::vector<Slot> slots{{{1, 2, 3}, {}, {}},
                                {{3, 4}, {1, 3}, {4}},  // 2 is read no more
                                {{}, {1, 4}, {}},       // 4 shows in PERDIDAS.TXT
                                {{5, 2, 6}, {1}, {2, 5, 6}}};
  std::string dat;
  for (const Slot& slot : slots) {
    dat += std::to_string(slot.groups.size()) + "\n";
    for (int g : slot.groups) dat += group(g);
  }
  RunFixture f(dat);
  Store& st = f.st();
  slabDeck(st, 1, 20.0f, 11, 0.8f);
  auto mark = [&](int g) { return 100.0f * static_cast<float>(g); };
  for (std::size_t t = 1; t <= slots.size(); ++t) {
    const Slot& slot = slots[t - 1];
    SCOPED_TRACE("stage slot " + std::to_string(t));
    st.IETAPA = static_cast<int>(t);
    readAndLayOutTendons(f.run);
    for (int g : slot.kept)
      for (int s = 1; s <= 11; ++s) EXPECT_EQ(st.PFIN(1, s, g), mark(g) + static_cast<float>(s)) << g;
    for (int g : slot.zeroed)
      for (int s = 1; s <= 11; ++s) EXPECT_EQ(st.PFIN(1, s, g), 0.0f) << g;
    // What the steps of the slot leave, group by group; the layout of every listed group.
    for (int g : slot.groups) {
      EXPECT_NEAR(st.EXCEN(1, 6, g), -0.2f, 1e-6f) << g;
      for (int s = 1; s <= 11; ++s) st.PFIN(1, s, g) = mark(g) + static_cast<float>(s);
    }
    if (!slot.groups.empty()) st.GRUPOPERDIDAS = slot.groups.back();
  }
}

}  // namespace
}  // namespace kavor
