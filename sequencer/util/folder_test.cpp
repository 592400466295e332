/*
 * Checks the look-up of names without regard to case and the passage of a text through readLines
 * and writeLines, each test in a TempFolder of its own. Contents are compared with their line
 * ends, so a changed or lost one shows.
 */
#include "sequencer/util/folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "sequencer/tests/temp_folder.h"
#include "sequencer/util/text_file.h"

namespace {

TEST(FindFile, MatchesNamesWithoutRegardToCase) {
  TempFolder folder;
  folder.write("kavor.dat", "x\n");
  std::filesystem::create_directory(folder.path() / "secuencia");

  EXPECT_EQ(Util::findFile(folder.path(), "KAVOR.DAT"), folder.path() / "kavor.dat");
  EXPECT_EQ(Util::findFile(folder.path(), "Secuencia"), folder.path() / "secuencia");
  // A missing file keeps the spelling asked for, so it is created under that name.
  EXPECT_EQ(Util::findFile(folder.path(), "KAVOR.RES"), folder.path() / "KAVOR.RES");
  // Both the existence check and the opening of the listing report through an error code, so an
  // absent folder gives the joined path and no exception.
  EXPECT_EQ(Util::findFile(folder.path() / "no-such-folder", "A.TXT"),
            folder.path() / "no-such-folder" / "A.TXT");
}

TEST(TextLines, KeepsLinesAndTheirLineEnds) {
  TempFolder folder;
  folder.write("crlf.txt", "uno\r\n\r\ntres, 3\r\n");
  folder.write("lf.txt", "uno\n\nultima sin fin");

  const auto crlf = Util::readLines(folder.path() / "crlf.txt");
  ASSERT_TRUE(crlf);
  EXPECT_EQ(crlf->lines, (std::vector<std::string>{"uno", "", "tres, 3"}));
  EXPECT_EQ(crlf->lineEnd, "\r\n");
  // The copy must match byte for byte, with the empty middle line and the final line end.
  ASSERT_TRUE(Util::writeLines(folder.path() / "copy.txt", *crlf).ok);
  EXPECT_EQ(folder.read("copy.txt"), "uno\r\n\r\ntres, 3\r\n");

  const auto lf = Util::readLines(folder.path() / "lf.txt");
  ASSERT_TRUE(lf);
  EXPECT_EQ(lf->lines, (std::vector<std::string>{"uno", "", "ultima sin fin"}));
  EXPECT_EQ(lf->lineEnd, "\n");

  EXPECT_FALSE(Util::readLines(folder.path() / "missing.txt"));
  EXPECT_FALSE(Util::readLines(folder.path()));  // a folder is no text file
}

}  // namespace
