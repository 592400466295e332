// Finding the files of a run folder: names in any case, the newest of two spellings of
// the report, the tables each option writes and no other, a missing table.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kavor::modelo
