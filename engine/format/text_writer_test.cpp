#include "engine/format/text_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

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

// Lines of every path (a layout with a value for each field, one with fewer, raw
// bytes, a line longer than two blocks): the file holds them all, in order, and grows by
// whole blocks of 64 KB while the writer is open.
TEST_F(DiskWriterTest, LargeReportsAreWrittenWholeInWholeBlocks) {
  std::string expected;
  {
    TextWriter out(openForWriting());
    std::vector<std::uintmax_t> sizes;
    for (int i = 0; i < 50000; ++i) {
      char field[16];
      std::snprintf(field, sizeof field, "%8.2f", 1.0 * i);
      if (i % 3 == 0) {
        out.write(R"("M POS " 11(F8.2))", {1.0f * i, 2.0f, 3.0f});
        expected += "M POS " + std::string(field) + "    2.00    3.00\n";
      } else if (i % 3 == 1) {
        out.write(R"("M POS " F8.2 I4)"_fmt, {1.0f * i, i % 100});
        expected += "M POS " + std::string(field) + std::string(i % 100 < 10 ? "   " : "  ") +
                    std::to_string(i % 100) + "\n";
      } else {
        out.line(field);
        expected += std::string(field) + "\n";
      }
      if (i == 20000) {
        const std::string longLine(150000, 'x');
        out.line(longLine);
        expected += longLine + "\n";
      }
      if (i % 1000 == 999) sizes.push_back(std::filesystem::file_size(path_));
    }
    EXPECT_GT(sizes.back(), 3u * 65536u);
    for (const std::uintmax_t size : sizes) EXPECT_EQ(size % 65536, 0u) << size;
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

// A recorded table keeps each value in the eight bytes of its integer or real, with a
// bit of its line for its kind, in chunks of words that its lines fill one after the
// other: what it renders later must be what the same writes render at once, for values
// of every kind (a text is kept as text), lines of more values than a line's kind bits,
// tables of many chunks, and a table written anew, shorter or longer than before.
TEST(RecordedLines, RenderLaterWhatTheWritesRenderAtOnce) {
  const std::vector<std::vector<fmt::Value>> lines = {
      {1, 2.5f, -3.25f, 4},
      {0, -0.0f, 0.0f, -7},
      {2147483648LL, 0.1, 1.0e300, -4294967296LL},
      {3, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<float>::infinity(), 9},
  };
  const auto& format = R"(I12 F14.3 E14.4 I12)"_fmt;
  const auto& many = R"(35(I6 F7.1))"_fmt;
  std::vector<fmt::Value> sixty, seventy;  // integers and reals by turns, past bit 32
  for (int k = 0; k < 35; ++k) {
    for (auto* row : {&sixty, &seventy}) {
      if (row == &sixty && k >= 30) continue;
      row->push_back(k * 1000 - 35);
      row->push_back(0.5f * static_cast<float>(k));
    }
  }
  // One writing of the table: `rows` long rows among the short lines.
  const auto writeTable = [&](TextWriter& out, int rows) {
    for (const auto& values : lines) out.write(format, values);
    for (int r = 0; r < rows; ++r) out.write(many, r % 7 == 0 ? seventy : sixty);
    out.line("RAW LINE");
    out.write(R"(A6 I3)"_fmt, {"TEXTO", 1});
    out.write(format, lines[0]);
  };

  RecordedLines recorded;
  for (int rows : {40, 3, 90}) {  // several chunks, then fewer, then more than at first
    SCOPED_TRACE(rows);
    TextWriter later(recorded);
    TextWriter now;
    writeTable(later, rows);
    writeTable(now, rows);
    fmt::TextBlock block;
    recorded.renderTo(block);
    EXPECT_EQ(std::string(block.data(), block.size()), now.text());
    EXPECT_NE(now.text().find("      -0.000"), std::string::npos);
  }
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
