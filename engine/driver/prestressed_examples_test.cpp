// The bundled prestressed decks run end to end: every stage slot prints its required
// force, the final situation writes TRAZADO.TXT with one block per hypothesis, group 1
// reaches every built section, no value overflows its field, and in option 3 group 1
// gets the tendons for the largest required force.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/driver/run_sequence.h"
#include "engine/testing/tendon_test_deck.h"

namespace kavor {
namespace {

using tendontest::lines;


int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PrestressedExamples, RunEndToEnd) {
  for (const char* name : {"ps-three-stage", "ps-three-stage-opt3", "ps-one-span", "ps-two-span"}) {
    SCOPED_TRACE(name);
    const std::string dat = exampleDeck(name);
    ASSERT_FALSE(dat.empty());
    RunFixture f(dat);
    try {
      runSequence(f.run);
    } catch (const InputError& e) {
      FAIL() << e.what();
    }
    const Store& st = f.st();
    const std::string res = f.res.text();
    const int slots = st.NETAPAS + 1;
    EXPECT_EQ(count(res, "DEFINICION GEOMETRICA DEL PRETENSADO"), slots);
    EXPECT_EQ(count(res, "FUERZA DE PRETENSADO NECESARIA"), slots);
    EXPECT_EQ(count(res, "FUERZA DE PRETENSADO EN ANCLAJES NECESARIA"), slots);
    EXPECT_EQ(count(res, " AVISO:"), 0) << "group 1 reaches every built section";
    for (const auto& line : lines(res)) {
      // Headings are underlined with asterisks; a value that overflows its field turns
      // into asterisks on a line of numbers.
      if (line.find_first_of("0123456789") != std::string::npos) {
        EXPECT_EQ(line.find("**"), std::string::npos) << line;
      }
    }

    int sections = 0;
    for (int j = 1; j <= st.NVANOS; ++j) sections += st.NSECC(j);
    EXPECT_EQ(lines(f.folder.file("TRAZADO.TXT")).size(),
              1u + static_cast<std::size_t>(st.NHIP * sections));

    if (st.OPCION == 2) {
      EXPECT_FALSE(f.folder.has("PERDIDAS.TXT"));
    } else {
      float largest = 0.0f;
      for (int h = 1; h <= st.NHIP; ++h) largest = std::max(largest, st.PANCH(h));
      EXPECT_EQ(st.PANC(1), largest);
      EXPECT_GT(st.PANC(1), 0.0f);
      const float oneTendon = st.FTESADO * st.ATENDON * st.FPMAX;
      EXPECT_EQ(st.NTEND(1), static_cast<int>(st.PANC(1) / oneTendon) + 1);
    }
  }
}

}  // namespace
}  // namespace kavor
