// The reader of SECCIONES.TXT: values given back exactly, "-" as none, a damaged line
// costing that line only, the points of a diagram in deck order, and a file older than
// the report left unread.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "visor/modelo/reader.h"
#include "visor/modelo/test_runs.h"

namespace kavor::modelo {
namespace {

// Two spans of three sections in one stage slot, the lines of span 2 before span 1's
// last one, and a line of each kind of damage.
constexpr const char* kFile =
    "ETAPA VANO SECCION X M1 SSI1\n"
    "2 1 1 0 0 -\n"
    "2 1 2 5 451.234558 -12.5\n"
    "2 2 1 10 -3.40282347e+38 1e-07\n"
    "2 1 3 10 -100.5 -\n"
    "2 2 2 15 7 8 9\n"          // one value too many
    "2 2 3 x 1 2\n"             // abscissa no number
    "0 2 3 20 1 2\n"            // stage 0
    "\n"
    "3 1 1 0 nan inf\n";

TEST(SectionsReader, ValuesColumnsAndDamage) {
  Model m;
  readSecciones(kFile, "SECCIONES.TXT", m);
  const SectionResults& r = m.sections;
  ASSERT_TRUE(r.present);
  EXPECT_EQ(r.columns, (std::vector<std::string>{"ETAPA", "VANO", "SECCION", "X", "M1", "SSI1"}));
  ASSERT_EQ(r.lines.size(), 5u);
  // The nine significant digits give back the single-precision value bit for bit.
  EXPECT_EQ(r.value(2, 1, 2, "M1"), 451.234558f);
  EXPECT_EQ(r.value(2, 2, 1, "M1"), -3.40282347e+38f);
  EXPECT_EQ(r.value(2, 2, 1, "SSI1"), 1e-07f);
  EXPECT_TRUE(std::isnan(r.value(2, 1, 1, "SSI1")));
  EXPECT_TRUE(std::isnan(r.value(3, 1, 1, "M1")));
  EXPECT_TRUE(std::isinf(r.value(3, 1, 1, "SSI1")));
  EXPECT_TRUE(std::isnan(r.value(2, 1, 2, "NOHAY")));
  EXPECT_EQ(r.column("X"), 3);
  EXPECT_EQ(r.column("NOHAY"), -1);
  EXPECT_EQ(r.stages(), (std::vector<int>{2, 3}));
  // Three damaged lines, each named with its line number.
  std::vector<int> bad;
  for (const Message& msg : m.messages) bad.push_back(msg.line);
  EXPECT_EQ(bad, (std::vector<int>{6, 7, 8}));

  // Along the deck: span by span, section by section; "-" left out.
  const auto m1 = r.along(2, "M1");
  ASSERT_EQ(m1.size(), 4u);
  EXPECT_EQ(m1[2].span, 1);
  EXPECT_EQ(m1[2].section, 3);
  EXPECT_EQ(m1[2].x, 10.0);
  EXPECT_EQ(m1[3].span, 2);
  EXPECT_EQ(r.along(2, "SSI1").size(), 2u);
  EXPECT_EQ(r.alongSpan(2, 2, "M1").size(), 1u);
  EXPECT_TRUE(r.along(4, "M1").empty());
}

TEST(SectionsReader, NoHeaderNoValues) {
  for (const char* text : {"", "\n\n", "VANO SECCION X\n1 1 0\n", "ETAPA VANO SECCION X\n1 1 a 0\n"}) {
    Model m;
    readSecciones(text, "SECCIONES.TXT", m);
    EXPECT_FALSE(m.sections.present) << text;
    EXPECT_FALSE(m.messages.empty()) << text;
  }
}

TEST(SectionsReader, FolderFileOlderThanTheReportIsStale) {
  testing::ScratchFolder dir("stale");
  testing::runExample("ps-two-span", dir.path());
  testing::writeAll(dir.path() / "Secciones.txt", "ETAPA VANO SECCION X M1\n1 1 1 0 5\n");
  Model fresh = readRunFolder(dir.path().string());
  EXPECT_TRUE(fresh.sections.present);
  EXPECT_FALSE(fresh.sections.stale);
  EXPECT_EQ(fresh.sections.value(1, 1, 1, "M1"), 5.0f);
  testing::fs::last_write_time(dir.path() / "Secciones.txt",
                               testing::fs::last_write_time(dir.path() / "kavor.res") - std::chrono::hours(1));
  Model old = readRunFolder(dir.path().string());
  EXPECT_FALSE(old.sections.present);
  EXPECT_TRUE(old.sections.stale);
  EXPECT_TRUE(old.sections.lines.empty());
}

}  // namespace
}  // namespace kavor::modelo
