// Every deck under examples/ (the annotated twins and the sweep templates too), by its
// path under examples/ ("ps-two-span/kavor.dat"), for tests that go over all of them.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace kavor {

inline std::string fileContents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::map<std::string, std::string> exampleDecks() {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> decks;
  const fs::path root = fs::path(KAVOR_SOURCE_DIR) / "examples";
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 4 && (name.ends_with(".dat") || name.ends_with(".DAT"))) {
      decks[fs::relative(e.path(), root).string()] = fileContents(e.path());
    }
  }
  return decks;
}

}  // namespace kavor
