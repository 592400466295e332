// The engine in a folder on disk: names matched without regard to case, the report
// created at the start of every run, errors on stderr and at the end of the report,
// and the exit status.
#include "engine/driver/engine_main.h"
#include "engine/format/fixed_format.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>
#include <unistd.h>

namespace kavor {
namespace {

namespace fs = std::filesystem;

// Gives each test its own empty folder on disk, so that a test can put decks there, run the engine
// and look at exactly what it left. The folder's name joins the process id and the test's name, so
// tests running at the same time in separate processes do not share one.
class EngineFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kavor-main-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Several tests compare the full list of names in the folder, so a leftover from an earlier
    // process with the same id would make them fail.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the engine opens the file. An existing file is replaced. Binary mode keeps the bytes as given.
  void put(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // A file that does not exist reads as empty text, with no failure of its own; the tests check
  // existence through names().
  std::string get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    // The directory iterator gives no fixed order, so the names are sorted for comparison with a
    // literal list, upper case before lower case.
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
};

// The smallest deck that runs to the end: option 1, one span of 20 m, one section type, 11 control
// sections and one stage. With a single section type there are no segment records, so the fourth
// line is already the number of phases of the stage.
const char* kOption1Deck =
    "DATOS\n"
    "1 0 1 1 1 11 1\n"
    "20.0\n"
    "1\n"
    "0 20\n"
    "8.0 0.43 0.4 -0.4 10.0 9.0\n";

TEST_F(EngineFolder, MissingInputIsReportedAndTheReportIsCreated) {
  // runInFolder creates the report before it looks for kavor.dat, so even this early error has a
  // report to end up in, and the old text must be gone.
  put("kavor.res", "an earlier report\n");
  MessageText err;
  EXPECT_EQ(runInFolder(dir_, err), 1);
  EXPECT_NE(err.text().find("kavor.dat: no existe"), std::string::npos) << err.text();
  const std::string res = get("kavor.res");
  EXPECT_EQ(res.find("an earlier report"), std::string::npos);
  EXPECT_NE(res.find("kavor.dat: no existe"), std::string::npos);
}

TEST_F(EngineFolder, UpperCaseNamesAreTheSameFiles) {
  put("KAVOR.DAT", kOption1Deck);
  put("KAVOR.RES", "an earlier report\n");
  MessageText err;
  EXPECT_EQ(runInFolder(dir_, err), 0) << err.text();
  // The exact list shows that the report went into the existing KAVOR.RES, with no second file in
  // lower case beside it, and that option 1 left no side tables.
  EXPECT_EQ(names(), (std::vector<std::string>{"KAVOR.DAT", "KAVOR.RES"}));
  EXPECT_NE(get("KAVOR.RES").find("SECCION TIPO NUMERO:    1"), std::string::npos);
}

TEST_F(EngineFolder, TwoInputFilesDifferingInCaseAreRefused) {
  put("kavor.dat", kOption1Deck);
  // This needs a file system that tells upper from lower case; elsewhere the second put would
  // overwrite the first file and there would be one deck only.
  put("KAVOR.DAT", kOption1Deck);
  MessageText err;
  EXPECT_EQ(runInFolder(dir_, err), 1);
  EXPECT_NE(err.text().find("KAVOR.DAT"), std::string::npos) << err.text();
  EXPECT_NE(err.text().find("hay dos archivos con el nombre kavor.dat"), std::string::npos) << err.text();
}

TEST_F(EngineFolder, BadInputEndsTheReportWithTheMessage) {
  // The first two lines are good, so the general data are echoed before the third line fails,
  // which the last check of this test relies on.
  put("kavor.dat", "DATOS\n1 0 1 1 1 11 1\nveinte\n");
  MessageText err;
  EXPECT_EQ(runInFolder(dir_, err), 1);
  const std::string expected =
      "kavor.dat, línea 3, registro \"luces de los vanos\", campo LUZ(1): se esperaba un número real, se encontró "
      "\"veinte\"";
  EXPECT_NE(err.text().find(expected), std::string::npos) << err.text();
  // The report holds it in its own code page, Windows-1252.
  const std::string inReport = fmt::toWindows1252(expected);
  const std::string res = get("kavor.res");
  // The message must be the very end of the report. The 2 counts the space reportError puts before
  // it and the newline after it. The length is taken from the converted text because an accented
  // letter has two bytes in UTF-8 and one in Windows-1252.
  EXPECT_EQ(res.substr(res.size() - inReport.size() - 2), " " + inReport + "\n");
  EXPECT_NE(res.find("NUMERO DE VANOS              1"), std::string::npos)
      << "what was written before the error stays";
}

TEST_F(EngineFolder, TheProgramRunsWithoutArgumentsInItsFolder) {
  put("kavor.dat", kOption1Deck);
  // The program takes its folder from the current directory, hence the cd. The quotes keep paths
  // with spaces whole for the shell.
  const std::string command = "cd '" + dir_.string() + "' && '" KAVOR2_PATH "' 2>/dev/null";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code; WEXITSTATUS means something only after a
  // normal exit, so this check ends the test if it fails.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"kavor.dat", "kavor.res"}));

  // The deck now ends after the general data, where the span record is due, so the run stops at
  // the end of the file.
  put("kavor.dat", "DATOS\n1 0 1 1 1 11 1\n");
  const int bad = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(bad));
  EXPECT_EQ(WEXITSTATUS(bad), 1);

  // An option outside 1..4 is refused: exit 1, the title echoed, no side file.
  for (const char* option : {"0", "5"}) {
    SCOPED_TRACE(std::string("OPCION ") + option);
    std::string deck = kOption1Deck;
    deck.replace(deck.find('\n') + 1, 1, option);
    put("kavor.dat", deck);
    const int refused = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(refused));
    EXPECT_EQ(WEXITSTATUS(refused), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"kavor.dat", "kavor.res"}));
    const std::string res = get("kavor.res");
    // Searching backwards from position 0 can match only at the start, so this is a test of how
    // the report begins.
    EXPECT_EQ(res.rfind("*************************************\n\nDATOS", 0), 0u) << res;
    const std::string message = fmt::toWindows1252(
        "kavor.dat, línea 2, registro \"datos generales\": OPCION ha de estar entre 1 y 4, se encontró " +
        std::string(option));
    EXPECT_NE(res.find(message), std::string::npos) << res;
  }
}

// --help and --version print and end well, anything else (but --completo alone, which
// runs) is a usage error: none of them reads kavor.dat or touches the report of an
// earlier run.
TEST_F(EngineFolder, ArgumentsOtherThanNoneLeaveTheFolderAlone) {
  put("kavor.dat", kOption1Deck);
  put("kavor.res", "an earlier report\n");
  struct Case {
    std::string args;
    int status;
    std::string out;  // what stdout starts with
    std::string err;  // a part of stderr
  };
  const std::vector<Case> cases = {
      {"--version", 0, "kavor2 " KAVOR_VERSION "\n", ""},
      {"--help", 0, "Uso: kavor2", ""},
      {"-h", 2, "", "argumento no válido: -h"},
      {"kavor.dat", 2, "", "Uso: kavor2"},
      {"--help --version", 2, "", "argumento no válido: --help"},
      {"''", 2, "", "argumento no válido"},
      {"--completo --help", 2, "", "argumento no válido: --completo"},
      {"--completo --completo", 2, "", "argumento no válido: --completo"},
      {"--COMPLETO", 2, "", "argumento no válido: --COMPLETO"},
  };
  for (const Case& c : cases) {
    const std::string command = "cd '" + dir_.string() + "' && '" KAVOR2_PATH "' " + c.args +
                                " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
    EXPECT_EQ(get("stdout.txt").rfind(c.out, 0), 0u) << c.args << ": " << get("stdout.txt");
    EXPECT_NE(get("stderr.txt").find(c.err), std::string::npos) << c.args << ": " << get("stderr.txt");
    if (c.status != 0) {
      EXPECT_EQ(get("stdout.txt"), "") << c.args;
    }
    EXPECT_EQ(get("kavor.res"), "an earlier report\n") << c.args;
    EXPECT_EQ(get("kavor.dat"), kOption1Deck) << c.args;
    EXPECT_EQ(names(), (std::vector<std::string>{"kavor.dat", "kavor.res", "stderr.txt", "stdout.txt"}))
        << c.args;
  }
}

}  // namespace
}  // namespace kavor

namespace kavor {
namespace {

std::string exampleDeck(const std::string& name) {
  std::ifstream in(fs::path(KAVOR_SOURCE_DIR) / "examples" / name / "kavor.dat", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// kavor2 --completo: an option-1 deck has no results and gets no SECCIONES.TXT; a run
// the data stop keeps the stage slots it ended (here the three-stage deck cut in the
// tendons of stage 3), header first; a SECCIONES.TXT that is a link is not written
// through, and the run says so with status 1.
TEST_F(EngineFolder, EverySectionFileOnlyWithResultsAndNeverThroughALink) {
  put("kavor.dat", kOption1Deck);
  MessageText err;
  EXPECT_EQ(runInFolder(dir_, err, true), 0) << err.text();
  EXPECT_EQ(names(), (std::vector<std::string>{"kavor.dat", "kavor.res"}));

  const std::string deck = exampleDeck("ps-three-stage");
  put("kavor.dat", deck.substr(0, deck.find('\n', 540) + 1));
  EXPECT_EQ(runInFolder(dir_, err, true), 1);
  std::istringstream lines(get("SECCIONES.TXT"));
  std::string header, line;
  std::getline(lines, header);
  EXPECT_EQ(header.rfind("ETAPA VANO SECCION X XL MPP", 0), 0u) << header;
  std::vector<int> stages;
  while (std::getline(lines, line)) {
    const int stage = std::stoi(line);
    if (stages.empty() || stages.back() != stage) stages.push_back(stage);
  }
  EXPECT_EQ(stages, (std::vector<int>{1, 2}));

  put("kavor.dat", deck);
  const fs::path outside = dir_ / "fuera.txt";
  put("fuera.txt", "ajeno\n");
  fs::remove(dir_ / "SECCIONES.TXT");
  fs::create_symlink(outside, dir_ / "SECCIONES.TXT");
  MessageText err2;
  EXPECT_EQ(runInFolder(dir_, err2, true), 1);
  EXPECT_NE(err2.text().find("no se puede escribir SECCIONES.TXT"), std::string::npos) << err2.text();
  EXPECT_EQ(get("fuera.txt"), "ajeno\n");
}

}  // namespace
}  // namespace kavor
