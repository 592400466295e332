// Text files handled line by line, as the step-file generator copies the template:
// each line is read and written unchanged, and the line ends of the file (CR LF or LF)
// are kept for every line written back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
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

// Every line followed by `lineEnd`.
std::string joinLines(const TextLines& text);

// Writes every line followed by `lineEnd`, replacing the file: the text goes into a new
// file beside it, which then takes its name, so the old content is never cut short and
// a reader sees the old file or the new one whole. False when it cannot.
bool writeLines(const std::filesystem::path& file, const TextLines& text);
bool writeText(const std::filesystem::path& file, const std::string& text);

// Writes a file afresh: an old file of that name is deleted first (a reader that holds
// it keeps the old text), so nothing is cut short in place and no file is renamed over
// another. For scratch files of one writer. False when it cannot.
bool writeFresh(const std::filesystem::path& file, const TextLines& text);

// Writes a file over in place, made if missing: the new text from its start, the file cut
// at its end. For scratch files that nothing holds open and that have no other name. False
// when it cannot.
bool writeOver(const std::filesystem::path& file, const TextLines& text);

}  // namespace Util
