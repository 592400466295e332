/*
 * Checks table reading on small texts held in memory: records that run over lines, values refused
 * with the file and line named, and labels compared loosely. Calls move a reader forward through
 * its text, so their order is part of what is tested.
 */
#include "sequencer/util/table_reader.h"

#include <gtest/gtest.h>

namespace {

TEST(TableReader, ReadsRecordsOverLinesAndDropsTheRestOfTheLastLine) {
  Util::TableReader reader("T.TXT",
                           " VANO SECCION\r\n  1   2   -0.125\r\n\r\n 3,4.5E1\n 6 7 8 9\n 1.5D2\n\n  \n");
  std::string heading;
  ASSERT_TRUE(reader.readLine(heading));
  EXPECT_EQ(heading, " VANO SECCION");
  std::vector<double> v;
  ASSERT_TRUE(reader.readRecord(3, v));
  EXPECT_EQ(v, (std::vector<double>{1, 2, -0.125}));
  ASSERT_TRUE(reader.readRecord(3, v));  // passes the empty line, runs over two lines
  EXPECT_EQ(v, (std::vector<double>{3, 45, 6}));  // 7 8 9 are the rest of the record's line
  EXPECT_FALSE(reader.atEnd());
  // A D exponent reads like an E: 1.5D2 is 150.
  ASSERT_TRUE(reader.readRecord(1, v));
  EXPECT_EQ(v, (std::vector<double>{150}));
  EXPECT_TRUE(reader.atEnd());
  EXPECT_FALSE(reader.readRecord(1, v));
  EXPECT_NE(reader.error().find("T.TXT"), std::string::npos);
}

TEST(TableReader, RefusesWhatIsNoNumberAndNamesTheLine) {
  // 1e39 is a well-formed numeral but lies beyond single precision, whose largest value is about
  // 3.4e38.
  const char* bad[] = {"************", "abc", "1.2.3", "-", "1e", "1e39", "nan", "inf"};
  for (const char* token : bad) {
    SCOPED_TRACE(token);
    Util::TableReader reader("HIPRET.TXT", std::string("cabecera\n  1  51 ") + token + "\n");
    std::string line;
    ASSERT_TRUE(reader.readLine(line));
    std::vector<double> v;
    EXPECT_FALSE(reader.readRecord(3, v));
    EXPECT_NE(reader.error().find("HIPRET.TXT, línea 2"), std::string::npos) << reader.error();
  }
}

TEST(TableReader, ChecksLabels) {
  Util::TableReader reader("MOMENTAC.TXT", " PSI1\n 'psi2'\n VANOS\n");
  EXPECT_TRUE(reader.readLabel("PSI1"));
  EXPECT_TRUE(reader.readLabel("PSI2"));
  // A mismatch still uses up its line (VANOS), which leaves nothing for the next call.
  EXPECT_FALSE(reader.readLabel("SECCIONES DE CONTROL"));
  EXPECT_FALSE(reader.readLabel("PSI1"));  // end of file
}

}  // namespace
