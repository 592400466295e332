// The model of every bundled example against the engine's own tables: every row of
// GEOM.TXT, MOMENTAC.TXT, TRAZADO.TXT, HIPRET.TXT and PERDIDAS.TXT is read back
// exactly as the file's text says (an independent reading of the lines in the test),
// and agrees, at the sections the report prints, with the report's blocks: section
// types, live-load envelopes and service moments, tendon eccentricities, adopted
// forces, hyperstatic moments. The report prints two or three decimals where the
// tables print more, so the report values are compared to their rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "visor/modelo/reader.h"
#include "visor/modelo/test_runs.h"

namespace kavor::modelo {
namespace {

using testing::ScratchFolder;

// The numbers of the data lines of a table, read in the test's own way.
std::vector<std::vector<double>> dataLines(const std::string& text, size_t skip) {
  std::vector<std::vector<double>> out;
  std::istringstream in(text);
  std::string line;
  for (size_t k = 0; std::getline(in, line); ++k) {
    if (k < skip) continue;
    std::istringstream ls(line);
    std::vector<double> v;
    double x;
    while (ls >> x) v.push_back(x);
    if (!v.empty()) out.push_back(v);
  }
  return out;
}

const Row* at(const std::vector<EnvelopeSpan>& spans, int span, Row EnvelopeSpan::*row) {
  for (const EnvelopeSpan& s : spans)
    if (s.span == span) return &(s.*row);
  return nullptr;
}

double sectionType(const Deck& d, int span, int section, Number SectionType::*field) {
  // The type of a control section: the first segment whose end it does not pass.
  const double x = d.abscissa(span, section);
  int type = 0;
  for (const Segment& s : d.segments)
    if (s.span == span && x <= static_cast<float>(s.xEnd.value) + 1e-4) {
      type = s.type;
      break;
    }
  if (type == 0) type = d.segments.empty() ? 1 : d.segments.back().type;
  return (d.sectionTypes.at(static_cast<size_t>(type - 1)).*field).value;
}

class Examples : public ::testing::TestWithParam<std::string> {};

TEST_P(Examples, TablesReadExactlyAndAgreeWithTheReport) {
  ScratchFolder dir(GetParam());
  testing::runExample(GetParam(), dir.path());
  const Model m = readRunFolder(dir.path().string());
  ASSERT_TRUE(m.reportRead);
  EXPECT_TRUE(m.complete);
  for (const Message& msg : m.messages) ADD_FAILURE() << msg.file << ":" << msg.line << ": " << msg.text;
  const Deck& d = m.deck;
  const Tables& t = m.tables;
  const int N = d.NSCON;

  if (d.OPCION == 1) {
    EXPECT_FALSE(t.geomState.expected || t.momentacState.expected || t.falloState.expected);
    EXPECT_EQ(d.sectionTypes.size(), static_cast<size_t>(d.NTIPOS));
    EXPECT_TRUE(m.stages.empty());
    return;
  }
  ASSERT_EQ(m.stages.size(), static_cast<size_t>(d.NETAPAS + 1));
  EXPECT_TRUE(m.stages.back().final);

  // GEOM.TXT: every line, and the section-type table of the report.
  {
    const auto lines = dataLines(testing::readAll(t.geomState.path), 1);
    ASSERT_EQ(lines.size(), t.geom.size());
    ASSERT_EQ(t.geom.size(), static_cast<size_t>(d.NVANOS * N));
    for (size_t k = 0; k < lines.size(); ++k) {
      const GeomRow& r = t.geom[k];
      EXPECT_EQ(r.span, lines[k][0]);
      EXPECT_EQ(r.section, lines[k][1]);
      EXPECT_EQ(r.AREA.value, lines[k][2]);
      EXPECT_EQ(r.INERCIA.value, lines[k][3]);
      EXPECT_EQ(r.VSUP.value, lines[k][4]);
      EXPECT_EQ(r.VINF.value, lines[k][5]);
      EXPECT_NEAR(r.AREA.value, sectionType(d, r.span, r.section, &SectionType::AREA), 5.1e-5);
      EXPECT_NEAR(r.INERCIA.value, sectionType(d, r.span, r.section, &SectionType::INERCIA), 5.1e-5);
      EXPECT_NEAR(r.VSUP.value, sectionType(d, r.span, r.section, &SectionType::VSUP), 5.1e-5);
      EXPECT_NEAR(-r.VINF.value, sectionType(d, r.span, r.section, &SectionType::VINF), 5.1e-5);
    }
  }

  // MOMENTAC.TXT: every line; at the printed sections its live-load columns are ten
  // times the envelopes of the final situation, and where the report prints the
  // service efforts its permanent columns are ten times the service moments of hypotheses 1 and 2.
  {
    const auto lines = dataLines(testing::readAll(t.momentacState.path), 0);
    ASSERT_EQ(t.momentac.NVANOS, d.NVANOS);
    ASSERT_EQ(t.momentac.NSECC, N);
    const size_t header = 4 + static_cast<size_t>(d.NVANOS);  // numeric lines before the rows
    ASSERT_EQ(lines.size(), header + t.momentac.rows.size());
    ASSERT_EQ(t.momentac.rows.size(), static_cast<size_t>(d.NVANOS * N));
    const Stage& fin = m.stages.back();
    for (size_t k = 0; k < t.momentac.rows.size(); ++k) {
      const MomentacRow& r = t.momentac.rows[k];
      const auto& l = lines[header + k];
      const Number* v[] = {&r.PP, &r.CM, &r.T, &r.SCpos, &r.SCneg, &r.CarroPos, &r.CarroNeg};
      EXPECT_EQ(r.span, l[0]);
      EXPECT_EQ(r.section, l[1]);
      for (size_t c = 0; c < 7; ++c) EXPECT_EQ(v[c]->value, l[c + 2]) << "line " << header + k;
      if ((r.section - 1) % 5 != 0) continue;
      const size_t col = static_cast<size_t>((r.section - 1) / 5);
      const std::pair<const Number*, Row EnvelopeSpan::*> live[] = {
          {&r.SCpos, &EnvelopeSpan::MPOS}, {&r.SCneg, &EnvelopeSpan::MNEG}};
      for (const auto& [n, row] : live) {
        const Row* rr = at(fin.uniformLoad.spans, r.span, row);
        ASSERT_NE(rr, nullptr);
        EXPECT_NEAR(n->value / 10, rr->at(col).value, 0.00501);
      }
      const std::pair<const Number*, Row EnvelopeSpan::*> vehicle[] = {
          {&r.CarroPos, &EnvelopeSpan::MPOS}, {&r.CarroNeg, &EnvelopeSpan::MNEG}};
      for (const auto& [n, row] : vehicle) {
        const Row* rr = at(fin.vehicle.spans, r.span, row);
        ASSERT_NE(rr, nullptr);
        EXPECT_NEAR(n->value / 10, rr->at(col).value, 0.00501);
      }
      if (fin.service.present) {
        const ServiceSpan& sp = fin.service.spans.at(static_cast<size_t>(r.span - 1));
        const ServiceRow* h1 = nullptr;
        const ServiceRow* h2 = nullptr;
        for (const ServiceRow& s : sp.rows)
          if (s.section == r.section && s.hypothesis == 1)
            h1 = &s;
          else if (s.section == r.section && s.hypothesis == 2)
            h2 = &s;
        ASSERT_NE(h1, nullptr);
        ASSERT_NE(h2, nullptr);
        EXPECT_NEAR(r.PP.value / 10, h1->MOMMAX.value, 0.00501);
        EXPECT_NEAR((r.PP.value + r.CM.value) / 10, h2->MOMMAX.value, 0.0101);
      }
    }
  }

  // TRAZADO.TXT: one block per hypothesis, every block the same, and group 1's
  // eccentricity as the friction block of the last stage that listed it prints it.
  if (t.trazadoState.expected) {
    const auto lines = dataLines(testing::readAll(t.trazadoState.path), 1);
    ASSERT_EQ(lines.size(), t.trazado.size());
    const int nhip = d.actions.GRADT.value == 0 ? 3 : 6;
    ASSERT_EQ(t.trazado.size(), static_cast<size_t>(nhip * d.NVANOS * N));
    const FrictionGroup* g1 = nullptr;
    for (const Stage& s : m.stages)
      for (const FrictionGroup& g : s.friction.groups)
        if (g.group == 1) g1 = &g;
    ASSERT_NE(g1, nullptr);
    const size_t block = static_cast<size_t>(d.NVANOS * N);
    for (size_t k = 0; k < t.trazado.size(); ++k) {
      const TrazadoRow& r = t.trazado[k];
      EXPECT_EQ(r.block, static_cast<int>(k / block) + 1);
      EXPECT_EQ(r.span, lines[k][0]);
      EXPECT_EQ(r.section, lines[k][1]);
      EXPECT_EQ(r.TRAZADO.value, lines[k][2]);
      EXPECT_EQ(r.TRAZADO.text, t.trazado[k % block].TRAZADO.text);
      if ((r.section - 1) % 5 != 0) continue;
      for (const FrictionSpan& fs : g1->spans) {
        if (fs.span != r.span) continue;
        EXPECT_NEAR(r.TRAZADO.value, fs.EXCENTR.at(static_cast<size_t>((r.section - 1) / 5)).value, 0.00051);
      }
    }
  }

  // HIPRET.TXT: every line; for a single-span deck every moment is 0.
  if (t.hipretState.expected) {
    const auto lines = dataLines(testing::readAll(t.hipretState.path), 1);
    ASSERT_EQ(lines.size(), t.hipret.size());
    ASSERT_EQ(t.hipret.size(), static_cast<size_t>(d.NVANOS * N));
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(t.hipret[k].span, lines[k][0]);
      EXPECT_EQ(t.hipret[k].section, lines[k][1]);
      EXPECT_EQ(t.hipret[k].MOMHIPINI.value, lines[k][2]);
      if (d.NVANOS == 1) {
        EXPECT_EQ(t.hipret[k].MOMHIPINI.value, 0.0);
      }
    }
  }

  // PERDIDAS.TXT: every line. Its group is the last one tensioned; its force after
  // losses is the one of that group's last adopted block, its anchorage force the one
  // in force at the end of the run (under option 3 group 1 is designed again in the
  // final situation: the largest force the last stage requires), and its force after
  // friction that anchorage force times the ratio of the group's last friction block.
  if (t.perdidasState.expected) {
    const auto lines = dataLines(testing::readAll(t.perdidasState.path), 1);
    ASSERT_EQ(lines.size(), t.perdidas.size());
    ASSERT_FALSE(t.perdidas.empty());
    const AdoptedGroup* last = nullptr;
    for (const Stage& s : m.stages)
      if (!s.adopted.empty()) last = &s.adopted.back();
    ASSERT_NE(last, nullptr);
    const FrictionGroup* friction = nullptr;
    for (const Stage& s : m.stages)
      for (const FrictionGroup& g : s.friction.groups)
        if (g.group == last->group) friction = &g;
    ASSERT_NE(friction, nullptr);
    double panc = last->PANC.value;
    if (d.OPCION == 3 && last->group == 1) {
      panc = 0;
      for (const RequiredAnchorageRow& r : m.stages.back().requiredAnchorage) panc = std::max(panc, r.PMINIMO.value);
    }
    std::map<std::pair<int, int>, const AdoptedForceRow*> printed;
    for (const AdoptedForceRow& r : last->rows) printed[{r.span, r.section}] = &r;
    for (size_t k = 0; k < lines.size(); ++k) {
      const PerdidasRow& r = t.perdidas[k];
      EXPECT_EQ(r.span, lines[k][0]);
      EXPECT_EQ(r.section, lines[k][1]);
      EXPECT_EQ(r.ABCISA.value, lines[k][2]);
      EXPECT_EQ(r.PANC.value, lines[k][3]);
      EXPECT_EQ(r.PINI.value, lines[k][4]);
      EXPECT_EQ(r.PINF.value, lines[k][5]);
      EXPECT_NEAR(r.ABCISA.value, d.abscissa(r.span, r.section), 0.0051);
      EXPECT_NEAR(r.PANC.value / 10, panc, 0.0051);
      if ((r.section - 1) % 5 == 0) {
        for (const FrictionSpan& fs : friction->spans) {
          if (fs.span != r.span) continue;
          const double ratio = fs.FPRET.at(static_cast<size_t>((r.section - 1) / 5)).value;
          EXPECT_NEAR(r.PINI.value / r.PANC.value, ratio, 0.00051);
        }
      }
      const auto p = printed.find({r.span, r.section});
      if (p == printed.end()) continue;
      EXPECT_NEAR(r.PINF.value / 10, p->second->FPRETFINAL.value, 0.0051);
      printed.erase(p);
    }
    // Every row the report prints for the group has its table line.
    EXPECT_TRUE(printed.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Bundled, Examples, ::testing::ValuesIn(testing::exampleNames()),
                         testing::exampleTestName);

}  // namespace
}  // namespace kavor::modelo
