// A run held in memory, for tests: a zeroed store, an in-memory report and side files,
// and the input given as text.
#pragma once

#include <memory>
#include <string>

#include "engine/store/run.h"

namespace kavor {

struct RunFixture {
  explicit RunFixture(std::string datText = "")
      : store(std::make_unique<Store>()),
        dat("kavor.dat", std::move(datText)),
        run{*store, res, dat, folder, nullptr, nullptr} {}

  std::unique_ptr<Store> store;
  TextWriter res;
  MemoryFolder folder;
  FreeFormatReader dat;
  Run run;
  Store& st() { return *store; }
};

}  // namespace kavor
