// Side tables are rewritten at every stage: the second writing of a name replaces the
// first completely, whether the new text is shorter or longer, and keeps the spelling
// of the file found in the folder.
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

TEST(DiskFolder, RewritingANameReplacesItsWholeText) {
  const fs::path dir = fs::temp_directory_path() / ("kavor-folder-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "Momentac.txt") << "an older table that is longer than the new ones\n";
  DiskFolder folder(dir);
  for (const char* text : {"first stage, a long line of the table\n", "short\n", "final, longer than short\n"}) {
    auto file = folder.create("MOMENTAC.TXT");
    file->line(std::string(text).substr(0, std::string(text).size() - 1));
    ASSERT_TRUE(file->close());
    EXPECT_EQ(contents(dir / "Momentac.txt"), text);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kavor
