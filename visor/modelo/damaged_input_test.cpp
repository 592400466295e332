// Bad and partial input: a file that is no report, fields of asterisks, reports cut at
// every block boundary or inside a line, error tails of a stopped run, the friction
// rows before and after they lost their trailing blanks. Each gives messages that
// name the file and the line, and the model keeps what could be read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "visor/modelo/reader.h"
#include "visor/modelo/test_runs.h"
#include "visor/modelo/text_fields.h"

namespace kavor::modelo {
namespace {

using testing::ScratchFolder;

// The demo deck's report, run once for the tests of this file.
const std::string& demoReport() {
  static const std::string text = [] {
    // Each test runs in a process of its own, side by side with the others.
    const auto dir = testing::fs::temp_directory_path() / ("kavor-modelo-damaged-demo-" + std::to_string(getpid()));
    testing::fs::remove_all(dir);
    testing::fs::create_directories(dir);
    testing::fs::copy_file(testing::fs::path(KAVOR_SOURCE_DIR) / "examples/ps-three-stage-opt3/kavor.dat",
                           dir / "kavor.dat");
    const std::string cmd = "cd '" + dir.string() + "' && '" KAVOR2_PATH "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string t = testing::readAll(dir / "kavor.res");
    testing::fs::remove_all(dir);
    return t;
  }();
  return text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  for (std::string_view l : splitLines(text)) out.emplace_back(l);
  return out;
}

std::string join(const std::vector<std::string>& lines, size_t count) {
  std::string out;
  for (size_t k = 0; k < count && k < lines.size(); ++k) out += lines[k] + "\n";
  return out;
}

bool hasMessage(const Model& m, const std::string& file, int line, const std::string& part = "") {
  for (const Message& msg : m.messages)
    if (msg.file == file && msg.line == line && msg.text.find(part) != std::string::npos) return true;
  return false;
}

std::string dump(const Model& m) {
  std::string out;
  for (const Message& msg : m.messages) out += msg.file + ":" + std::to_string(msg.line) + ": " + msg.text + "\n";
  return out;
}

TEST(DamagedInput, NotAReport) {
  const std::pair<const char*, int> cases[] = {{"", 0}, {"hola\nmundo\n", 1}, {"\x01\x02\xff\xfe", 1},
                                               {"*************************************\n\nTITULO\n", 1}};
  for (const auto& [text, line] : cases) {
    Model m;
    readReport(text, "kavor.res", m);
    EXPECT_FALSE(m.reportRead) << text;
    EXPECT_TRUE(hasMessage(m, "kavor.res", line, "no es un informe")) << dump(m);
    EXPECT_TRUE(m.stages.empty());
  }
}

TEST(DamagedInput, AsteriskFieldsKeepTheRowAndTheRest) {
  std::vector<std::string> lines = linesOf(demoReport());
  // One field of each kind of row: an F12.2 service row, an F8.2 span row, an F13.6
  // reaction, an I3 hypothesis number of a listed point.
  struct Edit {
    const char* startsWith;
    size_t from, width;
  };
  const Edit edits[] = {{"    1        687.50", 7, 12}, {"Md POS ", 6, 8}, {"    1         2 ", 22, 13},
                        {"HIPOTESIS DE CARGA  1  VANO  1SECCION  4", 18, 3}};
  std::vector<size_t> edited;
  for (const Edit& e : edits) {
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(e.startsWith, 0) == 0; });
    ASSERT_NE(it, lines.end()) << e.startsWith;
    it->replace(e.from, e.width, std::string(e.width, '*'));
    edited.push_back(static_cast<size_t>(it - lines.begin()) + 1);
  }
  Model m;
  readReport(join(lines, lines.size()), "kavor.res", m);
  ASSERT_TRUE(m.reportRead);
  EXPECT_TRUE(m.complete) << dump(m);
  for (size_t line : edited) EXPECT_TRUE(hasMessage(m, "kavor.res", static_cast<int>(line), "asteriscos")) << line << dump(m);
  EXPECT_EQ(m.messages.size(), edited.size()) << dump(m);
  ASSERT_EQ(m.stages.size(), 4u);
  const ServiceRow& r = m.stages[0].service.spans.at(0).rows.at(1);
  EXPECT_TRUE(r.MOMMAX.overflow());
  EXPECT_FALSE(r.MOMMAX.ok());
  EXPECT_EQ(r.MOMMIN.value, 687.5);
  EXPECT_TRUE(m.stages[0].design.spans.at(0).MdPOS.at(0).overflow());
  EXPECT_EQ(m.stages[0].design.spans.at(0).MdPOS.size(), 5u);
  // The listed point keeps its place, without a hypothesis.
  EXPECT_EQ(m.stages[0].tensionCheck.rows.size(), 24u);
  EXPECT_EQ(m.stages[0].tensionCheck.rows.at(1).hypothesis, 0);
}

// Lines cut right after their label (found by the fuzzer: a section-type line with no
// value): no exception, the rest of the report kept.
TEST(DamagedInput, LinesCutAfterTheirLabel) {
  const char* labels[] = {"SECCION TIPO NUMERO:", "AREA:", "RENDIMIENTO:", "ETAPA CONSTRUCTIVA NUMERO",
                          "GRUPO DE TENDONES NUMERO", "VANO NUMERO", "VANO", "H 1 M.MX.", "SIG SUP.INS.",
                          "HIPOTESIS DE CARGA", "SE REQUIEREN", "Md POS"};
  for (const char* label : labels) {
    std::vector<std::string> lines = linesOf(demoReport());
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(label, 0) == 0; });
    ASSERT_NE(it, lines.end()) << label;
    *it = label;
    Model m;
    readReport(join(lines, lines.size()), "kavor.res", m);
    EXPECT_TRUE(m.reportRead) << label;
    EXPECT_EQ(m.stages.size(), 4u) << label;
  }
}

// Cut after every line that opens a block (the first line of text after blank
// lines): no crash, the report is read as far as it goes, one message names the file
// and the last line kept, and every stage before the cut is the same as in the whole
// report.
TEST(DamagedInput, TruncatedAtEveryBlockBoundary) {
  const std::vector<std::string> lines = linesOf(demoReport());
  Model whole;
  readReport(demoReport(), "kavor.res", whole);
  ASSERT_TRUE(whole.complete);
  int optionLine = 0, cuts = 0;
  for (size_t k = 0; k < lines.size(); ++k)
    if (lines[k].rfind("OPCION DE CALCULO", 0) == 0) optionLine = static_cast<int>(k);
  for (size_t k = 1; k < lines.size(); ++k) {
    if (!(trim(lines[k - 1]).empty() && !trim(lines[k]).empty())) continue;
    ++cuts;
    Model m;
    readReport(join(lines, k), "kavor.res", m);
    if (static_cast<int>(k) <= optionLine) {
      EXPECT_FALSE(m.reportRead);
      continue;
    }
    ASSERT_TRUE(m.reportRead) << k;
    EXPECT_FALSE(m.complete) << k;
    EXPECT_TRUE(hasMessage(m, "kavor.res", static_cast<int>(k), "termina antes")) << "cut at " << k << "\n" << dump(m);
    int headers = 0;
    for (size_t q = 0; q < k; ++q)
      if (lines[q].rfind("ETAPA CONSTRUCTIVA NUMERO", 0) == 0 || lines[q] == "SITUACION FINAL DE LA ESTRUCTURA") ++headers;
    ASSERT_EQ(static_cast<int>(m.stages.size()), headers) << k;
    for (size_t s = 0; s + 1 < m.stages.size(); ++s) {
      const Stage& a = m.stages[s];
      const Stage& b = whole.stages[s];
      EXPECT_EQ(a.tensionCheck.rows.size(), b.tensionCheck.rows.size()) << k;
      EXPECT_EQ(a.deflections.rows.size(), b.deflections.rows.size()) << k;
      EXPECT_EQ(a.design.spans.size(), b.design.spans.size()) << k;
      EXPECT_EQ(a.adopted.size(), b.adopted.size()) << k;
    }
    EXPECT_EQ(m.deck.title, whole.deck.title);
  }
  EXPECT_GT(cuts, 150);
}

// Cut inside lines, every 613 bytes: never a crash, always a message at the end.
TEST(DamagedInput, TruncatedInsideLines) {
  const std::string& text = demoReport();
  for (size_t cut = 613; cut < text.size(); cut += 613) {
    Model m;
    readReport(std::string_view(text).substr(0, cut), "kavor.res", m);
    if (!m.reportRead) continue;
    EXPECT_FALSE(m.complete) << cut;
    EXPECT_FALSE(m.messages.empty()) << cut;
    for (const Message& msg : m.messages) EXPECT_EQ(msg.file, "kavor.res");
  }
}

// Before the short friction rows ended after their last value they had two blanks
// more; both read the same.
TEST(DamagedInput, FrictionRowsWithAndWithoutTrailingBlanks) {
  std::vector<std::string> without = linesOf(demoReport()), with = without;
  int rows = 0;
  for (size_t k = 0; k < without.size(); ++k)
    for (const char* label : {"ABSCISA ", "EXCENTR.", "D.FONDO ", "F.PRET. "})
      if (without[k].rfind(label, 0) == 0) {
        without[k] = std::string(trimRight(without[k]));
        with[k] = without[k] + "  ";
        ++rows;
      }
  ASSERT_GT(rows, 0);
  Model before, after;
  readReport(join(with, with.size()), "kavor.res", before);
  readReport(join(without, without.size()), "kavor.res", after);
  EXPECT_TRUE(before.messages.empty()) << dump(before);
  EXPECT_TRUE(after.messages.empty()) << dump(after);
  ASSERT_EQ(before.stages.size(), after.stages.size());
  for (size_t s = 0; s < before.stages.size(); ++s) {
    const auto& a = before.stages[s].friction.groups;
    const auto& b = after.stages[s].friction.groups;
    ASSERT_EQ(a.size(), b.size());
    for (size_t g = 0; g < a.size(); ++g) {
      ASSERT_EQ(a[g].spans.size(), b[g].spans.size());
      for (size_t j = 0; j < a[g].spans.size(); ++j) {
        const Row* ra[] = {&a[g].spans[j].ABSCISA, &a[g].spans[j].EXCENTR, &a[g].spans[j].DFONDO, &a[g].spans[j].FPRET};
        const Row* rb[] = {&b[g].spans[j].ABSCISA, &b[g].spans[j].EXCENTR, &b[g].spans[j].DFONDO, &b[g].spans[j].FPRET};
        for (int r = 0; r < 4; ++r) {
          ASSERT_EQ(ra[r]->size(), 5u);
          ASSERT_EQ(ra[r]->size(), rb[r]->size());
          for (size_t v = 0; v < ra[r]->size(); ++v) EXPECT_EQ((*ra[r])[v].text, (*rb[r])[v].text);
        }
      }
    }
  }
}

// A run the engine stopped: the report ends with its error tail. Tails in Spanish (the
// engine's) and in English (earlier builds) are read.
TEST(DamagedInput, ErrorTails) {
  ScratchFolder dir("stopped");
  // The demo deck cut after its friction and service factors: the engine stops at the
  // actions record.
  std::string deck = testing::readAll(testing::fs::path(KAVOR_SOURCE_DIR) / "examples/ps-three-stage-opt3/kavor.dat");
  std::vector<std::string> deckLines = linesOf(deck);
  size_t keep = 0;
  for (size_t k = 0; k < deckLines.size(); ++k)
    if (deckLines[k].find("0.2") != std::string::npos && deckLines[k].find("1.1") != std::string::npos) keep = k + 1;
  ASSERT_GT(keep, 0u);
  testing::writeAll(dir.path() / "kavor.dat", join(deckLines, keep));
  const std::string cmd = "cd '" + dir.path().string() + "' && '" KAVOR2_PATH "' >/dev/null 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  const Model m = readRunFolder(dir.path().string());
  ASSERT_TRUE(m.reportRead);
  ASSERT_TRUE(m.runError.has_value()) << dump(m);
  EXPECT_NE(m.runError->find("kavor.dat"), std::string::npos);
  EXPECT_FALSE(m.complete);
  EXPECT_TRUE(m.deck.materials.present);
  EXPECT_EQ(m.deck.materials.FCK.value, 4000.0);
  const auto reportLines = linesOf(testing::readAll(m.reportPath));
  int tail = 0;
  for (size_t k = 0; k < reportLines.size(); ++k)
    if (reportLines[k].find("*** ERROR") != std::string::npos) tail = static_cast<int>(k) + 1;
  EXPECT_TRUE(hasMessage(m, m.reportPath, tail, "se detuvo")) << dump(m);

  const std::string english = join(linesOf(demoReport()), 130) +
                              "\n *** ERROR: THE RUN HAS STOPPED\n kavor.dat, line 14: end of file in record \"T1\"\n";
  Model e;
  readReport(english, "kavor.res", e);
  ASSERT_TRUE(e.runError.has_value());
  EXPECT_EQ(*e.runError, "kavor.dat, line 14: end of file in record \"T1\"");
  EXPECT_EQ(e.stages.size(), 1u);
}

// The two warnings of the engine no bundled example provokes: the crack warning of
// the required force (printed before the rows of its span) and the message of a
// non-positive pivot of the flexibility system.
TEST(DamagedInput, CrackWarningAndPivotMessage) {
  std::vector<std::string> lines = linesOf(demoReport());
  Model plain;
  readReport(demoReport(), "kavor.res", plain);
  const auto header = std::find(lines.begin(), lines.end(), "ETAPA CONSTRUCTIVA NUMERO  1");
  ASSERT_NE(header, lines.end());
  lines.insert(header + 3, {"", "     ***NON POSITIVE STIFFNESS MATRIX**", "     DEGREE OF FREEDOM (DOF)=    2",
                            "     DIAGONAL MATRIX TERM   =   -0.123457E-03"});
  const auto force = std::find(lines.begin(), lines.end(), "FUERZA DE PRETENSADO NECESARIA");
  ASSERT_NE(force, lines.end());
  // heading, underline, column heads, double rule, then the first span's separator
  lines.insert(force + 5, {"", " ATENCION: FISURACION PRODUCIDA POR EXCESO DE PRETENSADO", " HIPOTESIS  1  VANO  1  SECCION 16"});
  Model m;
  readReport(join(lines, lines.size()), "kavor.res", m);
  EXPECT_TRUE(m.messages.empty()) << dump(m);
  ASSERT_FALSE(m.stages.empty());
  const Stage& s = m.stages[0];
  ASSERT_EQ(s.pivots.size(), 1u);
  EXPECT_EQ(s.pivots[0].dof, 2);
  EXPECT_EQ(s.pivots[0].diagonal.text, "-0.123457E-03");
  ASSERT_EQ(s.requiredForce.warnings.size(), 1u);
  EXPECT_EQ(s.requiredForce.warnings[0].hypothesis, 1);
  EXPECT_EQ(s.requiredForce.warnings[0].span, 1);
  EXPECT_EQ(s.requiredForce.warnings[0].section, 16);
  EXPECT_EQ(s.requiredForce.rows.size(), plain.stages[0].requiredForce.rows.size());
  EXPECT_EQ(s.service.spans.size(), plain.stages[0].service.spans.size());
}

// A report in Windows-1252 and the same report saved again as UTF-8 give the same
// model, and the model's texts are UTF-8.
TEST(DamagedInput, CodePages) {
  std::string latin = demoReport();
  const size_t title = latin.find("LOSA PRETENSADA");
  ASSERT_NE(title, std::string::npos);
  latin.replace(title, 4, "CA\xD1O");  // "CAÑO" in Windows-1252
  Model a, b;
  readReport(latin, "kavor.res", a);
  readReport(cp1252ToUtf8(latin), "kavor.res", b);
  EXPECT_EQ(a.deck.title.substr(0, 5), "CA\xC3\x91O");
  EXPECT_EQ(a.deck.title, b.deck.title);
  EXPECT_EQ(a.deck.actions.COEFCOMB[2].text, "0.20");
  EXPECT_EQ(b.deck.actions.COEFCOMB[2].text, "0.20");
  EXPECT_TRUE(a.messages.empty()) << dump(a);
  EXPECT_TRUE(b.messages.empty()) << dump(b);
}

}  // namespace
}  // namespace kavor::modelo

namespace kavor::modelo {
namespace {

// A report is one run: the same report saved twice in one file, a stage after the
// final situation, or more rows in a block than a run prints, are read as far as the
// run goes, with one message at the place; the model is the same as the run's alone,
// so that the time of the viewer and the PDF does not grow with the copies.
TEST(DamagedInput, OneRunPerReport) {
  const std::string& one = demoReport();
  Model alone;
  readReport(one, "kavor.res", alone);
  ASSERT_TRUE(alone.complete);
  const std::vector<std::string> lines = linesOf(one);
  const int total = static_cast<int>(lines.size());
  int reactionsLine = 0;  // the heading of stage 1's reactions
  for (size_t k = 0; k < lines.size() && reactionsLine == 0; ++k)
    if (lines[k] == "REACCIONES EN LOS APOYOS") reactionsLine = static_cast<int>(k) + 1;
  // The first reaction row of stage 1 (line reactionsLine + 4) a hundred times more:
  // the 67th row of the block is the first a run does not print.
  std::vector<std::string> longBlock = lines;
  longBlock.insert(longBlock.begin() + reactionsLine + 3, 100, lines[static_cast<size_t>(reactionsLine) + 3]);

  struct Case {
    std::string name, text;
    int line;             // of the message
    std::string part;     // of its text
  };
  const Case cases[] = {
      {"twice", one + one, total + 8, "«OPCION DE CALCULO» otra vez"},
      {"fifty times", [&] {
         std::string t;
         for (int k = 0; k < 50; ++k) t += one;
         return t;
       }(), total + 8, "«OPCION DE CALCULO» otra vez"},
      {"deck block again", one + "\nLUCES Y NUMERO DE TRAMOS DE LOS VANOS\n", total + 2,
       "«LUCES Y NUMERO DE TRAMOS DE LOS VANOS» otra vez"},
      {"stage after the final situation", one + "\nETAPA CONSTRUCTIVA NUMERO  1\n", total + 2,
       "después de la situación final"},
      {"final situation again", one + "\nSITUACION FINAL DE LA ESTRUCTURA\n", total + 2, "después de la situación final"},
      {"a long block", join(longBlock, longBlock.size()), reactionsLine + 4 + 66,
       "más filas de las que imprime un cálculo (66) en el bloque «REACCIONES EN LOS APOYOS»"},
  };
  for (const Case& c : cases) {
    Model m;
    readReport(c.text, "kavor.res", m);
    EXPECT_TRUE(m.complete) << c.name << dump(m);
    EXPECT_EQ(m.messages.size(), 1u) << c.name << dump(m);
    EXPECT_TRUE(hasMessage(m, "kavor.res", c.line, c.part)) << c.name << dump(m);
    ASSERT_EQ(m.stages.size(), alone.stages.size()) << c.name;
    EXPECT_EQ(m.deck.spans.size(), alone.deck.spans.size()) << c.name;
    EXPECT_EQ(m.deck.segments.size(), alone.deck.segments.size()) << c.name;
    EXPECT_EQ(m.stages.back().design.spans.size(), alone.stages.back().design.spans.size()) << c.name;
  }

  // Eleven stage headings: the eleventh is no run's.
  std::string stages = one.substr(0, one.find("ETAPA CONSTRUCTIVA NUMERO"));
  for (int k = 1; k <= 11; ++k) stages += "ETAPA CONSTRUCTIVA NUMERO " + std::to_string(k) + "\n\n";
  Model m;
  readReport(stages, "kavor.res", m);
  EXPECT_EQ(m.stages.size(), 10u);
  bool said = false;
  for (const Message& msg : m.messages) said = said || msg.text.find("más etapas de las que tiene un cálculo") != std::string::npos;
  EXPECT_TRUE(said) << dump(m);

  // Hypothesis numbers past the six of a run belong to none: a diagram that goes
  // through the hypotheses by number never goes up to them.
  std::vector<std::string> hyp = lines;
  hyp[static_cast<size_t>(reactionsLine) + 3].replace(0, 5, "99999");
  Model h;
  readReport(join(hyp, hyp.size()), "kavor.res", h);
  EXPECT_EQ(h.stages.at(0).reactions.at(0).hypothesis, 0);
  EXPECT_TRUE(hasMessage(h, "kavor.res", reactionsLine + 4, "hipótesis 99999")) << dump(h);
}

}  // namespace
}  // namespace kavor::modelo
