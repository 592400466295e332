/*
 * Reads a text file into lines plus one line end for the whole file, and writes such lines back.
 * The line end is taken from the first line alone, and joinLines puts it after every line. Saving
 * goes either through replaceFile or, in writeOver, over the existing bytes.
 */
#include "sequencer/util/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "sequencer/util/folder.h"
#include "sequencer/util/safe_file.h"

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
    // A carriage return counts as part of the line end only before a line feed; at the end of an
    // unterminated last line it stays as text.
    if (terminated && !line.empty() && line.back() == '\r') {
      line.pop_back();
      if (firstLine) text.lineEnd = "\r\n";
    }
    firstLine = false;
    text.lines.push_back(std::move(line));
    // For "a\nb" the last pass sets start to 4, past the size of 3, and the loop ends; "a\n" stops
    // at 2 and adds no empty line.
    start = end + 1;
  }
  return text;
}

std::string joinLines(const TextLines& text) {
  std::size_t size = 0;
  for (const std::string& line : text.lines) size += line.size() + text.lineEnd.size();
  std::string out;
  out.reserve(size);
  for (const std::string& line : text.lines) {
    out += line;
    out += text.lineEnd;
  }
  return out;
}

Status writeText(const std::filesystem::path& file, const std::string& text) { return replaceFile(file, text); }

Status writeOver(const std::filesystem::path& file, const TextLines& text) {
  const std::string content = joinLines(text);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return Status::failure(cannot("escribir", file, errno));
  int error = 0;
  for (std::size_t hecho = 0; error == 0 && hecho < content.size();) {
    const ssize_t n = ::write(fd, content.data() + hecho, content.size() - hecho);
    // A short write goes on from hecho, and EINTR retries from the same place. A zero return
    // becomes an error, or the loop would never end.
    if (n > 0)
      hecho += static_cast<std::size_t>(n);
    else if (n == 0)
      error = ENOSPC;
    else if (errno != EINTR)
      error = errno;
  }
  // The file is opened without truncation, so 6 new bytes over 10 old ones leave 4 to cut here.
  if (error == 0 && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return Status::failure(cannot("escribir", file, error));
  return Status{};
}

Status writeLines(const std::filesystem::path& file, const TextLines& text) { return writeText(file, joinLines(text)); }

}  // namespace Util
