// kavor2: analysis of a continuous slab deck described by kavor.dat in the current
// folder. Without arguments it runs; --help and --version only print.
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/driver/engine_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);
  kavor::FileMessages out(STDOUT_FILENO), err(STDERR_FILENO);
  return kavor::engineMain(args, out, err);
}
