// A file of the run that cannot be written stops the run with exit status 1 and a
// message naming the file and the system's reason, in Spanish; the engine never says it
// ended well when a file is missing or cut short, never writes through a link, never
// waits on a FIFO, and leaves what is not its own as it was. Real processes in real
// folders: a file-size limit set in the child stands for a full disk (the same failed
// write, EFBIG instead of ENOSPC), the unprivileged user for a read-only folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/engine_process.h"

namespace kavor {
namespace {

namespace fs = std::filesystem;
using testing::EngineLimits;
using testing::fileText;
using testing::runEngineIn;

const fs::path kDeck = fs::path(KAVOR_SOURCE_DIR) / "examples" / "ps-three-stage-opt4";
const fs::path kExpected = fs::path(KAVOR_SOURCE_DIR) / "engine" / "testing" / "expected" / "ps-three-stage-opt4";
// The tables of an option-4 run (which writes no TRAZADO.TXT).
const char* const kTables[] = {"GEOM.TXT", "MOMENTAC.TXT", "HIPRET.TXT", "PERDIDAS.TXT", "FALLO.TXT"};

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct OutputCase {
  const char* what;
  // Sets up the folder `dir` (kavor.dat already there); `outside` is a folder beside it.
  std::function<bool(const fs::path& dir, const fs::path& outside)> setUp;  // false: not possible here
  EngineLimits limits;
  const char* message;  // a part of standard error; DIR stands for the folder
  enum class Report { Absent, Whole, Prefix } report;
  std::vector<const char*> wholeTables;  // tables written as a normal run writes them
};

std::string withDir(std::string text, const fs::path& dir) {
  for (std::size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, dir.string());
  return text;
}

TEST(OutputFailures, EveryFileThatCannotBeWrittenStopsTheRunWithItsReason) {
  EngineLimits fileSize30k, fileSize70k, nobody;
  fileSize30k.fileSize = 30000;  // within the report's first block: the run stops there
  fileSize70k.fileSize = 70000;  // the report's last piece, written when it is closed
  nobody.asNobody = true;
  const auto all = std::vector<const char*>(std::begin(kTables), std::end(kTables));
  const auto allBut = [&](const char* name) {
    std::vector<const char*> rest;
    for (const char* t : kTables)
      if (std::string(t) != name) rest.push_back(t);
    return rest;
  };
  const OutputCase casos[] = {
      {"kavor.res is a folder",
       [](const fs::path& d, const fs::path&) { return fs::create_directory(d / "kavor.res"); }, {},
       "kavor2: no se puede escribir DIR/kavor.res: es una carpeta\n", OutputCase::Report::Absent, {}},
      {"GEOM.TXT is a folder",
       [](const fs::path& d, const fs::path&) { return fs::create_directory(d / "GEOM.TXT"); }, {},
       "kavor2: no se puede escribir DIR/GEOM.TXT: es una carpeta\n", OutputCase::Report::Whole, allBut("GEOM.TXT")},
      {"momentac.txt is a folder, in another case",
       [](const fs::path& d, const fs::path&) { return fs::create_directory(d / "momentac.txt"); }, {},
       "kavor2: no se puede escribir DIR/momentac.txt: es una carpeta\n", OutputCase::Report::Whole,
       allBut("MOMENTAC.TXT")},
      {"the report fills the disk in the middle of the run", [](const fs::path&, const fs::path&) { return true; },
       fileSize30k, "kavor2: no se puede escribir DIR/kavor.res: el archivo es demasiado grande\n",
       OutputCase::Report::Prefix, {"GEOM.TXT"}},
      {"the report's last piece fills the disk", [](const fs::path&, const fs::path&) { return true; }, fileSize70k,
       "kavor2: no se puede escribir DIR/kavor.res: el archivo es demasiado grande\n", OutputCase::Report::Prefix,
       all},
      {"read-only folder",
       [](const fs::path& d, const fs::path&) {
         fs::permissions(d / "kavor.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         return true;
       },
       nobody, "kavor2: no se puede escribir DIR/kavor.res: permiso denegado\n", OutputCase::Report::Absent, {}},
      {"a read-only table in a folder open to all",
       [](const fs::path& d, const fs::path&) {
         put(d / "HIPRET.TXT", "tabla de otra persona\n");
         fs::permissions(d / "HIPRET.TXT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         fs::permissions(d, fs::perms::all);
         return true;
       },
       nobody, "kavor2: no se puede escribir DIR/HIPRET.TXT: permiso denegado\n", OutputCase::Report::Whole,
       allBut("HIPRET.TXT")},
      {"kavor.res is a link to a file outside",
       [](const fs::path& d, const fs::path& o) {
         put(o / "informe.txt", "informe de otro\n");
         fs::create_symlink(o / "informe.txt", d / "kavor.res");
         return true;
       },
       {}, "kavor2: no se puede escribir DIR/kavor.res: es un enlace simbólico, y el cálculo no escribe a través de enlaces\n",
       OutputCase::Report::Absent, {}},
      {"GEOM.TXT is a dangling link",
       [](const fs::path& d, const fs::path& o) {
         fs::create_symlink(o / "no-existe.txt", d / "GEOM.TXT");
         return true;
       },
       {}, "kavor2: no se puede escribir DIR/GEOM.TXT: es un enlace simbólico", OutputCase::Report::Whole,
       allBut("GEOM.TXT")},
      {"kavor.res is a FIFO",
       [](const fs::path& d, const fs::path&) { return ::mkfifo((d / "kavor.res").c_str(), 0666) == 0; }, {},
       "kavor2: no se puede escribir DIR/kavor.res: es una tubería (FIFO), no un archivo normal\n",
       OutputCase::Report::Absent, {}},
      {"PERDIDAS.TXT is a FIFO",
       [](const fs::path& d, const fs::path&) { return ::mkfifo((d / "PERDIDAS.TXT").c_str(), 0666) == 0; }, {},
       "kavor2: no se puede escribir DIR/PERDIDAS.TXT: es una tubería (FIFO), no un archivo normal\n",
       OutputCase::Report::Whole, allBut("PERDIDAS.TXT")},
      // Needs the right to make a device node (root); elsewhere the case is passed over.
      {"kavor.res is the full device",
       [](const fs::path& d, const fs::path&) {
         return ::mknod((d / "kavor.res").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
       },
       {}, "kavor2: no se puede escribir DIR/kavor.res: es un dispositivo, no un archivo normal\n",
       OutputCase::Report::Absent, {}},
  };
  const fs::path base = fs::temp_directory_path() / ("kavor-salidas-" + std::to_string(::getpid()));
  const std::string deck = fileText(kDeck / "kavor.dat");
  const std::string report = fileText(kExpected / "kavor.res");
  ASSERT_GT(report.size(), 70000u);
  int run = 0;
  for (const OutputCase& c : casos) {
    SCOPED_TRACE(c.what);
    fs::remove_all(base);
    const fs::path dir = base / "tablero", outside = base / "fuera";
    fs::create_directories(dir);
    fs::create_directories(outside);
    fs::permissions(base, fs::perms::all);
    put(dir / "kavor.dat", deck);
    if (!c.setUp(dir, outside)) continue;
    ++run;
    const auto before = [&] {
      std::vector<std::pair<fs::path, std::string>> files;
      for (const fs::path& folder : {dir, outside})
        for (const auto& e : fs::directory_iterator(folder))
          if (e.is_symlink()) files.emplace_back(e.path(), "-> " + fs::read_symlink(e.path()).string());
          else if (e.is_regular_file()) files.emplace_back(e.path(), fileText(e.path()));
          else files.emplace_back(e.path(), e.is_directory() ? "<carpeta>" : "<otro>");
      return files;
    }();

    const auto r = runEngineIn(dir, c.limits);
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string message = withDir(c.message, dir);
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(message), r.err.rfind(message)) << "told once\n" << r.err;

    // What was there before is as it was: kavor.dat, the folders, links, FIFOs, devices
    // and files in the way, anything outside.
    for (const auto& [path, text] : before) {
      std::string now = fs::is_symlink(path)        ? "-> " + fs::read_symlink(path).string()
                        : fs::is_regular_file(path) ? fileText(path)
                        : fs::is_directory(path)    ? "<carpeta>"
                                                    : "<otro>";
      EXPECT_EQ(now, text) << path;
    }
    const std::string got = fs::is_regular_file(fs::symlink_status(dir / "kavor.res")) ? fileText(dir / "kavor.res") : "";
    switch (c.report) {
      case OutputCase::Report::Absent:
        for (const char* t : kTables) EXPECT_FALSE(fs::exists(fs::symlink_status(dir / t))) << t;
        break;
      case OutputCase::Report::Whole:
        EXPECT_TRUE(got == report) << "the report as a normal run writes it";
        break;
      case OutputCase::Report::Prefix:
        EXPECT_EQ(got.size(), static_cast<std::size_t>(c.limits.fileSize));
        EXPECT_EQ(report.compare(0, got.size(), got), 0) << "what was written is the report's start";
        break;
    }
    for (const char* t : c.wholeTables) EXPECT_EQ(fileText(dir / t), fileText(kExpected / t)) << t;
  }
  fs::permissions(base / "tablero", fs::perms::all);
  fs::remove_all(base);
  EXPECT_GE(run, 11);
}

// Wherever the disk fills, at the first byte, inside a block or at the report's last
// piece, the run ends with 1 and says why; with room enough it ends with 0.
TEST(OutputFailures, AFailureIsNeverAnExitOfZero) {
  const fs::path dir = fs::temp_directory_path() / ("kavor-salidas-grande-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  put(dir / "kavor.dat", fileText(kDeck / "kavor.dat"));
  for (const long long limit : {0LL, 1LL, 4096LL, 65536LL, 65537LL, 80000LL}) {
    SCOPED_TRACE(limit);
    EngineLimits limits;
    limits.fileSize = limit;
    const auto r = runEngineIn(dir, limits);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("el archivo es demasiado grande"), std::string::npos) << r.err;
  }
  EngineLimits enough;
  enough.fileSize = 1 << 20;
  EXPECT_EQ(runEngineIn(dir, enough).status, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kavor
