// Text files handled line by line, as the step-file generator copies the template:
// each line is read and written unchanged, and the line ends of the file (CR LF or LF)
// are kept for every line written back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Util {

struct TextLines {
  std::vector<std::string> lines;  // without their line ends
  std::string lineEnd = "\n";      // "\r\n" when the file's first line ends so
};

// The lines of a file; a last line without a line end still counts. Nothing when the
// file cannot be read.
std::optional<TextLines> readLines(const std::filesystem::path& file);

// Writes every line followed by `lineEnd`, replacing the file. False when it cannot.
bool writeLines(const std::filesystem::path& file, const TextLines& text);

}  // namespace Util
