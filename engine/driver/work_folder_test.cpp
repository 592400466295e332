// Side tables are rewritten at every stage: they reach the disk once, with the text of
// their last writing, whether it is shorter or longer than an older file's, and keep the
// spelling of the file found in the folder; nothing of them is on disk before.
#include "engine/driver/work_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kavor {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DiskFolder, EachTableIsWrittenOnceWithItsLastText) {
  const fs::path dir = fs::temp_directory_path() / ("kavor-folder-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string older = "an older table that is longer than the new ones\n";
  std::ofstream(dir / "Momentac.txt") << older;
  std::ofstream(dir / "hipret.txt") << "short\n";
  DiskFolder folder(dir);
  for (const char* text : {"first stage, a long line of the table\n", "final\n"}) {
    auto file = folder.create("MOMENTAC.TXT");
    file->line(std::string(text).substr(0, std::string(text).size() - 1));
    ASSERT_TRUE(file->close());
    EXPECT_EQ(contents(dir / "Momentac.txt"), older);  // not yet on disk
  }
  {
    auto file = folder.create("HIPRET.TXT");
    file->line("a table longer than the older file");
  }  // a writer that is gone has given its text
  auto empty = folder.create("TRAZADO.TXT");
  empty.reset();

  std::vector<std::string> failed;
  ASSERT_TRUE(folder.writeTables(failed));
  EXPECT_TRUE(failed.empty());
  EXPECT_EQ(contents(dir / "Momentac.txt"), "final\n");
  EXPECT_EQ(contents(dir / "hipret.txt"), "a table longer than the older file\n");
  EXPECT_TRUE(fs::is_regular_file(dir / "TRAZADO.TXT"));
  EXPECT_EQ(contents(dir / "TRAZADO.TXT"), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
  fs::remove_all(dir);
}

// A table written later is put together once, when the tables go out, from what its
// last writing holds; create() and createLater() of one name replace each other, in
// whichever order they come, and the folder keeps the name's first spelling.
TEST(DiskFolder, ATableWrittenLaterIsPutTogetherOnceFromItsLastWriting) {
  const fs::path dir = fs::temp_directory_path() / ("kavor-folder-later-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  DiskFolder folder(dir);
  int calls = 0;
  const auto later = [&calls](std::string text) {
    return [&calls, text](TextWriter& file) {
      ++calls;
      file.line(text);
    };
  };
  folder.createLater("MOMENTAC.TXT", later("stage 1"));
  folder.createLater("momentac.txt", later("stage 2"));
  auto now = folder.create("HIPRET.TXT");
  now->line("written at once");
  now->close();
  folder.createLater("HIPRET.TXT", later("written later, over it"));
  folder.createLater("TRAZADO.TXT", later("replaced"));
  auto over = folder.create("TRAZADO.TXT");
  over->line("written at once, over it");
  over->close();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(fs::is_empty(dir));

  std::vector<std::string> failed;
  ASSERT_TRUE(folder.writeTables(failed));
  EXPECT_EQ(calls, 2);  // the last writings of MOMENTAC.TXT and HIPRET.TXT
  EXPECT_EQ(contents(dir / "MOMENTAC.TXT"), "stage 2\n");
  EXPECT_EQ(contents(dir / "HIPRET.TXT"), "written later, over it\n");
  EXPECT_EQ(contents(dir / "TRAZADO.TXT"), "written at once, over it\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
  fs::remove_all(dir);
}

TEST(DiskFolder, ATableThatCannotBeWrittenIsNamed) {
  const fs::path dir = fs::temp_directory_path() / ("kavor-folder-ro-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  DiskFolder folder(dir);  // a folder that does not exist
  folder.create("GEOM.TXT")->line("x");
  std::vector<std::string> failed;
  EXPECT_FALSE(folder.writeTables(failed));
  EXPECT_EQ(failed, std::vector<std::string>{"no se puede escribir " + (dir / "GEOM.TXT").string() +
                                             ": no existe el archivo o la carpeta"});
}

}  // namespace
}  // namespace kavor
