// Prestressed decks end to end in options 3 and 4: the bundled option-4 examples and a
// deck cast from right to left whose tendons are anchored at the construction joint.
// These tests check what must hold of every run (finite values in every field, the
// FALLO.TXT verdicts against the listed points, the side tables' shape); the numbers
// themselves are checked by the unit tests of each step.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/driver/run_sequence.h"
#include "engine/testing/prestress_test_deck.h"

namespace kavor {
namespace {

using testing::linesOf;


// A field that overflowed prints as asterisks inside a line of other text; the
// underlines of the headings are lines of asterisks only.
void expectEveryFieldFinite(const std::string& name, const std::string& text) {
  const std::regex nonFinite(R"((^|\s)-?(NaN|Inf|Infinity)(\s|$))");
  for (const std::string& line : linesOf(text)) {
    const bool starsOnly = line.find_first_not_of('*') == std::string::npos;
    EXPECT_FALSE(!starsOnly && line.find("**") != std::string::npos) << name << ": " << line;
    EXPECT_FALSE(std::regex_search(line, nonFinite)) << name << ": " << line;
  }
}

// Every call of the stress checks appends the tension and then the compression verdict:
// -1 exactly when its list has a point, 0 when it says "NINGUNO".
void expectVerdictsMatchTheLists(const RunFixture& f, int stageSlots) {
  const auto verdicts = linesOf(f.folder.file("FALLO.TXT"));
  ASSERT_EQ(verdicts.size(), static_cast<std::size_t>(2 * stageSlots));
  const auto lines = linesOf(f.res.text());
  std::size_t v = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "SE HA SUPERADO LA TENSION MAXIMA DE") continue;
    ASSERT_LT(i + 4, lines.size());
    ASSERT_LT(v, verdicts.size());
    const bool none = lines[i + 4] == "NINGUNO";
    EXPECT_EQ(verdicts[v], none ? " 0" : " -1") << "check " << v + 1;
    ++v;
  }
  EXPECT_EQ(v, verdicts.size());
}

struct ExampleCase {
  const char* name;
  int spans, sections, stageSlots;
};

TEST(PrestressedDeck, Option4ExamplesRunEndToEnd) {
  const ExampleCase cases[] = {
      {"ps-one-span-opt4", 1, 21, 2},
      {"ps-two-span-opt4", 2, 21, 2},
      {"ps-three-stage-opt4", 3, 21, 4},
  };
  for (const ExampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunFixture f(exampleDeck(c.name));
    runSequence(f.run);
    expectEveryFieldFinite(c.name, f.res.text());
    expectVerdictsMatchTheLists(f, c.stageSlots);
    // Option 4 designs nothing: no required-force table and no TRAZADO.TXT.
    EXPECT_EQ(f.res.text().find("FUERZA DE PRETENSADO NECESARIA"), std::string::npos);
    EXPECT_FALSE(f.folder.has("TRAZADO.TXT"));
    EXPECT_EQ(linesOf(f.folder.file("HIPRET.TXT")).size(),
              1u + static_cast<std::size_t>(c.spans * c.sections));
    const auto perdidas = linesOf(f.folder.file("PERDIDAS.TXT"));
    ASSERT_GT(perdidas.size(), 1u);
    EXPECT_EQ(perdidas[0],
              "VANO SECCION          ABCISA       PANC              PINI         PINF");
    // One group block per stage slot that lists a group.
    const std::string text = f.res.text();
    std::size_t blocks = 0;
    for (auto p = text.find("FUERZA EN ANCLAJES ADOPTADA"); p != std::string::npos;
         p = text.find("FUERZA EN ANCLAJES ADOPTADA", p + 1))
      ++blocks;
    EXPECT_EQ(blocks, static_cast<std::size_t>(c.stageSlots - 1));
  }
}

// Four 20 m spans; stage 1 casts 24 to 80 m, stage 2 the rest. The joint at 24 m is
// section 5 of span 2 and belongs to stage 2, so the tendon of stage 1, anchored there,
// starts on a section that its own stage has not cast. Its deferred force shape must
// still be finite, and so must everything built on it.
std::string rightToLeftDeck(int option) {
  return "LOSA DE CUATRO VANOS HORMIGONADA DE DERECHA A IZQUIERDA\n" + std::to_string(option) +
         " 2 1 4 1 21 2\n"
         "20.0 20.0 20.0 20.0\n"
         "1 1\n"
         "24.0 80.0\n"
         "0.0 24.0\n"
         "6.4 0.341333 0.4 -0.4 8.0 8.0\n"
         "3.5E6 4000.0 350.0 -0.00025 2.0 1.5\n"
         "51000.0 1.15\n"
         "170000.0 190000.0 1.15 0.05 0.75 1.4\n"
         "0.2 0.002 0.9 1.1\n"
         "2.0 10.0 0.4 20.0 20.0 20.0 0.5\n"
         "1.0 0.6 0.2\n"
         "1\n"
         "1 2 4 1\n"
         "4.0 -0.4 6.0 -0.68 12.0 18.0 -0.12 20.0\n"
         "0.0 -0.12 2.0 -0.68 10.0 18.0 -0.12 20.0\n"
         "0.0 -0.12 2.0 -0.68 12.0 20.0 -0.4 20.0\n" +
         (option == 4 ? "1500.0\n" : "") +
         "1\n"
         "2 1 2 2\n"
         "0.0 -0.4 0.0 -0.68 8.0 18.0 -0.12 20.0\n"
         "0.0 -0.12 2.0 -0.4 4.0 4.0 -0.4 4.0\n" +
         (option == 4 ? "1500.0\n" : "") + "0\n" + (option == 4 ? "\n" : "");
}

TEST(PrestressedDeck, RightToLeftDeckAnchoredAtTheJointStaysFinite) {
  for (int option : {3, 4}) {
    SCOPED_TRACE("option " + std::to_string(option));
    RunFixture f(rightToLeftDeck(option));
    runSequence(f.run);
    const std::string name = "right to left, option " + std::to_string(option);
    expectEveryFieldFinite(name, f.res.text());
    for (const char* table : {"HIPRET.TXT", "PERDIDAS.TXT", "MOMENTAC.TXT"})
      expectEveryFieldFinite(name + ", " + table, f.folder.file(table));
    expectVerdictsMatchTheLists(f, 3);
    // The first stage's joint section: cast in stage 2, so the group starts on it
    // without a force in stage 1, while the deferred hyperstatics of the complete
    // spans are not zero.
    const Store& st = f.st();
    EXPECT_EQ(st.ETSEC(2, 5), 2);
    EXPECT_TRUE(std::isfinite(st.ALARG(1)));
    EXPECT_GT(st.ALARG(1), 0.0f);
    EXPECT_TRUE(std::isfinite(st.MHUD(3, 21, 1)));
    EXPECT_NE(st.MHUD(3, 21, 1), 0.0f);
  }
}

}  // namespace
}  // namespace kavor
