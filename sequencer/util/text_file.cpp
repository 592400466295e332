#include "sequencer/util/text_file.h"

#include <fstream>

#include "sequencer/util/folder.h"

namespace Util {

std::optional<TextLines> readLines(const std::filesystem::path& file) {
  const std::optional<std::string> content = readWholeFile(file);
  if (!content) return std::nullopt;
  TextLines text;
  std::size_t start = 0;
  bool firstLine = true;
  while (start < content->size()) {
    std::size_t end = content->find('\n', start);
    const bool terminated = end != std::string::npos;
    if (!terminated) end = content->size();
    std::string line = content->substr(start, end - start);
    if (terminated && !line.empty() && line.back() == '\r') {
      line.pop_back();
      if (firstLine) text.lineEnd = "\r\n";
    }
    firstLine = false;
    text.lines.push_back(std::move(line));
    start = end + 1;
  }
  return text;
}

bool writeLines(const std::filesystem::path& file, const TextLines& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string& line : text.lines) out << line << text.lineEnd;
  out.close();
  return !out.fail();
}

}  // namespace Util
