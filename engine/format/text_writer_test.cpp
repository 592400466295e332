#include "engine/format/text_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kavor {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DiskWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("kavor_text_writer_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             ".txt");
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  int openForWriting() const { return ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666); }
  std::filesystem::path path_;
};

TEST(TextWriter, InMemoryLinesEndInLineFeed) {
  TextWriter out;
  out.write(R"(/ "VANO" I3 / "====")", {2});
  out.line("raw \xD3 bytes");
  out.freeForm({1, 0.1f, "X"});
  out.write("I3", {1, 2});
  EXPECT_EQ(out.text(), "\nVANO  2\n====\nraw \xD3 bytes\n 1 0.1 X\n  1\n  2\n");
  EXPECT_TRUE(out.flush());
  EXPECT_TRUE(out.close());
  out.line("after close");
  EXPECT_EQ(out.text(), "\nVANO  2\n====\nraw \xD3 bytes\n 1 0.1 X\n  1\n  2\n");
}

TEST_F(DiskWriterTest, BuffersUntilFlushAndWritesTheRestWhenDestroyed) {
  {
    TextWriter out(openForWriting());
    out.line("HIPOTESIS");
    out.write("I5 F8.2", {1, 2.5f});
    EXPECT_EQ(readFile(path_), "");  // still in the buffer
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(readFile(path_), "HIPOTESIS\n    1    2.50\n");
    EXPECT_EQ(out.text(), "");
    out.line("END");
  }
  EXPECT_EQ(readFile(path_), "HIPOTESIS\n    1    2.50\nEND\n");
}

TEST_F(DiskWriterTest, LargeReportsAreWrittenWhole) {
  std::string expected;
  {
    TextWriter out(openForWriting());
    for (int i = 0; i < 50000; ++i) {
      out.write(R"("M POS " 11(F8.2))", {1.0f * i, 2.0f, 3.0f});
      char field[16];
      std::snprintf(field, sizeof field, "%8.2f", 1.0 * i);
      expected += "M POS " + std::string(field) + "    2.00    3.00\n";
    }
    EXPECT_TRUE(out.close());
  }
  EXPECT_EQ(readFile(path_), expected);
}

TEST_F(DiskWriterTest, ReportsWriteErrors) {
  { std::ofstream(path_) << "existing\n"; }
  TextWriter out(::open(path_.c_str(), O_RDONLY));  // a file that refuses writes
  out.line("lost");
  EXPECT_FALSE(out.flush());
  EXPECT_FALSE(out.close());
  EXPECT_EQ(readFile(path_), "existing\n");

  TextWriter notOpened(-1);  // a file that could not be opened
  notOpened.line("lost");
  EXPECT_FALSE(notOpened.flush());
  EXPECT_FALSE(notOpened.close());
}

TEST(MemoryFolder, FilesFollowTheirWriters) {
  MemoryFolder folder;
  EXPECT_FALSE(folder.has("kavor.res"));
  EXPECT_EQ(folder.file("kavor.res"), "");
  {
    auto res = folder.create("kavor.res");
    EXPECT_TRUE(folder.has("kavor.res"));
    res->line("TITULO");
    EXPECT_EQ(folder.file("kavor.res"), "");
    EXPECT_TRUE(res->flush());
    EXPECT_EQ(folder.file("kavor.res"), "TITULO\n");
    res->write("I2", {7});
  }  // destroyed: the folder keeps the whole text
  EXPECT_EQ(folder.file("kavor.res"), "TITULO\n 7\n");

  auto geom = folder.create("GEOM.TXT");
  geom->freeForm({1, 2.5f});
  EXPECT_TRUE(geom->close());
  EXPECT_EQ(folder.file("GEOM.TXT"), " 1 2.5\n");
  geom.reset();
  EXPECT_EQ(folder.file("GEOM.TXT"), " 1 2.5\n");

  // Creating a file again empties it, and its new text replaces the old one.
  auto again = folder.create("kavor.res");
  EXPECT_EQ(folder.file("kavor.res"), "");
  again->line("NUEVO");
  again.reset();
  EXPECT_EQ(folder.file("kavor.res"), "NUEVO\n");

  EXPECT_EQ(folder.names(), (std::vector<std::string>{"GEOM.TXT", "kavor.res"}));
  EXPECT_FALSE(folder.has("FALLO.TXT"));
}

}  // namespace
}  // namespace kavor
