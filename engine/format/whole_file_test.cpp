// A file written whole: its data, a link in its place replaced and what it pointed to
// left alone, and a folder that cannot take it named in Spanish with nothing left behind.
#include "engine/format/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kavor {
namespace {

namespace fs = std::filesystem;

std::string leer(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WholeFile, ReplacesTheFileAndNeverWritesThroughALink) {
  const fs::path dir = fs::temp_directory_path() / ("kavor-entero-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string error;
  ASSERT_TRUE(writeWholeFile((dir / "a.svg").string(), "uno", error)) << error;
  ASSERT_TRUE(writeWholeFile((dir / "a.svg").string(), "dos", error)) << error;
  EXPECT_EQ(leer(dir / "a.svg"), "dos");
  EXPECT_NE(fs::status(dir / "a.svg").permissions() & fs::perms::owner_read, fs::perms::none);

  std::ofstream(dir / "ajeno.txt") << "no se toca";
  fs::create_symlink(dir / "ajeno.txt", dir / "b.svg");
  ASSERT_TRUE(writeWholeFile((dir / "b.svg").string(), "tres", error)) << error;
  EXPECT_EQ(leer(dir / "ajeno.txt"), "no se toca");
  EXPECT_FALSE(fs::is_symlink(dir / "b.svg"));
  EXPECT_EQ(leer(dir / "b.svg"), "tres");

  EXPECT_FALSE(writeWholeFile((dir / "no-hay" / "c.svg").string(), "x", error));
  EXPECT_NE(error.find("no se puede escribir"), std::string::npos) << error;
  EXPECT_NE(error.find("no existe"), std::string::npos) << error;
  // Only the files written: no temporary one is left.
  int archivos = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++archivos;
  EXPECT_EQ(archivos, 3);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kavor
