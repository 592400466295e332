#include "sequencer/sweep/step_files.h"
#include "sequencer/sweep/comas_a_puntos.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sequencer/tests/temp_folder.h"
#include "sequencer/util/text_file.h"

namespace {

using Lines = std::vector<std::string>;

// A template laid out for `n` spans: record 2 on line 3 between two empty lines, one
// section type, one stage with one phase, one tendon group per block covering every
// span. Line 12 holds decimal commas, which the step file must not keep.
Lines templateLines(int n) {
  Lines t = {"TABLERO DE PRUEBA",
             "",
             "3 1 1 " + std::to_string(n) + " 1 51 1",
             "",
             "99",                            // 5: span lengths (replaced)
             "7",                             // 6: phases (replaced)
             "0 99",                          // 7: the phase (replaced)
             "1 1 1 -1 1 1",                  // 8: section type (replaced)
             "3000000 4000 300 0.0003 2 1.5",  // 9: concrete
             "51000 1.15",
             "170000 190000 1.15 0.03 0.75 21",
             "0,2 0,0015 1,1 0,9",            // 12: friction and service factors
             "0.3 0 0.4 60 60 60 1",
             "0.6 0.4 0.2",
             "1",                             // 15: T1 of stage 1
             "1 1 " + std::to_string(n) + " 3"};  // 16: T2
  for (int k = 0; k < n; ++k) t.push_back("0 0 0 0 0 0 0 0");  // T3, replaced
  t.push_back("1");                                             // T1 of the final situation
  t.push_back("2 1 " + std::to_string(n) + " 3");               // T2
  for (int k = 0; k < n; ++k) t.push_back("0 0 0 0 0 0 0 0");
  t.push_back("LINEA QUE NO SE COPIA");
  return t;
}

// The lines every step file copies from the template, with their commas made points.
Lines copiedHead() {
  return {"TABLERO DE PRUEBA", "", "3 1 1 X 1 51 1", ""};
}
Lines copiedMiddle(int n) {
  return {"3000000 4000 300 0.0003 2 1.5", "51000 1.15", "170000 190000 1.15 0.03 0.75 21",
          "0.2 0.0015 1.1 0.9", "0.3 0 0.4 60 60 60 1", "0.6 0.4 0.2", "1",
          "1 1 " + std::to_string(n) + " 3"};
}

Util::TextLines plantilla(int n, const std::string& lineEnd = "\n") { return {templateLines(n), lineEnd}; }

Secuenciador::SweepParameters span(float L, float H) {
  Secuenciador::SweepParameters p;
  p.LuzIni = L;
  p.Hini = H;
  return p;
}

Lines expected(int n, const Lines& replaced3to7, const Lines& tendons, const std::string& force = "") {
  Lines out = copiedHead();
  out[2] = "3 1 1 " + std::to_string(n) + " 1 51 1";
  for (const auto& l : replaced3to7) out.push_back(l);
  for (const auto& l : copiedMiddle(n)) out.push_back(l);
  for (const auto& l : tendons) out.push_back(l);
  if (!force.empty()) out.push_back(force);
  out.push_back("1");
  out.push_back("2 1 " + std::to_string(n) + " 3");
  for (const auto& l : tendons) out.push_back(l);
  if (!force.empty()) {
    out.push_back(force);
    out[2] = "4" + out[2].substr(1);
  }
  return out;
}

TEST(GenerarPaso, OneSpanStepFileAndItsSecondPass) {
  auto step = Secuenciador::GenerarPaso(plantilla(1), 1, 9, span(20.0f, 0.8f), Secciones::Dimensions{}, 1);
  ASSERT_TRUE(step.ok) << step.error;
  EXPECT_EQ(step.L, 20.0);
  EXPECT_EQ(step.H, 1.2f);  // 0.8 + 8·0.05
  EXPECT_EQ(step.nombreDat, "KVR_1x9.DAT");
  EXPECT_EQ(step.nombreRes, "KVR_1x9.RES");
  EXPECT_EQ(step.textos.bb, "5,207");

  const Lines first = {
      "TABLERO DE PRUEBA",
      "",
      "3 1 1 1 1 51 1",
      "",
      "20",                                // span length
      "1",                                 // one phase
      "0 20",                              // over the whole deck
      "8.5131 1.08865 0.498 -0.702 12 8",  // the section of depth 1.2
      "3000000 4000 300 0.0003 2 1.5",
      "51000 1.15",
      "170000 190000 1.15 0.03 0.75 21",
      "0.2 0.0015 1.1 0.9",                // decimal commas made points
      "0.3 0 0.4 60 60 60 1",
      "0.6 0.4 0.2",
      "1",
      "1 1 1 3",
      "0 -0.498 0 -1.05 10 20 -0.498 20",  // centroid - 0.15 over the soffit - centroid
      "1",
      "2 1 1 3",
      "0 -0.498 0 -1.05 10 20 -0.498 20",
  };
  EXPECT_EQ(step.texto.lines, first);
  const Lines tendon = {"0 -0.498 0 -1.05 10 20 -0.498 20"};
  EXPECT_EQ(expected(1, {"20", "1", "0 20", "8.5131 1.08865 0.498 -0.702 12 8"}, tendon), first);

  // 17520.87 kN reach the engine as 1752.09 T.
  ASSERT_TRUE(Secuenciador::FijarFuerzas(step.texto, 17520.87f, 1).ok);
  const Lines second =
      expected(1, {"20", "1", "0 20", "8.5131 1.08865 0.498 -0.702 12 8"}, tendon, "1752.09");
  ASSERT_EQ(second.size(), 22u);
  EXPECT_EQ(step.texto.lines, second);
  EXPECT_EQ(second[2], "4 1 1 1 1 51 1");
  // A second pass over a second pass is refused: the forces would be read as layout.
  EXPECT_FALSE(Secuenciador::FijarFuerzas(step.texto, 17520.87f, 1).ok);
}

TEST(GenerarPaso, TwoSpanStepFileAndItsSecondPass) {
  auto step = Secuenciador::GenerarPaso(plantilla(2), 6, 1, span(20.0f, 1.2f), Secciones::Dimensions{}, 2);
  ASSERT_TRUE(step.ok) << step.error;
  EXPECT_EQ(step.L, 25.0);  // 20 + 5·1
  const Lines head = {"25 25", "1", "0 50", "8.5131 1.08865 0.498 -0.702 12 8"};
  const Lines tendons = {"0 -0.498 0 -1.05 10 20 -0.15 25", "0 -0.15 5 -1.05 15 25 -0.498 25"};
  const Lines first = expected(2, head, tendons);
  ASSERT_EQ(first.size(), 22u);
  EXPECT_EQ(step.texto.lines, first);

  ASSERT_TRUE(Secuenciador::FijarFuerzas(step.texto, 12696.78f, 2).ok);
  const Lines second = expected(2, head, tendons, "1269.68");
  ASSERT_EQ(second.size(), 24u);
  EXPECT_EQ(step.texto.lines, second);
}

TEST(GenerarPaso, ThreeSpanStepFile) {
  auto step = Secuenciador::GenerarPaso(plantilla(3), 1, 1, span(20.0f, 1.2f), Secciones::Dimensions{}, 3);
  ASSERT_TRUE(step.ok) << step.error;
  // End spans as on two spans; the middle span high over both supports, low at
  // midspan, inflections 0.2·L from each support.
  const Lines tendons = {"0 -0.498 0 -1.05 8 16 -0.15 20", "0 -0.15 4 -1.05 10 16 -0.15 20",
                         "0 -0.15 4 -1.05 12 20 -0.498 20"};
  const Lines first = expected(3, {"20 20 20", "1", "0 60", "8.5131 1.08865 0.498 -0.702 12 8"},
                               tendons);
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(step.texto.lines, first);
  ASSERT_TRUE(Secuenciador::FijarFuerzas(step.texto, 0.0f, 3).ok);
  EXPECT_EQ(step.texto.lines,
            expected(3, {"20 20 20", "1", "0 60", "8.5131 1.08865 0.498 -0.702 12 8"}, tendons, "0"));
}

TEST(GenerarPaso, KeepsTheTemplatesLineEnds) {
  TempFolder f;
  ASSERT_TRUE(Util::writeLines(f.path() / "kavor.dat", plantilla(1, "\r\n")).ok);
  const auto leida = Util::readLines(f.path() / "kavor.dat");
  ASSERT_TRUE(leida);
  const auto step = Secuenciador::GenerarPaso(*leida, 2, 3, span(20.0f, 1.2f), Secciones::Dimensions{}, 1);
  ASSERT_TRUE(step.ok) << step.error;
  const std::string text = Util::joinLines(step.texto);
  EXPECT_EQ(text.substr(0, 19), "TABLERO DE PRUEBA\r\n");
  EXPECT_EQ(text.find(','), std::string::npos);
  EXPECT_EQ(step.texto.lines.size(), 20u);
}

TEST(GenerarPaso, SecondPassChangesOnlyTheFirstCharacterOfLine3) {
  // A line 3 that starts with a blank does not become option 4: only its first
  // character is replaced.
  auto t = plantilla(1);
  t.lines[2] = " 3 1 1 1 1 51 1";
  auto step = Secuenciador::GenerarPaso(t, 1, 1, span(20.0f, 1.2f), Secciones::Dimensions{}, 1);
  ASSERT_TRUE(step.ok) << step.error;
  ASSERT_TRUE(Secuenciador::FijarFuerzas(step.texto, 100.0f, 1).ok);
  EXPECT_EQ(step.texto.lines[2], "43 1 1 1 1 51 1");
}

TEST(GenerarPaso, FailuresAreReported) {
  // A one-span template is too short for two spans.
  auto step = Secuenciador::GenerarPaso(plantilla(1), 1, 1, span(20.0f, 1.2f), Secciones::Dimensions{}, 2);
  EXPECT_FALSE(step.ok);
  EXPECT_NE(step.error.find("líneas"), std::string::npos) << step.error;
  // No central body under a depth of 0.3 m.
  EXPECT_FALSE(Secuenciador::GenerarPaso(plantilla(1), 1, 1, span(20.0f, 0.3f), Secciones::Dimensions{}, 1).ok);

  step = Secuenciador::GenerarPaso(plantilla(1), 1, 1, span(20.0f, 1.2f), Secciones::Dimensions{}, 1);
  ASSERT_TRUE(step.ok);
  const Lines antes = step.texto.lines;
  EXPECT_FALSE(Secuenciador::FijarFuerzas(step.texto, -1.0f, 1).ok);
  EXPECT_FALSE(Secuenciador::FijarFuerzas(step.texto, 100.0f, 2).ok);
  EXPECT_EQ(step.texto.lines, antes);
}

TEST(ComasAPuntos, EveryCommaBecomesAPoint) {
  Util::TextLines t{{"1,5 2,25", "3, 4"}, "\n"};
  Util::ComasAPuntos(t);
  // A comma used as a separator becomes a point too.
  EXPECT_EQ(t.lines, (Lines{"1.5 2.25", "3. 4"}));
}

// A file replaced is never cut short in place: it is the old file or the new one.
TEST(TextFile, WritingReplacesTheFileByANewOne) {
  TempFolder f;
  f.write("a.txt", "viejo\n");
  std::ifstream abierto(f.path() / "a.txt");  // a reader that opened the old file
  ASSERT_TRUE(Util::writeText(f.path() / "a.txt", "nuevo y más largo\n").ok);
  std::string leido;
  std::getline(abierto, leido);
  EXPECT_EQ(leido, "viejo");
  EXPECT_EQ(f.read("a.txt"), "nuevo y más largo\n");
  EXPECT_FALSE(f.exists("a.txt.nuevo"));
  EXPECT_FALSE(Util::writeText(f.path() / "no-hay" / "a.txt", "x").ok);
}

}  // namespace
