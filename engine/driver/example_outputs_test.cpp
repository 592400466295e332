// Every example deck under examples/ run by the engine program, its report and side
// tables compared byte for byte with engine/testing/expected/<deck>/; and a few of them
// cut short after n lines, so that the run stops on an input error in the middle of the
// stages, compared with engine/testing/expected-cut/<deck>-<n>/ (the files such a run
// leaves, and what they hold).
//
// The expected files are a regression guard taken from our own output (the engine as it
// stood when the files were committed), not values obtained independently: they catch a
// change of any output, whatever its cause; the values themselves are checked by the
// tests of each step. After a change that is meant to move an output, regenerate the
// deck's folder from the engine's run and say why in the commit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The files of a folder by name, without the ones that are not outputs.
std::map<std::string, std::string> outputs(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == "kavor.dat" || name == ".gitattributes") continue;
    files[name] = contents(e.path());
  }
  return files;
}

// Runs the engine on `deck` in the fresh folder `work`: its exit status (-1 when it did
// not exit), and what it wrote on standard error in `err`.
int runDeck(const fs::path& work, const std::string& deck, std::string& err) {
  const fs::path errFile = work.string() + ".err";
  fs::remove_all(work);
  fs::create_directories(work);
  std::ofstream(work / "kavor.dat", std::ios::binary) << deck;
  const std::string command =
      "cd '" + work.string() + "' && '" KAVOR2_PATH "' >/dev/null 2>'" + errFile.string() + "'";
  const int status = std::system(command.c_str());
  err = contents(errFile);
  fs::remove(errFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the engine on `deck` in a scratch folder and compares what it leaves there with
// the files of `expected`; what it wrote on standard error goes to `err`.
void runAndCompare(const std::string& deck, const fs::path& expected, int exitStatus,
                   std::string* err = nullptr) {
  const fs::path work = fs::temp_directory_path() / ("kavor-examples-" + std::to_string(::getpid()));
  std::string errText;
  EXPECT_EQ(runDeck(work, deck, errText), exitStatus);
  if (err != nullptr) *err = errText;

  const auto got = outputs(work), want = outputs(expected);
  fs::remove_all(work);
  ASSERT_FALSE(want.empty());
  std::string gotNames, wantNames;
  for (const auto& [name, text] : got) gotNames += name + " ";
  for (const auto& [name, text] : want) wantNames += name + " ";
  EXPECT_EQ(gotNames, wantNames);
  for (const auto& [name, text] : want) {
    const auto it = got.find(name);
    if (it == got.end() || it->second == text) continue;
    // The first line that differs, to start looking from.
    const auto diff = std::mismatch(text.begin(), text.end(), it->second.begin(), it->second.end());
    ADD_FAILURE() << name << " differs from line " << std::count(text.begin(), diff.first, '\n') + 1 << " on";
  }
}

int folders(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_directory()) ++n;
  return n;
}

const fs::path kExamples = fs::path(KAVOR_SOURCE_DIR) / "examples";
const fs::path kExpected = fs::path(KAVOR_SOURCE_DIR) / "engine" / "testing";

// The deck with every run of blanks between two values turned into one comma, the
// title left as it is: "3 2 1 2 1 21 1" becomes "3,2,1,2,1,21,1", as stored decks have it.
std::string withCommas(const std::string& deck) {
  std::string out;
  std::size_t line = 0;
  for (std::size_t k = 0; k < deck.size(); ++k) {
    const char c = deck[k];
    if (c == '\n') ++line;
    const bool blank = c == ' ' || c == '\t';
    if (line == 0 || !blank) {
      out += c;
      continue;
    }
    std::size_t e = k;
    while (e < deck.size() && (deck[e] == ' ' || deck[e] == '\t')) ++e;
    const bool between = !out.empty() && out.back() != '\n' && e < deck.size() && deck[e] != '\n' && deck[e] != '\r';
    out += between ? std::string(",") : deck.substr(k, e - k);
    k = e - 1;
  }
  return out;
}

TEST(ExampleDecks, EveryOutputIsAsCommitted) {
  int compared = 0;
  for (const auto& e : fs::directory_iterator(kExamples)) {
    if (!fs::is_regular_file(e.path() / "kavor.dat")) continue;  // the sequencer's templates
    const std::string deck = e.path().filename().string();
    SCOPED_TRACE(deck);
    ASSERT_TRUE(fs::is_directory(kExpected / "expected" / deck)) << "no expected outputs for this example";
    std::string err;
    runAndCompare(contents(e.path() / "kavor.dat"), kExpected / "expected" / deck, 0, &err);
    EXPECT_EQ(err, "");  // no warning
    ++compared;
  }
  // Every committed folder belongs to a deck that was run.
  EXPECT_EQ(compared, folders(kExpected / "expected"));
  EXPECT_GE(compared, 10);
}

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t a = 0, b; a < text.size(); a = b + 1) {
    b = text.find('\n', a);
    if (b == std::string::npos) b = text.size();
    lines.push_back(text.substr(a, b - a));
  }
  return lines;
}

// The annotated twin of a deck (examples/<deck>/kavor-anotado.dat) holds its records one
// a line, as the plain deck does, each line with a comment after its values: the
// comments change nothing, so every output is the one committed for the plain deck and
// no warning is given.
TEST(ExampleDecks, AnnotatedTwinsGiveTheSameOutputs) {
  int compared = 0;
  for (const auto& e : fs::directory_iterator(kExamples)) {
    const fs::path annotated = e.path() / "kavor-anotado.dat";
    if (!fs::is_regular_file(annotated)) continue;
    const std::string deck = e.path().filename().string();
    SCOPED_TRACE(deck);
    const std::string text = contents(annotated);
    const auto plain = linesOf(contents(e.path() / "kavor.dat")), twin = linesOf(text);
    ASSERT_EQ(twin.size(), plain.size());
    EXPECT_EQ(twin[0], plain[0]) << "the title line";
    for (std::size_t k = 1; k < twin.size(); ++k) {
      const std::size_t mark = twin[k].find("! ");
      ASSERT_NE(mark, std::string::npos) << "line " << k + 1 << " has no comment: " << twin[k];
      std::string values = twin[k].substr(0, mark);
      while (!values.empty() && values.back() == ' ') values.pop_back();
      EXPECT_EQ(values, plain[k]) << "line " << k + 1;
    }
    std::string err;
    runAndCompare(text, kExpected / "expected" / deck, 0, &err);
    EXPECT_EQ(err, "");
    ++compared;
  }
  EXPECT_GE(compared, 6);
}

// The deck with a note after the values of every line but the title, as stored decks
// have them ("3,0,1,1,1,51,1   ! opciones"): the rest of a record's last line is ignored.
std::string withNotes(const std::string& deck) {
  std::string out;
  bool title = true;
  for (std::string line : linesOf(deck)) {
    const bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.pop_back();
    if (!title && !line.empty()) line += "   ! nota de la linea";
    out += line + (cr ? "\r\n" : "\n");
    title = false;
  }
  return out;
}

// Commas are value separators: every example deck written with commas between its values
// gives the same outputs, also with a note after the values of each line. Its real
// records, one a line, end exactly on their line and are read with a warning each; its
// integer records never warn.
TEST(ExampleDecks, CommasBetweenValuesGiveTheSameOutputs) {
  int compared = 0;
  for (const auto& e : fs::directory_iterator(kExamples)) {
    if (!fs::is_regular_file(e.path() / "kavor.dat")) continue;
    const std::string deck = e.path().filename().string();
    SCOPED_TRACE(deck);
    for (const bool notes : {false, true}) {
    SCOPED_TRACE(notes ? "with notes" : "without notes");
    const std::string conComas = notes ? withNotes(withCommas(contents(e.path() / "kavor.dat")))
                                       : withCommas(contents(e.path() / "kavor.dat"));
    const std::size_t linea2 = conComas.find('\n') + 1;
    ASSERT_NE(conComas.find(',', linea2), std::string::npos);
    ASSERT_LT(conComas.find(',', linea2), conComas.find('\n', linea2)) << "the general data: 3,2,1,...";
    std::string err;
    runAndCompare(conComas, kExpected / "expected" / deck, 0, &err);
    EXPECT_NE(err.find("kavor2: aviso: kavor.dat, línea "), std::string::npos) << err;
    EXPECT_NE(err.find("registro \"sección tipo 1\": las comas de"), std::string::npos) << err;
    // No integer record warns: general data, segments, phases, tendon groups.
    for (const char* entero : {"datos generales", "registro \"tramos del vano", "secciones tipo de los tramos",
                               "fases por etapa", "número de grupos de tendones", "cabecera"})
      EXPECT_EQ(err.find(entero), std::string::npos) << entero << "\n" << err;
    }
    ++compared;
  }
  EXPECT_GE(compared, 10);
}

// A decimal comma typed by mistake stops the run with the line, the record, what was
// found and the hint: a span of 25,5 m is no longer read as 25 m, nor shifted materials
// as other materials, with exit status 0.
TEST(ExampleDecks, ADecimalCommaStopsTheRunWithAHint) {
  const std::string deck = contents(kExamples / "ps-one-span" / "kavor.dat");
  std::vector<std::string> lines;
  for (std::size_t a = 0, b; a < deck.size(); a = b + 1) {
    b = deck.find('\n', a);
    if (b == std::string::npos) b = deck.size();
    lines.push_back(deck.substr(a, b - a));
  }
  const auto joined = [&](std::size_t k, const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i == k ? line : lines[i]) + "\n";
    return out;
  };
  ASSERT_EQ(lines[2].find(' '), std::string::npos) << "the span line of a one-span deck holds one value";
  const struct {
    std::size_t line;
    std::string text;
    const char* message;
  } casos[] = {
      {2, "25,5", "kavor2: kavor.dat, línea 3, registro \"luces de los vanos\": se encontró \"25,5\", 2 valores "
                  "donde el registro necesita 1; el separador decimal es el punto: escriba 25.5, no 25,5"},
      {2, "25,5 m", "kavor2: kavor.dat, línea 3, registro \"luces de los vanos\": se encontró \"25,5 m\", 2 valores "
                    "donde el registro necesita 1; el separador decimal es el punto: escriba 25.5, no 25,5"},
      {6, "3,5E6 4000,0 350,0 -0,00025 2,0 1,5", "kavor.dat, línea 7, registro \"hormigón\": se encontró"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.text);
    const fs::path work = fs::temp_directory_path() / ("kavor-coma-" + std::to_string(::getpid()));
    std::string err;
    EXPECT_EQ(runDeck(work, joined(c.line, c.text), err), 1);
    fs::remove_all(work);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

TEST(ExampleDecks, ARunStoppedByAnInputErrorLeavesWhatItLeft) {
  int compared = 0;
  for (const auto& e : fs::directory_iterator(kExpected / "expected-cut")) {
    if (!e.is_directory()) continue;
    const std::string name = e.path().filename().string();
    SCOPED_TRACE(name);
    const std::size_t dash = name.rfind('-');
    ASSERT_NE(dash, std::string::npos);
    const std::string deck = name.substr(0, dash);
    const int lines = std::stoi(name.substr(dash + 1));
    const std::string whole = contents(kExamples / deck / "kavor.dat");
    std::size_t end = 0;
    for (int k = 0; k < lines; ++k) {
      end = whole.find('\n', end);
      ASSERT_NE(end, std::string::npos) << "the deck has fewer lines";
      ++end;
    }
    runAndCompare(whole.substr(0, end), e.path(), 1);
    ++compared;
  }
  EXPECT_GE(compared, 5);
}

}  // namespace
