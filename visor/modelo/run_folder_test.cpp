// Finding the files of a run folder: names in any case, the newest of two spellings of
// the report, the tables each option writes and no other, a missing table.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "visor/modelo/reader.h"
#include "visor/modelo/test_runs.h"

namespace kavor::modelo {
namespace {

using testing::ScratchFolder;
namespace fs = testing::fs;

bool mentions(const Model& m, const std::string& fileEnd, const std::string& part) {
  for (const Message& msg : m.messages)
    if (msg.file.size() >= fileEnd.size() && msg.file.compare(msg.file.size() - fileEnd.size(), fileEnd.size(), fileEnd) == 0 &&
        msg.text.find(part) != std::string::npos)
      return true;
  return false;
}

TEST(RunFolder, NamesInAnyCaseAndTheNewestReport) {
  ScratchFolder dir("case");
  testing::runExample("ps-two-span", dir.path());
  // Tables in other spellings are found.
  fs::rename(dir.path() / "MOMENTAC.TXT", dir.path() / "momentac.txt");
  fs::rename(dir.path() / "GEOM.TXT", dir.path() / "Geom.Txt");
  // An older report of another deck beside it under the other spelling.
  const std::string current = testing::readAll(dir.path() / "kavor.res");
  testing::writeAll(dir.path() / "KAVOR.RES", "*************************************\n\nOTRO\n\n"
                                              "*************************************\n\n\nOPCION DE CALCULO            1\n");
  fs::last_write_time(dir.path() / "KAVOR.RES", fs::last_write_time(dir.path() / "kavor.res") - std::chrono::hours(1));
  Model m = readRunFolder(dir.path().string());
  EXPECT_EQ(fs::path(m.reportPath).filename(), "kavor.res");
  EXPECT_TRUE(m.complete);
  EXPECT_TRUE(m.tables.momentacState.present);
  EXPECT_EQ(fs::path(m.tables.geomState.path).filename(), "Geom.Txt");
  EXPECT_EQ(m.tables.momentac.rows.size(), 42u);
  EXPECT_TRUE(m.messages.empty());
  // Now the other spelling is the newer one.
  fs::last_write_time(dir.path() / "KAVOR.RES", fs::last_write_time(dir.path() / "kavor.res") + std::chrono::hours(1));
  m = readRunFolder(dir.path().string());
  EXPECT_EQ(fs::path(m.reportPath).filename(), "KAVOR.RES");
  EXPECT_EQ(m.deck.title, "OTRO");
  EXPECT_EQ(m.deck.OPCION, 1);
}

TEST(RunFolder, TablesOfTheOptionOnly) {
  struct Case {
    const char* example;
    bool trazado, hipret, perdidas, geom;
  };
  const Case cases[] = {{"option1-check", false, false, false, false},
                        {"ps-three-stage", true, false, false, true},
                        {"ps-three-stage-opt3", true, true, true, true},
                        {"ps-two-span-opt4", false, true, true, true},
                        {"rc-one-span", false, false, false, true}};
  for (const Case& c : cases) {
    ScratchFolder dir(c.example);
    testing::runExample(c.example, dir.path());
    // A table left over from an earlier run of another option is neither read nor
    // reported.
    for (const char* name : {"TRAZADO.TXT", "HIPRET.TXT", "PERDIDAS.TXT", "GEOM.TXT"})
      if (!fs::exists(dir.path() / name)) testing::writeAll(dir.path() / name, "basura\n");
    const Model m = readRunFolder(dir.path().string());
    EXPECT_EQ(m.tables.trazadoState.present, c.trazado) << c.example;
    EXPECT_EQ(m.tables.hipretState.present, c.hipret) << c.example;
    EXPECT_EQ(m.tables.perdidasState.present, c.perdidas) << c.example;
    EXPECT_EQ(m.tables.geomState.present, c.geom) << c.example;
    EXPECT_TRUE(m.messages.empty()) << c.example << ": " << (m.messages.empty() ? "" : m.messages[0].text);
  }
}

TEST(RunFolder, MissingAndDamagedTables) {
  ScratchFolder dir("missing");
  testing::runExample("ps-three-stage-opt3", dir.path());
  fs::remove(dir.path() / "MOMENTAC.TXT");
  std::string perdidas = testing::readAll(dir.path() / "PERDIDAS.TXT");
  perdidas.replace(perdidas.find('\n') + 1, 3, "  x");  // first data line: span no number
  testing::writeAll(dir.path() / "PERDIDAS.TXT", perdidas);
  testing::writeAll(dir.path() / "FALLO.TXT", " -1\n 0\n 0\n 0\n 0\n");
  const Model m = readRunFolder(dir.path().string());
  EXPECT_TRUE(m.complete);
  EXPECT_TRUE(mentions(m, "MOMENTAC.TXT", "falta la tabla"));
  EXPECT_FALSE(m.tables.momentacState.present);
  bool perdidasLine2 = false;
  for (const Message& msg : m.messages) perdidasLine2 = perdidasLine2 || (msg.file.find("PERDIDAS.TXT") != std::string::npos && msg.line == 2);
  EXPECT_TRUE(perdidasLine2);
  EXPECT_FALSE(m.tables.perdidas.empty());  // the other lines are kept
  // FALLO.TXT: five verdicts for four stages; stage 2 lists points over the tensile
  // limit while its verdict says none.
  EXPECT_TRUE(mentions(m, "FALLO.TXT", "se esperaban 8"));
  EXPECT_TRUE(mentions(m, "FALLO.TXT", "no coincide"));
  EXPECT_EQ(m.stages[0].falloTension, -1);
  EXPECT_EQ(m.stages[1].falloTension, 0);
  EXPECT_FALSE(m.stages[2].falloTension.has_value());
}

// A span of 100 m or more does not fit the report's span echo (six asterisks): the
// message names the line, and the length comes from MOMENTAC.TXT, or without it from
// the end of the span's last segment.
TEST(RunFolder, SpanLengthOfAsterisks) {
  ScratchFolder dir("long");
  std::string deck = testing::readAll(fs::path(KAVOR_SOURCE_DIR) / "examples/rc-one-span/kavor.dat");
  deck.replace(deck.find("\n16.0\n"), 6, "\n120.25\n");
  testing::writeAll(dir.path() / "kavor.dat", deck);
  const std::string cmd = "cd '" + dir.path().string() + "' && '" KAVOR2_PATH "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Model m = readRunFolder(dir.path().string());
  ASSERT_EQ(m.deck.spans.size(), 1u);
  EXPECT_EQ(m.deck.spans[0].LUZ.value, 120.25);
  EXPECT_TRUE(m.complete);
  ASSERT_EQ(m.messages.size(), 1u);
  EXPECT_NE(m.messages[0].text.find("asteriscos"), std::string::npos);
  EXPECT_EQ(testing::readAll(m.reportPath).find("LUZ ******"), testing::readAll(m.reportPath).find("LUZ "));
  fs::remove(dir.path() / "MOMENTAC.TXT");
  m = readRunFolder(dir.path().string());
  EXPECT_EQ(m.deck.spans[0].LUZ.text, "120.250");
  EXPECT_NEAR(m.deck.abscissa(1, 51), 120.25, 1e-4);
}

TEST(RunFolder, NoReport) {
  ScratchFolder dir("empty");
  Model m = readRunFolder(dir.path().string());
  EXPECT_FALSE(m.reportRead);
  EXPECT_TRUE(mentions(m, "kavor.res", "no hay informe"));
  m = readRunFolder((dir.path() / "no-existe").string());
  EXPECT_FALSE(m.reportRead);
  ASSERT_FALSE(m.messages.empty());
}

// Files that are not what they seem under the names of the report and the tables:
// none stops the reading for long (a FIFO would wait for a writer, a device would
// never end), none is read, and the message says what it is; a file larger than any
// run writes is not read either. Every case runs against a deadline.
TEST(RunFolder, SpecialAndOversizedFilesRefused) {
  struct Case {
    const char* name;
    const char* file;                                 // replaced in a fresh run folder
    std::function<void(const fs::path&)> make;        // makes `file` anew
    bool reportRead;
    const char* part;                                 // of the message naming `file`
  };
  const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); };
  const auto zero = [](const fs::path& p) { fs::create_symlink("/dev/zero", p); };
  const auto folder = [](const fs::path& p) { fs::create_directory(p); };
  const auto huge = [](std::uint64_t size) {
    return [size](const fs::path& p) {
      testing::writeAll(p, "");
      fs::resize_file(p, size);  // a sparse file: no disk used
    };
  };
  const Case cases[] = {
      {"FIFO report", "kavor.res", fifo, false, "es una FIFO, no un archivo regular"},
      {"report linked to /dev/zero", "kavor.res", zero, false, "es un dispositivo, no un archivo regular"},
      {"folder as report", "kavor.res", folder, false, "es una carpeta, no un archivo regular"},
      {"FIFO table", "GEOM.TXT", fifo, true, "es una FIFO, no un archivo regular"},
      {"table linked to /dev/zero", "MOMENTAC.TXT", zero, true, "es un dispositivo, no un archivo regular"},
      {"report too large", "kavor.res", huge(kMaxReportBytes + 1), false,
       "ocupa 16777217 bytes, más de lo que escribe cualquier cálculo de kavor2 (16 MB como mucho)"},
      {"table too large", "TRAZADO.TXT", huge(kMaxTableBytes + 1), true,
       "ocupa 2097153 bytes, más de lo que escribe cualquier cálculo de kavor2 (2 MB como mucho)"},
  };
  ScratchFolder base("base");
  testing::runExample("ps-two-span", base.path());
  for (const Case& c : cases) {
    ScratchFolder dir("special");
    for (const auto& e : fs::directory_iterator(base.path())) fs::copy_file(e.path(), dir.path() / e.path().filename());
    fs::remove(dir.path() / c.file);
    c.make(dir.path() / c.file);
    auto reading = std::async(std::launch::async, [&] { return readRunFolder(dir.path().string()); });
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << c.name << ": the reading does not end";
      std::_Exit(1);
    }
    const Model m = reading.get();
    EXPECT_EQ(m.reportRead, c.reportRead) << c.name;
    EXPECT_TRUE(mentions(m, c.file, c.part)) << c.name << ": " << (m.messages.empty() ? "" : m.messages[0].text);
    for (const InputFile& f : m.inputs) EXPECT_NE(fs::path(f.path).filename(), c.file) << c.name;
  }
}

// The inputs are known by their file, whatever the name that reaches them: another
// spelling, a link, a path through "..", a hard link; a new name or an unread file of
// the folder is none of them.
TEST(RunFolder, InputsKnownByTheirFile) {
  ScratchFolder dir("inputs");
  testing::runExample("ps-two-span", dir.path());
  const Model m = readRunFolder(dir.path().string());
  ASSERT_TRUE(m.reportRead);
  EXPECT_GE(m.inputs.size(), 6u);  // the report and the five tables of option 3 at least
  const fs::path d = dir.path();
  fs::create_directory(d / "sub");
  fs::create_symlink(d / "kavor.res", d / "enlace.pdf");
  fs::create_hard_link(d / "GEOM.TXT", d / "duro.json");
  const std::pair<fs::path, bool> cases[] = {{d / "kavor.res", true},       {d / "sub/../kavor.res", true},
                                             {d / "enlace.pdf", true},      {d / "duro.json", true},
                                             {d / "FALLO.TXT", true},       {d / "kavor.dat", false},
                                             {d / "memoria.pdf", false},    {d / "sub", false}};
  for (const auto& [path, input] : cases) EXPECT_EQ(inputNamed(m, path.string()) != nullptr, input) << path;
  const int fd = ::open((d / "MOMENTAC.TXT").c_str(), O_RDONLY);
  EXPECT_NE(inputOpenOn(m, fd), nullptr);
  ::close(fd);
  EXPECT_EQ(inputOpenOn(m, -1), nullptr);
}

}  // namespace
}  // namespace kavor::modelo
