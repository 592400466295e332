// Bad input stops the run with a message naming the file, the line, the record and
// what was expected, before any count or index reaches a table of the store; the
// report keeps what was written before the error.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/testing/run_fixture.h"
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
      {2, "0 0 1 2 2 11 1", "línea 2, registro \"datos generales\": OPCION ha de estar entre 1 y 4, se encontró 0"},
      {2, "5 2 1 2 2 11 1", "OPCION ha de estar entre 1 y 4, se encontró 5"},
      {2, "2 0 1 0 2 11 1", "línea 2, registro \"datos generales\": NVANOS ha de estar entre 1 y 10, se encontró 0"},
      {2, "2 0 1 11 2 11 1", "NVANOS ha de estar entre 1 y 10, se encontró 11"},
      {2, "2 0 1 2 0 11 1", "NTIPOS ha de estar entre 1 y 50, se encontró 0"},
      {2, "2 0 1 2 51 11 1", "NTIPOS ha de estar entre 1 y 50, se encontró 51"},
      {2, "2 0 1 2 2 10 1", "NSCON ha de ser impar, se encontró 10"},
      {2, "2 0 1 2 2 53 1", "NSCON ha de estar entre 3 y 51, se encontró 53"},
      {2, "2 0 1 2 2 1 1", "NSCON ha de estar entre 3 y 51, se encontró 1"},
      {2, "2 0 1 2 2 11 0", "NETAPAS ha de estar entre 1 y 9, se encontró 0"},
      {2, "2 0 1 2 2 11 10", "NETAPAS ha de estar entre 1 y 9, se encontró 10"},
      {2, "2 0 1 2 2.5 11 1", "línea 2, registro \"datos generales\", campo NTIPOS: se esperaba un número entero, se encontró \"2.5\""},
      {2, "2 0 1 2 dos 11 1", "campo NTIPOS: se esperaba un número entero, se encontró \"dos\""},
      {3, "20.0 0.0", "línea 3, registro \"luces de los vanos\": LUZ(2) ha de ser positivo, se encontró 0"},
      {3, "20.0 -5", "LUZ(2) ha de ser positivo, se encontró -5"},
      {3, "20.0 1e39", "campo LUZ(2): se esperaba un número real dentro del rango de precisión simple"},
      {4, "0", "línea 4, registro \"tramos del vano 1\": NTRAMOS(1) ha de estar entre 1 y 50, se encontró 0"},
      {7, "51", "NTRAMOS(2) ha de estar entre 1 y 50, se encontró 51"},
      {8, "1 3", "línea 8, registro \"secciones tipo de los tramos del vano 2\": ITIPO(2,2) ha de estar entre 1 y 2, se encontró 3"},
      {8, "0 2", "ITIPO(2,1) ha de estar entre 1 y 2, se encontró 0"},
      {10, "0", "línea 10, registro \"fases por etapa\": NFASES(1) ha de estar entre 1 y 10, se encontró 0"},
      {10, "11", "NFASES(1) ha de estar entre 1 y 10, se encontró 11"},
      {12, "0.0 0.43 0.4 -0.4 10.0 9.0", "línea 12, registro \"sección tipo 1\": AREA(1) ha de ser positivo, se encontró 0"},
      {13, "9.0 -0.6 0.45 -0.45 10.0 9.0", "INERCIA(2) ha de ser positivo, se encontró -0.6"},
      {13, "9.0 0.6 0.3 0.4 10.0 9.0", "el canto VSUP - VINF ha de ser positivo, se encontró VSUP 0.3 y VINF 0.4"},
      {14, "0 4000 300 -0.00025 2.0 1.5", "línea 14, registro \"hormigón\": EMOD ha de ser positivo, se encontró 0"},
      {0, "", "fin del archivo en el registro \"fase 1 de la etapa 1\", campo XIFASE(1,1): se esperaba un número real", 10},
      {0, "", "fin del archivo en el registro \"sección tipo 1\", campo AREA(1): se esperaba un número real", 11},
      {0, "", "fin del archivo en el registro \"acciones\", campo CMUERTA: se esperaba un número real", 17},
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
    // Every message has the same shape: file, line, record, the field where one value
    // is at fault, then what was expected and what was found (or where the file ended).
    static const std::regex shape(
        "kavor\\.dat, línea [0-9]+(, registro \"[^\"]+\"|: fin del archivo en el registro \"[^\"]+\")"
        "(, campo [A-Z][A-Z0-9(),]*)?: .*(se encontró .+|se esperaba .+)");
    EXPECT_TRUE(std::regex_match(message, shape)) << message;
    EXPECT_NE(message.find(c.messagePart), std::string::npos)
        << "case line " << c.line << " (" << c.replacement << "): got \"" << message << "\"";
    // The title block was echoed before the error and stays in the report.
    EXPECT_EQ(report.rfind("*************************************\n", 0), 0u);
  }
}

}  // namespace
}  // namespace kavor
