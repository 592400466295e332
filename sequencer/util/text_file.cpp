/*
 * Splits a file into lines and writes text back in three ways that differ in what happens to the
 * old file: writeText swaps in a finished new one, writeFresh deletes the old one first, and
 * writeOver reuses it in place. The line end noted by readLines is the one joinLines puts after
 * every line.
 */
#include "sequencer/util/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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
    // The first line alone decides lineEnd, yet the CR comes off every terminated line, so a file
    // with mixed ends is written back with one kind.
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

bool writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path fresh = file;
  fresh += ".nuevo";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a full disk may show up just here; the state is tested after
    // it.
    out.close();
    std::error_code ec;
    if (out.fail()) {
      std::filesystem::remove(fresh, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(fresh, file, ec);
  if (!ec) return true;
  std::filesystem::remove(fresh, ec);
  return false;
}

bool writeFresh(const std::filesystem::path& file, const TextLines& text) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  if (ec) return false;
  const std::string content = joinLines(text);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  return !out.fail();
}

bool writeOver(const std::filesystem::path& file, const TextLines& text) {
  const std::string content = joinLines(text);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  // write may take fewer bytes than asked or be interrupted by a signal (EINTR); both cases go on
  // from hecho.
  for (std::size_t hecho = 0; ok && hecho < content.size();) {
    const ssize_t n = ::write(fd, content.data() + hecho, content.size() - hecho);
    if (n > 0)
      hecho += static_cast<std::size_t>(n);
    else if (n == 0 || errno != EINTR)
      ok = false;
  }
  // The file was opened without O_TRUNC: after 80 new bytes over 100 old ones, this drops the last
  // 20.
  ok = ok && ::ftruncate(fd, static_cast<off_t>(content.size())) == 0;
  // close stands first in the test so that the descriptor is released even when ok is false.
  return ::close(fd) == 0 && ok;
}

bool writeLines(const std::filesystem::path& file, const TextLines& text) {
  return writeText(file, joinLines(text));
}

}  // namespace Util
