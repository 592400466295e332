// kavor.dat that is not what it seems, run by the engine program in a real folder: a
// FIFO or a device is refused at once (nothing waits on it, nothing grows with it); a
// file that goes on after the deck's last record runs with a warning, fast and in
// bounded memory, however long it is; CR-only line ends read as line ends; a NUL byte
// stops the run at its line. A valid deck gives its report and tables byte for byte,
// whatever follows it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/testing/engine_process.h"

namespace kavor {
namespace {

namespace fs = std::filesystem;
using testing::EngineLimits;
using testing::fileText;
using testing::runEngineIn;

const fs::path kDecks = fs::path(KAVOR_SOURCE_DIR) / "examples";
const fs::path kExpected = fs::path(KAVOR_SOURCE_DIR) / "engine" / "testing" / "expected";

// Numbers, line after line, to `bytes` bytes.
std::string numbers(std::size_t bytes) {
  std::string line;
  for (int k = 0; k < 100; ++k) line += "1.5 ";
  line += '\n';
  std::string out;
  out.reserve(bytes + line.size());
  while (out.size() < bytes) out += line;
  return out;
}

std::string withCrOnly(std::string text) {
  for (char& c : text)
    if (c == '\n') c = '\r';
  return text;
}

struct InputCase {
  const char* what;
  const char* example;  // the deck of examples/ the case starts from
  // Puts the input into `dir` from the deck's text; false when the case cannot be set up here.
  std::function<bool(const fs::path& dir, const std::string& deck)> setUp;
  int status;
  std::string message;  // a part of standard error; DIR stands for the folder; "" none at all
  bool outputsAsCommitted;  // the report and tables are those of the plain deck
};

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(InputFiles, FilesThatAreNotWhatTheySeem) {
  const auto plain = [](const char* name) {
    return [name](const fs::path& d, const std::string& deck) {
      put(d / name, deck);
      return true;
    };
  };
  const InputCase casos[] = {
      {"a FIFO as kavor.dat", "ps-three-stage-opt4",
       [](const fs::path& d, const std::string&) { return ::mkfifo((d / "kavor.dat").c_str(), 0666) == 0; }, 1,
       "kavor2: no se puede leer DIR/kavor.dat: es una tubería (FIFO), no un archivo normal\n", false},
      {"a FIFO as KAVOR.DAT", "ps-three-stage-opt4",
       [](const fs::path& d, const std::string&) { return ::mkfifo((d / "KAVOR.DAT").c_str(), 0666) == 0; }, 1,
       "kavor2: no se puede leer DIR/KAVOR.DAT: es una tubería (FIFO), no un archivo normal\n", false},
      {"kavor.dat linked to /dev/zero", "ps-three-stage-opt4",
       [](const fs::path& d, const std::string&) {
         fs::create_symlink("/dev/zero", d / "kavor.dat");
         return true;
       },
       1, "kavor2: no se puede leer DIR/kavor.dat: es un dispositivo, no un archivo normal\n", false},
      {"kavor.dat is a folder", "ps-three-stage-opt4",
       [](const fs::path& d, const std::string&) { return fs::create_directory(d / "kavor.dat"); }, 1,
       "kavor2: no se puede leer DIR/kavor.dat: es una carpeta\n", false},
      {"a deck as it is", "ps-three-stage-opt4", plain("kavor.dat"), 0, "", true},
      {"blank lines after the last record", "ps-three-stage-opt4",
       [](const fs::path& d, const std::string& deck) {
         put(d / "kavor.dat", deck + "\n\n   \n\t\n");
         return true;
       },
       0, "", true},
      {"the deck repeated 50 times", "ps-three-stage-opt4",
       [](const fs::path& d, const std::string& deck) {
         std::string text;
         for (int k = 0; k < 50; ++k) text += deck;
         put(d / "kavor.dat", text);
         return true;
       },
       0,
       "kavor2: aviso: kavor.dat, línea 31: el archivo sigue después del último registro que el cálculo lee "
       "(" + std::to_string(49 * fileText(kDecks / "ps-three-stage-opt4" / "kavor.dat").size()) +
           " bytes desde aquí, que no se han leído)\n",
       true},
      {"40 MB of numbers after the last record", "ps-three-stage-opt4",
       [](const fs::path& d, const std::string& deck) {
         put(d / "kavor.dat", deck + numbers(40 << 20));
         return true;
       },
       0, "kavor2: aviso: kavor.dat, línea 31: el archivo sigue después del último registro que el cálculo lee (",
       true},
      {"records past the part a deck can need", "ps-three-stage-opt4",
       [](const fs::path& d, const std::string& deck) {
         // The title and the general data, 17 MB of blank lines, then the rest: the
         // spans are never reached.
         const std::size_t second = deck.find('\n', deck.find('\n') + 1) + 1;
         put(d / "kavor.dat", deck.substr(0, second) + std::string(17 << 20, '\n') + deck.substr(second));
         return true;
       },
       1, "se leen solo los 16777216 primeros, que bastan para el mayor tablero posible; el registro no está en ellos",
       false},
      {"a data check (option 1) on a file that goes on", "option1-check",
       [](const fs::path& d, const std::string& deck) {
         put(d / "kavor.dat", deck + fileText(kDecks / "ps-two-span" / "kavor.dat"));
         return true;
       },
       0, "", true},
      {"CR-only line ends", "ps-three-stage-opt4",
       [](const fs::path& d, const std::string& deck) {
         put(d / "kavor.dat", withCrOnly(deck));
         return true;
       },
       0, "", true},
      {"CR-only line ends, reinforced concrete", "rc-three-span",
       [](const fs::path& d, const std::string& deck) {
         put(d / "kavor.dat", withCrOnly(deck));
         return true;
       },
       0, "", true},
      {"a NUL byte on line 5", "ps-three-stage-opt4",
       [](const fs::path& d, const std::string& deck) {
         std::size_t at = 0;
         for (int k = 0; k < 4; ++k) at = deck.find('\n', at) + 1;
         std::string text = deck;
         text.insert(at + 1, 1, '\0');
         put(d / "kavor.dat", text);
         return true;
       },
       1,
       "kavor2: kavor.dat, línea 5, registro \"fase 1 de la etapa 1\": se encontró un byte nulo (NUL) en "
       "la columna 2, donde se esperaba texto; kavor.dat ha de ser un archivo de texto\n",
       false},
  };
  const fs::path base = fs::temp_directory_path() / ("kavor-entradas-" + std::to_string(::getpid()));
  int run = 0;
  for (const InputCase& c : casos) {
    SCOPED_TRACE(c.what);
    fs::remove_all(base);
    const fs::path dir = base / "tablero";
    fs::create_directories(dir);
    const std::string deck = fileText(kDecks / c.example / "kavor.dat");
    ASSERT_FALSE(deck.empty());
    if (!c.setUp(dir, deck)) continue;
    ++run;
    const auto entry = [&] {
      for (const auto& e : fs::directory_iterator(dir)) return e.path();
      return fs::path();
    }();
    const auto typeBefore = fs::symlink_status(entry).type();
    // Kept as a hash: the test holds no large text while the engine starts from a fork of it.
    const std::size_t textBefore =
        fs::is_regular_file(fs::symlink_status(entry)) ? std::hash<std::string>{}(fileText(entry)) : 0;

    EngineLimits limits;
    if (!testing::kAddressSanitizer) limits.memory = 1LL << 30;  // a run that would grow with the file stops early
    limits.seconds = 30;
    const auto r = runEngineIn(dir, limits);
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.status, c.status) << r.err;
    std::string message = c.message;
    for (std::size_t at; (at = message.find("DIR")) != std::string::npos;) message.replace(at, 3, dir.string());
    if (message.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    // The input is bounded: the engine holds at most the part of it that a deck can need
    // (AddressSanitizer's own memory would hide it).
    if (!testing::kAddressSanitizer) {
      EXPECT_LT(r.maxResidentKb, 64 * 1024) << "KB";
    }

    // The input is as it was.
    EXPECT_EQ(fs::symlink_status(entry).type(), typeBefore);
    if (textBefore != 0) {
      EXPECT_EQ(std::hash<std::string>{}(fileText(entry)), textBefore);
    }
    if (c.outputsAsCommitted) {
      const fs::path expected = kExpected / c.example;
      for (const auto& e : fs::directory_iterator(expected)) {
        const std::string name = e.path().filename().string();
        if (name == ".gitattributes") continue;
        EXPECT_TRUE(fileText(dir / name) == fileText(e.path())) << name << " differs";
      }
    } else if (c.status != 0 && !fs::is_regular_file(fs::symlink_status(entry))) {
      // Refused before anything was read: the report holds the message, no table was made.
      EXPECT_NE(fileText(dir / "kavor.res").find("*** ERROR: EL CALCULO SE HA DETENIDO"), std::string::npos);
      EXPECT_FALSE(fs::exists(dir / "GEOM.TXT"));
    }
  }
  fs::remove_all(base);
  EXPECT_EQ(run, static_cast<int>(std::size(casos)));
}

}  // namespace
}  // namespace kavor
