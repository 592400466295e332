// The deck model against the engine: a deck written back from its model, canonical or
// annotated, gives the engine's outputs byte for byte (every example, the examples in
// free format with noise, and generated decks), and the model's errors are the
// engine's messages, all of them, in the order of the file.
#include "engine/input/deck_model.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/deck_generator.h"
#include "engine/testing/engine_outputs.h"
#include "engine/testing/example_decks.h"

namespace kavor {
namespace {

namespace fs = std::filesystem;

// The deck read, written canonical and annotated: the three give the same outputs, the
// canonical deck reads back to the same values and is written again unchanged.
void expectRoundTrip(const std::string& what, const std::string& deck, const EngineOutputs& expected) {
  const DeckReading reading = readDeck("kavor.dat", deck);
  const std::string canonical = writeCanonicalDeck(reading.model);
  EXPECT_TRUE(runEngine(canonical) == expected) << what << ": canonical deck\n" << canonical;
  const std::string annotated = annotateDeck(reading, deck);
  EXPECT_TRUE(runEngine(annotated) == expected) << what << ": annotated deck\n" << annotated;
  if (!reading.stopped) {
    const DeckReading again = readDeck("kavor.dat", canonical);
    EXPECT_TRUE(again.model.sameValues(reading.model)) << what;
    EXPECT_EQ(writeCanonicalDeck(again.model), canonical) << what;
  }
}

TEST(DeckModel, EveryExampleReadsWholeAndRoundTrips) {
  const auto decks = exampleDecks();
  ASSERT_GE(decks.size(), 19u);
  for (const auto& [name, deck] : decks) {
    const DeckReading reading = readDeck("kavor.dat", deck);
    EXPECT_TRUE(reading.errors.empty()) << name << ": " << reading.errors.front().message;
    EXPECT_FALSE(reading.stopped) << name;
    const EngineOutputs expected = runEngine(deck);
    EXPECT_EQ(expected.stop, "") << name;
    expectRoundTrip(name, deck, expected);
  }
}

TEST(DeckModel, CanonicalDeckIsOneRecordALineWithItsFieldsNamed) {
  const DeckReading reading = readDeck("kavor.dat", exampleDecks().at("ps-two-span-opt4/kavor.dat"));
  const std::string canonical = writeCanonicalDeck(reading.model);
  std::vector<std::string> lines;
  std::istringstream in(canonical);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), reading.model.records.size());
  EXPECT_EQ(lines[0].substr(0, 80).find("LOSA PRETENSADA CONTINUA DE DOS VANOS DE 20 M"), 0u);
  EXPECT_EQ(lines[0].substr(80), "  ! título");
  EXPECT_EQ(lines[1], "4 2 1 2 1 21 1  ! datos generales: OPCION CLASE TIPOPUENTE NVANOS NTIPOS NSCON NETAPAS");
  EXPECT_EQ(lines[2], "20 20  ! luces de los vanos: LUZ(1) LUZ(2)");
  EXPECT_EQ(lines[4], "0 40  ! fase 1 de la etapa 1: XIFASE(1, 1) XFFASE(1, 1)");
  EXPECT_EQ(lines[6], "3500000 4000 350 -0.00025 2 1.5  ! hormigón: EMOD FCK FCT RETRAC FLUENC GAMMAC");
  EXPECT_EQ(lines[13], "1 1 2 3  ! cabecera del grupo de tendones (etapa 1, grupo 1 de la lista): "
                       "número de grupo VANOINI VANOFIN ITESADO");
  EXPECT_EQ(lines[14], "0 -0.4 0 -0.68 8 18 -0.12 20  ! trazado del grupo 1, vano 1 (etapa 1): "
                       "XINIC EXORIG XINF1 EXMIN XMIN XINF2 EXFIN XFIN");
  EXPECT_EQ(lines[16], "1900  ! fuerzas de anclaje adoptadas de la etapa 1: PANC(1)");
  EXPECT_EQ(lines[18], "! fuerzas de anclaje adoptadas de la etapa 2: ningún valor");
}

// The free format as an engineer types it: commas and tabs between values, a record
// over several lines with empty lines between, text after the last value of a record,
// CRLF line ends. The model is the one of the plain deck, and so are the outputs.
std::string withNoise(const std::string& deck, int kind) {
  std::istringstream in(deck);
  std::string out;
  int n = 0;
  for (std::string l; std::getline(in, l); ++n) {
    if (n == 0 || l.find_first_not_of(" \t") == std::string::npos) {
      out += l + (kind == 3 ? "\r\n" : "\n");
      continue;
    }
    std::istringstream words(l);
    std::vector<std::string> values;
    for (std::string w; words >> w;) values.push_back(w);
    std::string line;
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (k > 0) {
        switch (kind) {
          case 0: line += (k % 2 != 0) ? ", " : ",\t"; break;
          case 1: line += (k == values.size() / 2) ? "\n\n  \t\n" : "\t"; break;
          default: line += "  "; break;
        }
      }
      line += values[k];
    }
    if (kind == 2) line += "    valores del registro " + std::to_string(n);
    out += line + (kind == 3 ? "\r\n" : "\n");
  }
  return out;
}

TEST(DeckModel, FreeFormatNoiseGivesTheSameModelAndOutputs) {
  for (const auto& [name, deck] : exampleDecks()) {
    // The noise goes between the words of a line: the annotated twins' notes would
    // become values.
    if (name.ends_with("kavor-anotado.dat")) continue;
    const DeckReading plain = readDeck("kavor.dat", deck);
    const EngineOutputs expected = runEngine(deck);
    for (int kind = 0; kind < 4; ++kind) {
      const std::string noisy = withNoise(deck, kind);
      const std::string what = name + " noise " + std::to_string(kind);
      const DeckReading reading = readDeck("kavor.dat", noisy);
      EXPECT_TRUE(reading.errors.empty()) << what << ": " << reading.errors.front().message;
      EXPECT_TRUE(reading.model.sameValues(plain.model)) << what;
      // Split records move the lines of the messages: the run itself is the same.
      EXPECT_TRUE(runEngine(noisy) == expected) << what;
      expectRoundTrip(what, noisy, expected);
    }
  }
}

TEST(DeckModel, GeneratedDecksRoundTrip) {
  const auto start = std::chrono::steady_clock::now();
  int whole = 0, prestressed = 0;
  constexpr int kDecks = 500;
  for (std::uint32_t seed = 1; seed <= kDecks; ++seed) {
    const std::string deck = DeckGenerator(seed).deck();
    const DeckReading reading = readDeck("kavor.dat", deck);
    ASSERT_TRUE(reading.errors.empty()) << "seed " << seed << ": " << reading.errors.front().message << "\n" << deck;
    const EngineOutputs expected = runEngine(deck);
    whole += expected.stop.empty();
    prestressed += reading.model.readsTendons();
    expectRoundTrip("seed " + std::to_string(seed), deck, expected);
    if (HasFailure()) break;
  }
  // Most generated decks run to their end and a good part of them are prestressed, so
  // the round trip covers the whole file.
  EXPECT_GE(whole, kDecks * 9 / 10);
  EXPECT_GE(prestressed, kDecks / 3);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d generated decks, %d run to their end, %d prestressed: %.1f s\n", kDecks, whole, prestressed,
              seconds);
}

TEST(DeckModel, RecordsKeepTheirLinesAndTheValuesAsTyped) {
  const std::string deck =
      "PUENTE DE PRUEBA\n"
      "\n"
      "1 0 3 2 1 11 1   texto tras el registro\n"
      "20.5,\n"
      "\n"
      "2.25E1\n"
      "1\n"
      "0.0 2*4.5D1 /\n"
      "8.0 0.4 0.4 -0.4 10.0 10.0\n";
  const DeckReading reading = readDeck("kavor.dat", deck);
  ASSERT_TRUE(reading.errors.empty()) << reading.errors.front().message;
  const auto& r = reading.model.records;
  ASSERT_EQ(r.size(), 6u);  // one section type: no segment records
  EXPECT_EQ(r[0].kind, RecordKind::Title);
  EXPECT_EQ(r[1].kind, RecordKind::General);
  EXPECT_EQ(r[1].firstLine, 3);
  EXPECT_EQ(r[2].kind, RecordKind::Spans);
  EXPECT_EQ(r[2].firstLine, 4);
  EXPECT_EQ(r[2].lastLine, 6);
  EXPECT_EQ(r[2].values[1].text, "2.25E1");
  EXPECT_EQ(r[2].values[1].line, 6);
  EXPECT_EQ(reading.model.spans[1].LUZ, 22.5f);
  // "2*4.5D1" gives its value to two fields; the slash leaves nothing unread here.
  EXPECT_EQ(r[4].kind, RecordKind::Phase);
  EXPECT_EQ(r[4].values[1].text, "4.5D1");
  EXPECT_EQ(r[4].values[1].line, 8);
  EXPECT_EQ(reading.model.stages[0].phases[0].XFFASE, 45.0f);
  EXPECT_EQ(r[5].kind, RecordKind::SectionType);
  EXPECT_EQ(r[5].index1, 1);
  EXPECT_EQ(r[5].lastLine, 9);
  EXPECT_EQ(reading.model.spanEnd(2), 43.0f);
}

// A layout record ended early by a slash keeps what the group held over the span: the
// earlier stage's values in the engine's store, the same in the model, and written out
// in full.
TEST(DeckModel, LayoutEndedBySlashKeepsTheEarlierStagesValues) {
  std::string deck = exampleDecks().at("ps-three-stage/kavor.dat");
  const std::string stage2 = "0.0 -0.15 2.5 -0.85 12.5 22.5 -0.15 25.0\n";
  const std::size_t at = deck.find(stage2);
  ASSERT_NE(at, std::string::npos);
  deck.replace(deck.find("0.0 -0.5 0.0 -0.85 8.0 18.0 -0.15 20.0\n", at), 39, "0.0 -0.45 /\n");
  const DeckReading reading = readDeck("kavor.dat", deck);
  ASSERT_TRUE(reading.errors.empty()) << reading.errors.front().message;
  const SpanLayout& l = reading.model.slots[2].groups[0].spans[0];
  EXPECT_EQ(l.EXORIG, -0.45f);
  EXPECT_EQ(l.XMIN, 8.0f);  // from the layout of stage 2
  EXPECT_EQ(l.XFIN, 20.0f);
  expectRoundTrip("slash", deck, runEngine(deck));
}

// A title whose 80th character is a CR (a damaged line end in the middle of the line):
// written back, the CR must not become part of the line end.
TEST(DeckModel, TitleEndingInACarriageReturnRoundTrips) {
  std::string deck = exampleDecks().at("ps-one-span/kavor.dat");
  deck.replace(0, deck.find('\n'), std::string(79, 'T') + "\r" + "RESTO");
  const DeckReading reading = readDeck("kavor.dat", deck);
  ASSERT_EQ(reading.model.title, std::string(79, 'T') + "\r");
  expectRoundTrip("CR in the title", deck, runEngine(deck));
}

// A two-span prestressed deck in option 4, one record a line, for the broken decks.
std::vector<std::string> baseDeck() {
  return {
      "LOSA DE PRUEBA",                                     // 1
      "4 2 1 2 2 11 1",                                     // 2 general data
      "20.0 20.0",                                          // 3 spans
      "1",                                                  // 4 span 1: segments
      "1",                                                  // 5
      "20.0",                                               // 6
      "2",                                                  // 7 span 2
      "1 2",                                                // 8
      "10.0 20.0",                                          // 9
      "1",                                                  // 10 phases per stage
      "0.0 40.0",                                           // 11
      "8.0 0.43 0.4 -0.4 10.0 9.0",                         // 12 type 1
      "9.0 0.60 0.45 -0.45 10.0 9.0",                       // 13 type 2
      "3.5E6 4000 300 -0.00025 2.0 1.5",                    // 14 concrete
      "51000 1.15",                                         // 15
      "170000 190000 1.15 0.05 0.75 1.4",                   // 16
      "0.2 0.002 0.9 1.1",                                  // 17
      "0.3 10.0 0.4 20 20 20 0.5",                          // 18
      "1.0 0.6 0.2",                                        // 19
      "1",                                                  // 20 stage 1: one group
      "1 1 2 2",                                            // 21
      "0.0 -0.2 0.0 -0.35 8.0 18.0 -0.12 20.0",             // 22
      "0.0 -0.12 2.0 -0.35 12.0 20.0 -0.2 20.0",            // 23
      "1900.0",                                             // 24
      "0",                                                  // 25 final situation
      "",                                                   // 26
  };
}

struct BrokenDeck {
  const char* what;
  std::map<int, std::string> lines;  // replaced lines of the base deck (1-based); "" with cut
  int cut;                           // keep only this many lines (0: all)
  std::vector<std::string> errors;   // every message, in order (a part of each)
  bool stops;                        // the last error leaves the rest unreadable
};

TEST(DeckModel, BrokenDecksListEveryErrorInOrderAsTheEngineWords) {
  const std::vector<BrokenDeck> cases = {
      {"three independent errors",
       {{3, "20.0 -5"}, {13, "9.0 0.60 0.45 -0.45 diez 9.0"},
        {22, "0.0 -0.2 2.0 -0.35 0.0 18.0 -0.12 20.0"}},
       0,
       {"kavor.dat, línea 3, registro \"luces de los vanos\": LUZ(2) ha de ser positivo, se encontró -5",
        "kavor.dat, línea 13, registro \"sección tipo 2\", campo ANCHO(2): se esperaba un número real, "
        "se encontró \"diez\"",
        "kavor.dat, línea 22, registro \"trazado del grupo 1, vano 1 (etapa 1)\": el punto bajo XMIN coincide "
        "con el inicio XINIC y entre ambos hay un arco"},
       false},
      {"bad values and ranges that decide no structure",
       {{2, "4 2 1 2 2 10 1"}, {8, "1 3"}, {12, "0 0.43 0.4 -0.4 10.0 9.0"}, {14, "0 4000 300 x 2.0 1.5"},
        {21, "25 1 2 2"}, {24, "1.9e3x"}},
       0,
       {"línea 2, registro \"datos generales\": NSCON ha de ser impar, se encontró 10",
        "línea 8, registro \"secciones tipo de los tramos del vano 2\": ITIPO(2,2) ha de estar entre 1 y 2, "
        "se encontró 3",
        "línea 12, registro \"sección tipo 1\": AREA(1) ha de ser positivo, se encontró 0",
        "línea 14, registro \"hormigón\", campo RETRAC: se esperaba un número real, se encontró \"x\"",
        "línea 14, registro \"hormigón\": EMOD ha de ser positivo, se encontró 0",
        "línea 21, registro \"cabecera del grupo de tendones (etapa 1, grupo 1 de la lista)\": el número de "
        "grupo ha de estar entre 1 y 20, se encontró 25",
        "línea 24, registro \"fuerzas de anclaje adoptadas de la etapa 1\", campo PANC(25): se esperaba un "
        "número real, se encontró \"1.9e3x\""},
       false},
      {"an error before a count that stops",
       {{3, "20.0 0"}, {7, "dos"}},
       0,
       {"línea 3, registro \"luces de los vanos\": LUZ(2) ha de ser positivo, se encontró 0",
        "línea 7, registro \"tramos del vano 2\", campo NTRAMOS(2): se esperaba un número entero, "
        "se encontró \"dos\""},
       true},
      {"a span number out of the deck stops",
       {{12, "8.0 -0.43 0.4 -0.4 10.0 9.0"}, {21, "1 1 3 2"}},
       0,
       {"línea 12, registro \"sección tipo 1\": INERCIA(1) ha de ser positivo, se encontró -0.43",
        "línea 21, registro \"cabecera del grupo de tendones (etapa 1, grupo 1 de la lista)\": VANOFIN ha de "
        "estar entre 1 y 2, se encontró 3"},
       true},
      {"the end of the file",
       {{18, "0.3 10.0 0.4 20 20 veinte 0.5"}},
       22,
       {"línea 18, registro \"acciones\", campo CARRO(3): se esperaba un número real, se encontró \"veinte\"",
        "línea 22: fin del archivo en el registro \"trazado del grupo 1, vano 2 (etapa 1)\", campo XINIC: "
        "se esperaba un número real"},
       true},
      {"a decimal comma, read on past as the record ends on its line",
       {{3, "20,5 20.0"}, {14, "0 4000 300 -0.00025 2.0 1.5"}},
       0,
       {"línea 3, registro \"luces de los vanos\": se encontró \"20,5 20.0\", 3 valores donde el registro "
        "necesita 2; el separador decimal es el punto: escriba 20.5, no 20,5",
        "línea 14, registro \"hormigón\": EMOD ha de ser positivo, se encontró 0"},
       false},
      {"a count out of range stops at once",
       {{2, "4 2 1 2 2 11 12"}, {3, "20.0 -1"}},
       0,
       {"línea 2, registro \"datos generales\": NETAPAS ha de estar entre 1 y 9, se encontró 12"},
       true},
  };
  for (const BrokenDeck& c : cases) {
    std::vector<std::string> lines = baseDeck();
    for (const auto& [n, text] : c.lines) lines[static_cast<std::size_t>(n - 1)] = text;
    if (c.cut > 0) lines.resize(static_cast<std::size_t>(c.cut));
    std::string deck;
    for (const std::string& l : lines) deck += l + "\n";
    const DeckReading reading = readDeck("kavor.dat", deck);
    ASSERT_EQ(reading.errors.size(), c.errors.size()) << c.what << ": first " <<
        (reading.errors.empty() ? std::string("none") : reading.errors.front().message);
    for (std::size_t k = 0; k < c.errors.size(); ++k) {
      EXPECT_NE(reading.errors[k].message.find(c.errors[k]), std::string::npos)
          << c.what << ", error " << k + 1 << ": " << reading.errors[k].message;
    }
    EXPECT_EQ(reading.stopped, c.stops) << c.what;
    // The engine stops at the first of them, with the same words.
    EXPECT_EQ(runEngine(deck).stop, reading.errors.front().message) << c.what;
    // Taking out the first fault leaves the others: the engine stops at the next one.
    if (c.errors.size() > 1 && c.lines.size() >= c.errors.size() && c.cut == 0) {
      std::vector<std::string> mended = lines;
      const auto first = c.lines.begin();
      mended[static_cast<std::size_t>(first->first - 1)] = baseDeck()[static_cast<std::size_t>(first->first - 1)];
      std::string text;
      for (const std::string& l : mended) text += l + "\n";
      EXPECT_EQ(runEngine(text).stop, reading.errors[1].message) << c.what << " without its first fault";
    }
  }
}

// Any change of a byte of a deck: the model's first error is the engine's message.
TEST(DeckModel, FirstErrorIsTheEnginesOnMutatedDecks) {
  const auto decks = exampleDecks();
  std::mt19937 rng(7);
  const std::string bytes = "0123456789.,-+ \t\nxE/*";
  int compared = 0;
  for (int n = 0; n < 400; ++n) {
    auto it = decks.begin();
    std::advance(it, static_cast<long>(rng() % decks.size()));
    std::string deck = it->second;
    for (int k = 0; k < 3; ++k) deck[rng() % deck.size()] = bytes[rng() % bytes.size()];
    const DeckReading reading = readDeck("kavor.dat", deck);
    const EngineOutputs out = runEngine(deck);
    if (reading.errors.empty()) continue;
    // The engine stops at the model's first error, unless a computing step stops it
    // before it reaches the record (the model computes nothing).
    if (out.stop.find("no da un número finito de tendones para") != std::string::npos) continue;
    EXPECT_EQ(out.stop, reading.errors.front().message) << deck;
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace kavor

namespace kavor {
namespace {

// The completion stage of every span as the engine prints it in the report.
std::vector<int> reportedCompletion(const std::string& report) {
  std::vector<int> stages;
  const std::size_t at = report.find("ETAPA EN LA QUE SE COMPLETA CADA VANO");
  if (at == std::string::npos) return stages;
  std::istringstream in(report.substr(at));
  std::string line;
  std::getline(in, line);  // the heading
  std::getline(in, line);  // its stars
  std::getline(in, line);  // an empty line
  while (std::getline(in, line) && line.rfind("VANO", 0) == 0) {
    std::istringstream words(line);
    std::string vano, etapa;
    int i = 0, e = 0;
    words >> vano >> i >> etapa >> e;
    stages.push_back(e);
  }
  return stages;
}

// The stage that completes each span, worked out by the model, is the engine's: on the
// examples, the generated decks, and decks cast in odd orders (right to left, a joint
// on a control section, a phase that leaves a gap, one that reaches nothing).
TEST(DeckModel, CompletionStagesAreTheEngines) {
  std::vector<std::string> decks;
  for (const auto& [name, deck] : exampleDecks()) decks.push_back(deck);
  for (std::uint32_t seed = 1000; seed < 1200; ++seed) decks.push_back(DeckGenerator(seed).deck());
  const std::string head = "ORDEN DE HORMIGONADO\n2 0 1 3 1 11 2\n20.0 20.0 20.0\n";
  const std::string tail =
      "8.0 0.666667 0.5 -0.5 8.0 8.0\n3.5E6 4000 350 -0.00025 2 1.5\n51000 1.15\n170000 190000 1.15 0.05 0.75 1.4\n"
      "0.2 0.002 0.9 1.1\n2 10 0.4 20 20 20 0.5\n1 0.6 0.2\n";
  for (const char* phases : {"1 1\n30.0 60.0\n0.0 30.0\n", "1 1\n0.0 24.0\n24.0 60.0\n", "1 1\n0.0 20.0\n20.0 60.0\n",
                             "1 1\n0.0 25.0\n27.0 60.0\n", "1 2\n0.0 40.0\n70.0 80.0\n40.0 60.0\n"}) {
    decks.push_back(head + phases + tail);
  }
  int compared = 0;
  for (const std::string& deck : decks) {
    const DeckReading reading = readDeck("kavor.dat", deck);
    if (!reading.model.readsMaterials()) continue;
    const std::vector<int> engine = reportedCompletion(runEngine(deck).report);
    ASSERT_EQ(engine.size(), reading.model.spans.size()) << deck;
    EXPECT_EQ(completionStages(reading.model), engine) << deck;
    ++compared;
  }
  EXPECT_GT(compared, 150);
}

}  // namespace
}  // namespace kavor
