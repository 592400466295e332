// The engine run in a folder: opens kavor.dat and kavor.res there, runs the sequence
// and reports bad input on the error stream and at the end of the report.
#pragma once

#include <filesystem>
#include <ostream>

namespace kavor {

// Exit status: 0 for a normal end, 1 when the input or a file stopped the run.
int runInFolder(const std::filesystem::path& dir, std::ostream& err);

}  // namespace kavor
