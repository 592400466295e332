// Section types along the spans, GEOM.TXT, and the stages that cast each control
// section and complete each span.
#include "engine/analysis/discretisation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/run_fixture.h"

namespace kavor {
namespace {

// Equal spans of length L with NSECC sections, one segment of type 1 per span, and
// the stages given as (stage, from, to) phases in global abscissae.
struct Deck {
  struct Phase {
    int stage;
    float a, b;
  };
  Deck(int nSpans, float L, int N, std::vector<Phase> phases) {
    Store& st = f.st();
    st.NVANOS = nSpans;
    st.NTIPOS = 1;
    st.EMOD = 3.5e6f;
    st.AREA(1) = 8.0f;
    st.INERCIA(1) = 0.4f;
    st.VSUP(1) = 0.4f;
    st.VINF(1) = -0.4f;
    st.RGIRO(1) = 0.2236068f;
    for (int i = 1; i <= nSpans; ++i) {
      st.LUZ(i) = L;
      st.XORIG(i) = static_cast<float>(i - 1) * L;
      st.XFINV(i) = static_cast<float>(i) * L;
      st.NSECC(i) = N;
      st.NTRAMOS(i) = 1;
      st.ITIPO(i, 1) = 1;
      st.XTRAMO(i, 1) = L;
    }
    for (const Phase& p : phases) {
      st.NETAPAS = std::max(st.NETAPAS, p.stage);
      const int fIndex = ++st.NFASES(p.stage);
      st.XIFASE(p.stage, fIndex) = p.a;
      st.XFFASE(p.stage, fIndex) = p.b;
    }
  }
  RunFixture f;
};

TEST(Discretisation, SectionTypesFollowTheSegments) {
  Deck d(1, 20.0f, 11, {{1, 0.0f, 20.0f}});
  Store& st = d.f.st();
  st.NTIPOS = 3;
  st.NTRAMOS(1) = 2;
  st.ITIPO(1, 1) = 2;
  st.XTRAMO(1, 1) = 4.0f;
  st.ITIPO(1, 2) = 3;
  st.XTRAMO(1, 2) = 20.0f;
  st.AREA(2) = 2.0f;
  st.INERCIA(2) = 0.2f;
  st.AREA(3) = 3.0f;
  st.INERCIA(3) = 0.3f;
  discretiseDeck(d.f.run);
  // 0, 2 and 4 m take the first segment (a section on the joint ends it).
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(st.ASC(1, s), 2.0f) << s;
  for (int s = 4; s <= 11; ++s) EXPECT_EQ(st.ASC(1, s), 3.0f) << s;
  EXPECT_FLOAT_EQ(st.EISC(1, 2), 3.5e6f * 0.2f);
  EXPECT_FLOAT_EQ(st.EISC(1, 7), 3.5e6f * 0.3f);
  EXPECT_FLOAT_EQ(st.EI(3), 3.5e6f * 0.3f);
}

TEST(Discretisation, SectionsBeyondTheLastSegmentKeepThePreviousType) {
  Deck d(2, 20.0f, 11, {{1, 0.0f, 40.0f}});
  Store& st = d.f.st();
  st.NTIPOS = 2;
  st.AREA(2) = 5.0f;
  st.ITIPO(1, 1) = 2;
  st.XTRAMO(1, 1) = 15.0f;  // span 1 segments stop short at 15 m
  discretiseDeck(d.f.run);
  for (int s = 1; s <= 11; ++s) EXPECT_EQ(st.ASC(1, s), 5.0f) << s;  // 16..20 m too
  for (int s = 1; s <= 11; ++s) EXPECT_EQ(st.ASC(2, s), 8.0f) << s;
}

TEST(Discretisation, GeomTable) {
  Deck d(2, 20.0f, 3, {{1, 0.0f, 40.0f}});
  Store& st = d.f.st();
  st.VINF(1) = -0.6f;
  st.VSUP(1) = 0.2f;
  st.INERCIA(1) = 0.42667f;
  discretiseDeck(d.f.run);
  const std::string line = "  1   1      8.0000      0.4267      0.2000      0.6000 ";
  ASSERT_EQ(line.size(), 56u);
  EXPECT_EQ(d.f.folder.file("GEOM.TXT"),
            " VANO, SECCION, AREA, INERCIA, VSUP, VINF\n" + line + "\n" +
                "  1   2      8.0000      0.4267      0.2000      0.6000 \n"
                "  1   3      8.0000      0.4267      0.2000      0.6000 \n"
                "  2   1      8.0000      0.4267      0.2000      0.6000 \n"
                "  2   2      8.0000      0.4267      0.2000      0.6000 \n"
                "  2   3      8.0000      0.4267      0.2000      0.6000 \n");
  EXPECT_EQ(st.VINFSC(2, 3), -0.6f);  // the store keeps the ordinate, the table the distance
}

TEST(Discretisation, StagesOfSectionsAndSpans) {
  struct Case {
    const char* name;
    std::vector<Deck::Phase> phases;
    std::vector<int> etvano;
    int span, section, etsec;  // one section to check
  };
  const std::vector<Case> cases = {
      // A joint inside span 2: its section at 24 m belongs to the later stage.
      {"joint inside a span", {{1, 0.0f, 24.0f}, {2, 24.0f, 60.0f}}, {1, 2, 2}, 2, 3, 2},
      // A joint over the pier: span 1 is complete after stage 1 and keeps its end section.
      {"joint over a pier, left side", {{1, 0.0f, 20.0f}, {2, 20.0f, 40.0f}}, {1, 2}, 1, 11, 1},
      {"joint over a pier, right side", {{1, 0.0f, 20.0f}, {2, 20.0f, 40.0f}}, {1, 2}, 2, 1, 2},
      // Cast from the right: span 2 waits for its part below 30 m.
      {"right to left", {{1, 30.0f, 60.0f}, {2, 0.0f, 30.0f}}, {2, 2, 1}, 2, 6, 2},
      {"right to left, cast first", {{1, 30.0f, 60.0f}, {2, 0.0f, 30.0f}}, {2, 2, 1}, 2, 7, 1},
      // Nothing reaches span 3 beyond its support section.
      {"span never reached", {{1, 0.0f, 40.0f}}, {1, 1, 0}, 3, 2, 0},
      {"span never reached, support", {{1, 0.0f, 40.0f}}, {1, 1, 0}, 3, 1, 1},
      // Two phases of one stage complete spans 1 and 3 together.
      {"simultaneous phases", {{1, 0.0f, 20.0f}, {1, 40.0f, 60.0f}, {2, 20.0f, 40.0f}},
       {1, 2, 1}, 2, 11, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deck d(static_cast<int>(c.etvano.size()), 20.0f, 11, c.phases);
    discretiseDeck(d.f.run);
    const Store& st = d.f.st();
    for (int i = 1; i <= st.NVANOS; ++i) EXPECT_EQ(st.ETVANO(i), c.etvano[i - 1]) << i;
    EXPECT_EQ(st.ETSEC(c.span, c.section), c.etsec);
  }
}

TEST(Discretisation, ReportBlock) {
  Deck d(3, 20.0f, 11, {{1, 0.0f, 24.0f}, {2, 24.0f, 44.0f}});
  discretiseDeck(d.f.run);
  EXPECT_EQ(d.f.res.text(),
            "\n\n"
            "ETAPA EN LA QUE SE COMPLETA CADA VANO\n"
            "*************************************\n"
            "\n"
            "VANO    1        ETAPA    1\n"
            "VANO    2        ETAPA    2\n"
            "VANO    3        ETAPA    0\n");
}

}  // namespace
}  // namespace kavor
