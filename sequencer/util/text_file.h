// Text files handled line by line, as the step-file generator copies the template:
// each line is read and written unchanged, and the line ends of the file (CR LF or LF)
// are kept for every line written back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string>
#include <vector>

#include "sequencer/util/status.h"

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
// file beside it, which then takes its name (safe_file.h), so the old content is never
// cut short, a reader sees the old file or the new one whole, and a link at the name is
// replaced, never written through.
Status writeLines(const std::filesystem::path& file, const TextLines& text);
Status writeText(const std::filesystem::path& file, const std::string& text);

// Writes a file over in place, made if missing: the new text from its start, the file cut
// at its end. For scratch files of a folder of the program's own that nothing holds open
// and that have no other name; a link at the name is refused, never followed.
Status writeOver(const std::filesystem::path& file, const TextLines& text);

}  // namespace Util
