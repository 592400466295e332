// Test helpers: fresh runs of kavor2 on the bundled example decks, each in a folder
// of its own under the test's temporary folder, and small file utilities.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kavor::modelo::testing {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeAll(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// The bundled example decks (folders of examples/ holding a kavor.dat).
inline std::vector<std::string> exampleNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(KAVOR_SOURCE_DIR) / "examples"))
    if (fs::exists(e.path() / "kavor.dat")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The name of a parameterised test over the example decks: the deck's name with
// only letters, digits and underscores.
inline std::string exampleTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string n = info.param;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

// A scratch folder, removed at the end of the test.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kavor-modelo-") + info->test_suite_name() + "-" + info->name() + "-" + tag;
    for (char& c : name)
      if (c == '/') c = '_';
    // mkdtemp makes the name unique, so that two builds testing at once on one machine
    // never share a folder.
    std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch folder " << pattern;
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs kavor2 on the example deck in `folder`; the report and tables are left there.
inline void runExample(const std::string& example, const fs::path& folder) {
  fs::copy_file(fs::path(KAVOR_SOURCE_DIR) / "examples" / example / "kavor.dat", folder / "kavor.dat",
                fs::copy_options::overwrite_existing);
  const std::string cmd = "cd '" + folder.string() + "' && '" KAVOR2_PATH "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << example;
}

}  // namespace kavor::modelo::testing
