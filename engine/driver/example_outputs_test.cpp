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

// Runs the engine on `deck` in a scratch folder and compares what it leaves there with
// the files of `expected`.
void runAndCompare(const std::string& deck, const fs::path& expected, int exitStatus) {
  const fs::path work = fs::temp_directory_path() / ("kavor-examples-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  std::ofstream(work / "kavor.dat", std::ios::binary) << deck;
  const std::string command = "cd '" + work.string() + "' && '" KAVOR2_PATH "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), exitStatus);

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

TEST(ExampleDecks, EveryOutputIsAsCommitted) {
  int compared = 0;
  for (const auto& e : fs::directory_iterator(kExamples)) {
    if (!fs::is_regular_file(e.path() / "kavor.dat")) continue;  // the sequencer's templates
    const std::string deck = e.path().filename().string();
    SCOPED_TRACE(deck);
    ASSERT_TRUE(fs::is_directory(kExpected / "expected" / deck)) << "no expected outputs for this example";
    runAndCompare(contents(e.path() / "kavor.dat"), kExpected / "expected" / deck, 0);
    ++compared;
  }
  // Every committed folder belongs to a deck that was run.
  EXPECT_EQ(compared, folders(kExpected / "expected"));
  EXPECT_GE(compared, 10);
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
