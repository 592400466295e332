// Report blocks read into the model, checked against values worked out by hand, and
// the lists of points over a stress limit against the stress tables and FALLO.TXT.
#include <gtest/gtest.h>

#include <cmath>

#include "visor/modelo/exceedances.h"
#include "visor/modelo/reader.h"
#include "visor/modelo/test_runs.h"

namespace kavor::modelo {
namespace {

using testing::ScratchFolder;

// The demo deck: three spans of 20, 25 and 20 m, a solid slab of 8 m2 (self weight
// 2.5 × 8 = 20 T/m), cast in three stages with joints at 25 and 49 m. In stage 1 span
// 1 stands on its two supports with a 5 m cantilever of span 2 beyond support 2:
// root moment −20·5²/2 = −250 T·m, so R1 = 20·20/2 − 250/20 = 187.5 T and
// R2 = 200 + 12.5 + 20·5 = 312.5 T; M(x) = 187.5·x − 10·x² and V(x) = 187.5 − 20·x.
TEST(ReportBlocks, DemoDeckStageOneByHand) {
  ScratchFolder dir("demo");
  testing::runExample("ps-three-stage-opt3", dir.path());
  const Model m = readRunFolder(dir.path().string());
  ASSERT_TRUE(m.reportRead);
  const Deck& d = m.deck;
  EXPECT_EQ(d.title, "LOSA PRETENSADA DE TRES VANOS 20+25+20 M HORMIGONADA VANO A VANO EN TRES ETAPAS");
  EXPECT_EQ(d.OPCION, 3);
  EXPECT_EQ(d.CLASE, 2);
  EXPECT_EQ(d.NVANOS, 3);
  EXPECT_EQ(d.NSCON, 21);
  EXPECT_EQ(d.NETAPAS, 3);
  EXPECT_EQ(d.TIPOPUENTE, 1);
  ASSERT_EQ(d.spans.size(), 3u);
  EXPECT_EQ(d.spans[1].LUZ.text, "25.000");
  ASSERT_EQ(d.phases.size(), 3u);
  EXPECT_EQ(d.phases[1].XIFASE.value, 25.0);
  EXPECT_EQ(d.phases[1].XFFASE.value, 49.0);
  ASSERT_EQ(d.sectionTypes.size(), 1u);
  const SectionType& st = d.sectionTypes[0];
  EXPECT_EQ(st.AREA.value, 8.0);
  EXPECT_EQ(st.CANTO.value, 1.0);
  EXPECT_NEAR(st.RGIRO.value, std::sqrt(0.66667 / 8.0), 5e-6);    // sqrt(I/A)
  EXPECT_NEAR(st.REND.value, (0.66667 / 8.0) / (0.5 * 0.5), 5e-6);  // r²/(vsup·|vinf|)
  EXPECT_EQ(d.materials.EMOD.text, "3500000.");
  EXPECT_EQ(d.materials.EMOD.value, 3500000.0);
  EXPECT_EQ(d.actions.COEFCOMB[1].value, 0.6);
  EXPECT_EQ(d.actions.COEFCOMB[2].value, 0.2);
  EXPECT_EQ(d.ETVANO, (std::vector<int>{1, 2, 3}));

  ASSERT_EQ(m.stages.size(), 4u);
  const Stage& s1 = m.stages[0];
  EXPECT_EQ(s1.number, 1);
  EXPECT_FALSE(s1.final);
  ASSERT_TRUE(s1.service.present);
  const ServiceSpan& span1 = s1.service.spans.at(0);
  ASSERT_EQ(span1.rows.size(), 5u);  // hypothesis 1 at sections 1, 6, 11, 16, 21
  for (size_t k = 0; k < 5; ++k) {
    const double x = 5.0 * static_cast<double>(k);
    EXPECT_EQ(span1.rows[k].section, static_cast<int>(5 * k + 1));
    EXPECT_EQ(span1.rows[k].hypothesis, 1);
    EXPECT_EQ(span1.rows[k].MOMMAX.value, 187.5 * x - 10 * x * x);
    EXPECT_EQ(span1.rows[k].CORTMAX.value, 187.5 - 20 * x);
  }
  ASSERT_TRUE(s1.reactionsPresent);
  ASSERT_EQ(s1.reactions.size(), 4u);
  EXPECT_EQ(s1.reactions[0].loads.text, "187.500000");
  EXPECT_EQ(s1.reactions[1].total.value, 312.5);
  EXPECT_EQ(s1.reactions[2].total.value, 0.0);
  // The stage's limits: no tension at transfer, fct later; 0.6·fck reduced at
  // transfer by 0.65/0.84.
  ASSERT_TRUE(s1.limits.known);
  EXPECT_EQ(s1.limits.tensionShort, 0.0);
  EXPECT_EQ(s1.limits.tensionLong, 350.0);
  EXPECT_NEAR(s1.limits.compressionShort, -0.6 * 4000 * 0.65 / 0.84, 1e-3);
  EXPECT_EQ(s1.limits.compressionLong, -2400.0);
  EXPECT_EQ(m.stages[3].limits.tensionShort, 350.0);
  // The anchorage force of group 1 designed in stage 1 and its tendons: 911.834 T on
  // tendons of 140 mm2 at 0.75 × 190000 T/m2: 911.834/(0.75·190000·0.00014) = 45.7,
  // so 46 tendons; initial stress 911.834·1000/(46·140) = 141.59 kp/mm2.
  ASSERT_EQ(s1.adopted.size(), 1u);
  EXPECT_EQ(s1.adopted[0].PANC.text, "911.834");
  EXPECT_EQ(s1.adopted[0].NTEND, 46);
  EXPECT_NEAR(s1.adopted[0].initialStress.value, 911.834 * 1000 / (46 * 140), 0.005);
  // The stage's friction block: tensioned from the far end (IND.TESADO 2).
  ASSERT_EQ(s1.layout.size(), 1u);
  EXPECT_EQ(s1.layout[0].ITESADO, 2);
  ASSERT_EQ(s1.friction.groups.size(), 1u);
  EXPECT_EQ(s1.friction.MU.value, 0.2);
  EXPECT_EQ(s1.friction.groups[0].spans.at(0).ABSCISA.size(), 5u);
  // The final situation: vehicle and uniform live-load envelopes, six hypotheses.
  const Stage& fin = m.stages[3];
  EXPECT_TRUE(fin.final);
  EXPECT_EQ(fin.number, 4);
  EXPECT_EQ(fin.vehicle.spans.size(), 3u);
  EXPECT_EQ(fin.uniformLoad.spans.size(), 3u);
  EXPECT_EQ(fin.requiredAnchorage.size(), 6u);
  EXPECT_EQ(fin.stresses.size(), 6u);
  EXPECT_TRUE(fin.design.present);
  EXPECT_EQ(fin.design.spans.at(2).MdNEG.front().text, "-1324.49");  // "Md NEG-1324.49"
}

// Every listed point against the stress tables at the sections they print: a listed
// stress repeats one of the four printed values of its section, every printed stress
// clearly past its limit is listed, and a known fibre and term name the printed value
// that the row repeats. The verdicts of FALLO.TXT follow the lists.
class Exceedances : public ::testing::TestWithParam<std::string> {};

TEST_P(Exceedances, AgreeWithStressTablesAndFallo) {
  ScratchFolder dir(GetParam());
  testing::runExample(GetParam(), dir.path());
  const Model m = readRunFolder(dir.path().string());
  ASSERT_TRUE(m.reportRead);
  const bool checked = m.deck.CLASE != 0 && (m.deck.OPCION == 3 || m.deck.OPCION == 4);
  ASSERT_EQ(m.tables.fallo.size(), checked ? 2 * m.stages.size() : 0u);
  for (const Message& msg : m.messages) ADD_FAILURE() << msg.file << ":" << msg.line << ": " << msg.text;
  for (const Stage& s : m.stages) {
    if (!checked) {
      EXPECT_FALSE(s.tensionCheck.present);
      continue;
    }
    ASSERT_TRUE(s.tensionCheck.present && s.compressionCheck.present);
    EXPECT_EQ(s.falloTension, s.tensionCheck.rows.empty() ? 0 : -1);
    EXPECT_EQ(s.falloCompression, s.compressionCheck.rows.empty() ? 0 : -1);
    EXPECT_EQ(s.tensionCheck.none, s.tensionCheck.rows.empty());
    for (const StressHypothesis& h : s.stresses)
      for (const StressSpan& sp : h.maxima)
        for (size_t k = 0; k < sp.SUPINS.size(); ++k) {
          const int section = rowSection(static_cast<int>(k));
          const Row* rows[] = {&sp.SUPINS, &sp.INFINS, &sp.SUPDIF, &sp.INFDIF};
          for (int w = 0; w < 4; ++w) {
            const double v = (*rows[w])[k].value;
            const bool shortTerm = w < 2;
            for (bool tension : {true, false}) {
              const double limit = tension ? (shortTerm ? s.limits.tensionShort : s.limits.tensionLong)
                                           : (shortTerm ? s.limits.compressionShort : s.limits.compressionLong);
              const bool clearlyOver = tension ? v > limit + 0.01 : v < limit - 0.01;
              if (!clearlyOver) continue;
              const StressCheck& c = tension ? s.tensionCheck : s.compressionCheck;
              bool listed = false;
              for (const Exceedance& e : c.rows)
                listed = listed || (e.hypothesis == h.hypothesis && e.span == sp.span && e.section == section &&
                                    std::fabs(e.stress.value - v) < 0.011);
              EXPECT_TRUE(listed) << "stage " << s.number << " h" << h.hypothesis << " span " << sp.span
                                  << " section " << section << " stress " << v;
            }
          }
        }
    for (const StressCheck* c : {&s.tensionCheck, &s.compressionCheck})
      for (const Exceedance& e : c->rows) {
        if ((e.section - 1) % 5 != 0) continue;
        const StressHypothesis* h = nullptr;
        for (const StressHypothesis& x : s.stresses)
          if (x.hypothesis == e.hypothesis) h = &x;
        ASSERT_NE(h, nullptr);
        const StressSpan& sp = h->maxima.at(static_cast<size_t>(e.span - 1));
        const size_t k = static_cast<size_t>((e.section - 1) / 5);
        const Row* rows[] = {&sp.SUPINS, &sp.INFINS, &sp.SUPDIF, &sp.INFDIF};
        bool repeats = false;
        for (const Row* r : rows) repeats = repeats || std::fabs((*r)[k].value - e.stress.value) < 0.011;
        EXPECT_TRUE(repeats);
        if (e.fibre && e.term) {
          const int w = (*e.term == Term::longTerm ? 2 : 0) + (*e.fibre == Fibre::bottom ? 1 : 0);
          EXPECT_NEAR((*rows[w])[k].value, e.stress.value, 0.011);
        }
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Bundled, Exceedances, ::testing::ValuesIn(testing::exampleNames()),
                         testing::exampleTestName);

TEST(ReportBlocks, DemoDeckCountsOverTheLimit) {
  ScratchFolder dir("demo");
  testing::runExample("ps-three-stage-opt3", dir.path());
  const Model m = readRunFolder(dir.path().string());
  ASSERT_EQ(m.stages.size(), 4u);
  EXPECT_EQ(m.stages[0].tensionCheck.rows.size(), 24u);
  size_t total = 0;
  for (const Stage& s : m.stages) total += s.tensionCheck.rows.size() + s.compressionCheck.rows.size();
  EXPECT_EQ(total, 230u);
}

// Fibre and term of listed rows, from the limits and the printed tables alone.
Number n(double v) {
  Number x;
  x.value = v;
  x.text = std::to_string(v);
  return x;
}

TEST(ExceedanceDetails, KnownWhereOnlyOneReadingFits) {
  struct Case {
    const char* what;
    bool final;
    bool tension;
    std::vector<double> stresses;  // rows of one section, in list order
    int section;                   // 6 is printed below, 7 is not
    std::vector<const char*> expected;  // per row: fibre/term, "?" unknown
  };
  const Case cases[] = {
      {"below fct: short term only", false, true, {65.22}, 7, {"?/short"}},
      {"above fct: any", false, true, {358.15}, 7, {"?/?"}},
      {"two rows, the first below fct", false, true, {100.0, 400.0}, 7, {"?/short", "?/?"}},
      {"all four", false, true, {10, 20, 360, 370}, 7, {"top/short", "bottom/short", "top/long", "bottom/long"}},
      {"three rows below and above", false, true, {10, 20, 360}, 7, {"top/short", "bottom/short", "?/long"}},
      {"printed value names it", false, true, {380.07}, 6, {"bottom/long"}},
      {"final compression, same limits", true, false, {-2500}, 7, {"?/?"}},
  };
  for (const Case& c : cases) {
    Stage s;
    s.final = c.final;
    s.limits = {true, 0.0, 350.0, -1857.14, -2400.0};
    if (c.final) s.limits = {true, 350.0, 350.0, -2400.0, -2400.0};
    StressHypothesis h;
    h.hypothesis = 1;
    StressSpan sp;
    sp.span = 1;
    // Section 6 (printed column 1): top short 100, bottom short 359.41, top long 120,
    // bottom long 380.07.
    sp.SUPINS = {n(0), n(100)};
    sp.INFINS = {n(0), n(359.41)};
    sp.SUPDIF = {n(0), n(120)};
    sp.INFDIF = {n(0), n(380.07)};
    h.maxima.push_back(sp);
    s.stresses.push_back(h);
    StressCheck& check = c.tension ? s.tensionCheck : s.compressionCheck;
    for (double v : c.stresses) {
      Exceedance e;
      e.hypothesis = 1;
      e.span = 1;
      e.section = c.section;
      e.tension = c.tension;
      e.stress = n(v);
      check.rows.push_back(e);
    }
    inferExceedanceDetails(s);
    for (size_t r = 0; r < check.rows.size(); ++r) {
      const Exceedance& e = check.rows[r];
      const std::string got = std::string(!e.fibre ? "?" : *e.fibre == Fibre::top ? "top" : "bottom") + "/" +
                              (!e.term ? "?" : *e.term == Term::shortTerm ? "short" : "long");
      EXPECT_EQ(got, c.expected[r]) << c.what << ", row " << r;
      EXPECT_EQ(e.limit.has_value(), e.term.has_value()) << c.what;
    }
  }
}

}  // namespace
}  // namespace kavor::modelo
