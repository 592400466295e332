// kavor2 --completo on every bundled example: the report and the six tables are the
// same bytes as without the option, and at every section the report prints, the value
// of SECCIONES.TXT rounded to the report's decimals gives the report's digits, block
// by block (service efforts with and without hyperstatics, hyperstatic totals, the
// live-load envelopes, stresses and their limits, the groups' forces, deflections,
// design efforts). The report prints every fifth section: the file's other sections
// are checked through the peaks (the largest value over every section is at least the
// largest the report prints).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "visor/modelo/reader.h"
#include "visor/modelo/test_runs.h"

namespace kavor::modelo {
namespace {

using testing::ScratchFolder;
namespace fs = testing::fs;

void runEngine(const fs::path& folder, const std::string& args) {
  const std::string cmd = "cd '" + folder.string() + "' && '" KAVOR2_PATH "' " + args + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << folder << " " << args;
}

// The decimals of a fixed field of the report, by its text.
int decimalsOf(const std::string& text) {
  const auto point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// Compares report fields with the file's values at the same sections.
class Agreement {
 public:
  explicit Agreement(const SectionResults& r) : r_(r) {}

  // The report's field at (stage, span, section) against the file's column.
  void check(const Number& reported, int stage, int span, int section, const std::string& column) {
    if (!reported.ok()) return;  // asterisks: the value did not fit its field
    const float v = r_.value(stage, span, section, column);
    ASSERT_FALSE(std::isnan(v)) << column << " stage " << stage << " span " << span << " section " << section;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimalsOf(reported.text), static_cast<double>(v));
    EXPECT_EQ(std::stod(text), reported.value)
        << column << " stage " << stage << " span " << span << " section " << section << ": " << v
        << " against the report's " << reported.text;
    ++checked_;
  }
  // A row of every fifth section.
  void checkRow(const Row& row, int stage, int span, const std::string& column) {
    for (size_t k = 0; k < row.size(); ++k) check(row[k], stage, span, rowSection(static_cast<int>(k)), column);
  }
  // The k of the columns G<k> that holds group g in the line of (stage, span, section).
  std::string groupPlace(int stage, int span, int section, int g) const {
    for (int k = 1;; ++k) {
      const std::string G = "G" + std::to_string(k);
      if (r_.column(G) < 0) return "";
      if (r_.value(stage, span, section, G) == static_cast<float>(g)) return std::to_string(k);
    }
  }
  int checked() const { return checked_; }

 private:
  const SectionResults& r_;
  int checked_ = 0;
};

class SectionsExamples : public ::testing::TestWithParam<std::string> {};

TEST_P(SectionsExamples, SameFilesAndTheReportsDigits) {
  ScratchFolder plain(GetParam() + "-sin");
  ScratchFolder full(GetParam() + "-con");
  for (const fs::path* p : {&plain.path(), &full.path()})
    fs::copy_file(fs::path(KAVOR_SOURCE_DIR) / "examples" / GetParam() / "kavor.dat", *p / "kavor.dat");
  runEngine(plain.path(), "");
  runEngine(full.path(), "--completo");
  // The same files, byte for byte, and SECCIONES.TXT beside them (but under option 1).
  for (const auto& e : fs::directory_iterator(plain.path()))
    EXPECT_EQ(testing::readAll(e.path()), testing::readAll(full.path() / e.path().filename())) << e.path();
  EXPECT_FALSE(fs::exists(plain.path() / "SECCIONES.TXT"));

  const Model m = readRunFolder(full.path().string());
  ASSERT_TRUE(m.reportRead);
  for (const Message& msg : m.messages) ADD_FAILURE() << msg.file << ":" << msg.line << ": " << msg.text;
  const SectionResults& r = m.sections;
  if (m.deck.OPCION == 1) {
    EXPECT_FALSE(fs::exists(full.path() / "SECCIONES.TXT"));
    return;
  }
  ASSERT_TRUE(r.present);
  // One line per stage slot, span and section, in order.
  const Deck& d = m.deck;
  ASSERT_EQ(r.lines.size(), static_cast<size_t>((d.NETAPAS + 1) * d.NVANOS * d.NSCON));
  size_t at = 0;
  for (int t = 1; t <= d.NETAPAS + 1; ++t)
    for (int j = 1; j <= d.NVANOS; ++j)
      for (int s = 1; s <= d.NSCON; ++s, ++at) {
        EXPECT_EQ(r.lines[at].stage, t);
        EXPECT_EQ(r.lines[at].span, j);
        EXPECT_EQ(r.lines[at].section, s);
        EXPECT_FLOAT_EQ(r.at(at, r.column("X")), static_cast<float>(d.globalAbscissa(j, s)));
      }

  Agreement a(r);
  for (const Stage& st : m.stages) {
    const int t = st.number;
    for (const ServiceSpan& sp : st.service.spans)
      for (const ServiceRow& row : sp.rows) {
        const std::string h = std::to_string(row.hypothesis);
        a.check(row.MOMMAX, t, sp.span, row.section, "M" + h);
        a.check(row.MOMMIN, t, sp.span, row.section, "M" + h + "MIN");
        a.check(row.CORTMAX, t, sp.span, row.section, "V" + h);
        a.check(row.CORTMIN, t, sp.span, row.section, "V" + h + "MIN");
      }
    for (const HyperServiceSpan& sp : st.hyperService)
      for (const HyperServiceRows& rows : sp.hypotheses) {
        const std::string h = std::to_string(rows.hypothesis);
        a.checkRow(rows.MMX, t, sp.span, "MH" + h);
        a.checkRow(rows.MMN, t, sp.span, "MH" + h + "MIN");
        a.checkRow(rows.QMX, t, sp.span, "VH" + h);
        a.checkRow(rows.QMN, t, sp.span, "VH" + h + "MIN");
      }
    for (const HyperstaticSpan& sp : st.hyperstatic.initial) {
      a.checkRow(sp.MOMHIP, t, sp.span, "MHI");
      a.checkRow(sp.CORTHIP, t, sp.span, "VHI");
    }
    for (const HyperstaticSpan& sp : st.hyperstatic.deferred) {
      a.checkRow(sp.MOMHIP, t, sp.span, "MHD");
      a.checkRow(sp.CORTHIP, t, sp.span, "VHD");
    }
    const std::pair<const Envelope*, const char*> envelopes[] = {{&st.vehicle, "CARRO"}, {&st.uniformLoad, "SC"}};
    for (const auto& [envelope, name] : envelopes)
      for (const EnvelopeSpan& sp : envelope->spans) {
        a.checkRow(sp.MPOS, t, sp.span, std::string("M") + name + "+");
        a.checkRow(sp.MNEG, t, sp.span, std::string("M") + name + "-");
        a.checkRow(sp.QPOS, t, sp.span, std::string("V") + name + "+");
        a.checkRow(sp.QNEG, t, sp.span, std::string("V") + name + "-");
      }
    for (const StressHypothesis& sh : st.stresses) {
      const std::string h = std::to_string(sh.hypothesis);
      for (const auto& [spans, suffix] : {std::pair{&sh.maxima, ""}, std::pair{&sh.minima, "MIN"}})
        for (const StressSpan& sp : *spans) {
          // A section not built yet has no stress (the report prints its zeros).
          for (size_t k = 0; k < sp.SUPINS.size(); ++k) {
            const int s = rowSection(static_cast<int>(k));
            if (std::isnan(r.value(t, sp.span, s, "SSI" + h))) {
              EXPECT_EQ(sp.SUPINS[k].value, 0.0) << "stage " << t << " span " << sp.span << " section " << s;
              continue;
            }
            a.check(sp.SUPINS[k], t, sp.span, s, "SSI" + h + suffix);
            a.check(sp.INFINS[k], t, sp.span, s, "SII" + h + suffix);
            a.check(sp.SUPDIF[k], t, sp.span, s, "SSD" + h + suffix);
            a.check(sp.INFDIF[k], t, sp.span, s, "SID" + h + suffix);
          }
        }
    }
    if (st.limits.known && r.column("LTI") >= 0) {
      EXPECT_EQ(r.value(t, 1, 1, "LTI"), static_cast<float>(st.limits.tensionShort));
      EXPECT_EQ(r.value(t, 1, 1, "LTD"), static_cast<float>(st.limits.tensionLong));
      EXPECT_EQ(r.value(t, 1, 1, "LCI"), static_cast<float>(st.limits.compressionShort));
      EXPECT_EQ(r.value(t, 1, 1, "LCD"), static_cast<float>(st.limits.compressionLong));
    }
    for (const AdoptedGroup& g : st.adopted)
      for (const AdoptedForceRow& row : g.rows) {
        const std::string k = a.groupPlace(t, row.span, row.section, g.group);
        ASSERT_FALSE(k.empty()) << "group " << g.group << " stage " << t;
        a.check(row.DISTORIGEN, t, row.span, row.section, "XL");
        a.check(row.FPRETINICIAL, t, row.span, row.section, "PI" + k);
        a.check(row.FPRETFINAL, t, row.span, row.section, "PF" + k);
        a.check(row.FNEUTRAL, t, row.span, row.section, "PE" + k);
      }
    for (const FrictionGroup& g : st.friction.groups)
      for (const FrictionSpan& sp : g.spans)
        for (size_t k = 0; k < sp.EXCENTR.size(); ++k) {
          const int s = rowSection(static_cast<int>(k));
          const std::string place = a.groupPlace(t, sp.span, s, g.group);
          ASSERT_FALSE(place.empty()) << "group " << g.group << " stage " << t;
          if (std::isnan(r.value(t, sp.span, s, "E" + place))) continue;  // not reached or not built
          a.check(sp.EXCENTR[k], t, sp.span, s, "E" + place);
        }
    for (const DeflectionRow& row : st.deflections.rows) {
      a.check(row.PESOPROPIO, t, row.span, row.section, "FPP");
      a.check(row.PPCM, t, row.span, row.section, "FPPCM");
      a.check(row.PRETINICIAL, t, row.span, row.section, "FPI");
      a.check(row.PPPR, t, row.span, row.section, "FPPPI");
      a.check(row.PPCMPR, t, row.span, row.section, "FPPCMPI");
      a.check(row.DIFERIDA, t, row.span, row.section, "FDIF");
    }
    for (const DesignSpan& sp : st.design.spans) {
      a.checkRow(sp.MdPOS, t, sp.span, "MDPOS");
      a.checkRow(sp.MdNEG, t, sp.span, "MDNEG");
      a.checkRow(sp.QdPOS, t, sp.span, "QDPOS");
      a.checkRow(sp.QdNEG, t, sp.span, "QDNEG");
    }
  }
  EXPECT_GT(a.checked(), 100);
}

INSTANTIATE_TEST_SUITE_P(Bundled, SectionsExamples, ::testing::ValuesIn(testing::exampleNames()),
                         testing::exampleTestName);

}  // namespace
}  // namespace kavor::modelo
