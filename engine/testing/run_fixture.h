// A run held in memory, for tests: a zeroed store, an in-memory report and side files,
// and the input given as text.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/format/run.h"

namespace kavor {

struct RunFixture {
  explicit RunFixture(std::string datText = "")
      : store(std::make_unique<Store>()),
        dat("kavor.dat", std::move(datText)),
        run{*store, res, dat, folder, nullptr, nullptr, nullptr} {}

  std::unique_ptr<Store> store;
  TextWriter res;
  MemoryFolder folder;
  FreeFormatReader dat;
  Run run;
  Store& st() { return *store; }
};

// The kavor.dat of a bundled example deck, examples/<name>/kavor.dat (empty when the
// deck is missing, which the tests then see as an end of file).
inline std::string exampleDeck(const std::string& name) {
  std::ifstream in(std::string(KAVOR_SOURCE_DIR) + "/examples/" + name + "/kavor.dat",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace kavor
