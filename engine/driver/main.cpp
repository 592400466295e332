// kavor2: analysis of a continuous slab deck described by kavor.dat in the current
// folder. No arguments; the report is kavor.res beside it.
#include <filesystem>
#include <iostream>

#include "engine/driver/engine_main.h"

int main() {
  std::error_code ec;
  const auto here = std::filesystem::current_path(ec);
  if (ec) {
    std::cerr << "kavor2: cannot find the current folder: " << ec.message() << '\n';
    return 1;
  }
  return kavor::runInFolder(here, std::cerr);
}
