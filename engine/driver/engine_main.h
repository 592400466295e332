// The engine run in a folder: opens kavor.dat and kavor.res there, runs the sequence
// and reports bad input on the error stream and at the end of the report.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kavor {

// Exit status: 0 for a normal end, 1 when the input or a file stopped the run.
int runInFolder(const std::filesystem::path& dir, std::ostream& err);

// The program: no argument runs in the current folder; "--help" and "--version" print
// on `out` and end with 0; anything else prints the usage on `err` and ends with 2.
// Only a run touches the folder.
int engineMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kavor
