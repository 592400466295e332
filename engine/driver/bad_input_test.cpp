// Bad input stops the run with a message naming the file, the line, the record and
// what was expected, before any count or index reaches a table of the store; the
// report keeps what was written before the error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/driver/run_fixture.h"
#include "engine/driver/run_sequence.h"

namespace kavor {
namespace {

// A two-span deck in option 2, one line per record so that a case replaces one line.
std::vector<std::string> baseDeck() {
  return {
      "LOSA DE PRUEBA",                    // 1 title
      "2 0 1 2 2 11 1",                    // 2 general data
      "20.0 20.0",                         // 3 spans
      "1",                                 // 4a span 1 segments
      "1",                                 // 4b
      "20.0",                              // 4c
      "2",                                 // 4a span 2
      "1 2",                               // 4b
      "10.0 20.0",                         // 4c
      "1",                                 // 5 phases per stage
      "0.0 40.0",                          // 6
      "8.0 0.43 0.4 -0.4 10.0 9.0",        // 7 type 1
      "9.0 0.60 0.45 -0.45 10.0 9.0",      // 7 type 2
      "3.5E6 4000 300 -0.00025 2.0 1.5",   // 8
      "51000 1.15",                        // 9
      "170000 190000 1.15 0.05 0.75 1.4",  // 10
      "0.2 0.002 0.9 1.1",                 // 11
      "0.3 10.0 0.4 20 20 20 0.5",         // 12
      "1.0 0.6 0.2",                       // 13
  };
}

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

struct BadCase {
  int line;  // 1-based line of the base deck to replace (0: cut the deck after `cut` lines)
  std::string replacement;
  std::string messagePart;
  int cut = 0;
};

std::string runAndCatch(const std::string& text, std::string* report) {
  RunFixture f(text);
  std::string message;
  try {
    runSequence(f.run);
  } catch (const InputError& e) {
    message = e.what();
  }
  *report = f.res.text();
  return message;
}

TEST(BadInput, EveryClassStopsWithItsMessage) {
  const std::vector<BadCase> cases = {
      {2, "0 0 1 2 2 11 1", "line 2, record \"general data\": OPCION must be between 1 and 4, found 0"},
      {2, "5 2 1 2 2 11 1", "OPCION must be between 1 and 4, found 5"},
      {2, "2 0 1 0 2 11 1", "line 2, record \"general data\": NVANOS must be between 1 and 10, found 0"},
      {2, "2 0 1 11 2 11 1", "NVANOS must be between 1 and 10, found 11"},
      {2, "2 0 1 2 0 11 1", "NTIPOS must be between 1 and 50, found 0"},
      {2, "2 0 1 2 51 11 1", "NTIPOS must be between 1 and 50, found 51"},
      {2, "2 0 1 2 2 10 1", "NSCON must be an odd number, found 10"},
      {2, "2 0 1 2 2 53 1", "NSCON must be between 3 and 51, found 53"},
      {2, "2 0 1 2 2 1 1", "NSCON must be between 3 and 51, found 1"},
      {2, "2 0 1 2 2 11 0", "NETAPAS must be between 1 and 9, found 0"},
      {2, "2 0 1 2 2 11 10", "NETAPAS must be between 1 and 9, found 10"},
      {2, "2 0 1 2 2.5 11 1", "line 2, record \"general data\", field NTIPOS: expected an integer, found \"2.5\""},
      {2, "2 0 1 2 dos 11 1", "field NTIPOS: expected an integer, found \"dos\""},
      {3, "20.0 0.0", "line 3, record \"span lengths\": LUZ(2) must be positive, found 0"},
      {3, "20.0 -5", "LUZ(2) must be positive, found -5"},
      {3, "20.0 1e39", "field LUZ(2): expected a real number within single-precision range"},
      {4, "0", "line 4, record \"segments of span 1\": NTRAMOS(1) must be between 1 and 50, found 0"},
      {7, "51", "NTRAMOS(2) must be between 1 and 50, found 51"},
      {8, "1 3", "line 8, record \"section types of the segments of span 2\": ITIPO(2,2) must be between 1 and 2, found 3"},
      {8, "0 2", "ITIPO(2,1) must be between 1 and 2, found 0"},
      {10, "0", "line 10, record \"phases per stage\": NFASES(1) must be between 1 and 10, found 0"},
      {10, "11", "NFASES(1) must be between 1 and 10, found 11"},
      {12, "0.0 0.43 0.4 -0.4 10.0 9.0", "line 12, record \"section type 1\": AREA(1) must be positive, found 0"},
      {13, "9.0 -0.6 0.45 -0.45 10.0 9.0", "INERCIA(2) must be positive, found -0.6"},
      {13, "9.0 0.6 0.3 0.4 10.0 9.0", "the section depth VSUP - VINF must be positive, found VSUP 0.3 and VINF 0.4"},
      {14, "0 4000 300 -0.00025 2.0 1.5", "line 14, record \"concrete\": EMOD must be positive, found 0"},
      {0, "", "end of file in record \"section type 1\", field AREA(1): expected a real number", 11},
      {0, "", "end of file in record \"actions\", field CMUERTA: expected a real number", 17},
  };
  for (const BadCase& c : cases) {
    std::vector<std::string> lines = baseDeck();
    if (c.line > 0) {
      lines[static_cast<std::size_t>(c.line - 1)] = c.replacement;
    } else {
      lines.resize(static_cast<std::size_t>(c.cut));
    }
    std::string report;
    const std::string message = runAndCatch(join(lines), &report);
    EXPECT_NE(message.find("kavor.dat, "), std::string::npos) << message;
    EXPECT_NE(message.find(c.messagePart), std::string::npos)
        << "case line " << c.line << " (" << c.replacement << "): got \"" << message << "\"";
    // The title block was echoed before the error and stays in the report.
    EXPECT_EQ(report.rfind("*************************************\n", 0), 0u);
  }
}

}  // namespace
}  // namespace kavor
