/*
 * Looks up files by name without regard to ASCII case and reads whole regular files of limited
 * size into a string. findFile tries the exact spelling first and goes through the folder with
 * sameNameIgnoringCase only when that is missing. readWholeFile takes its path as given, with no
 * look-up of its own.
 */
#include "sequencer/util/folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Util {

namespace {

// Only A to Z change, whatever the locale; the bytes of an accented letter must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (lower(a[k]) != lower(b[k])) return false;
  return true;
}

std::filesystem::path findFile(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path exact = folder / std::filesystem::path(std::string(name));
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  std::filesystem::directory_iterator it(folder, ec);
  // A folder that cannot be opened for listing counts as one without a match.
  if (ec) return exact;
  for (const std::filesystem::directory_entry& entry : it) {
    if (sameNameIgnoringCase(entry.path().filename().string(), name)) return entry.path();
  }
  return exact;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
  // One open and the size of what was opened: no second look-up of the name. Without
  // blocking: a FIFO at the name is refused below, not waited on.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> content;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) <= kMaxTextBytes) {
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t leidos = 0;
    for (;;) {
      // A full buffer does not prove the end: 10 bytes read from a 10-byte file make it grow to
      // 4106, then read returns 0 and the text is trimmed to 10.
      if (leidos == text.size()) {  // it has grown since
        if (text.size() >= kMaxTextBytes) break;
        text.resize(text.size() + 4096);
      }
      const ssize_t n = ::read(fd, text.data() + leidos, text.size() - leidos);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      if (n == 0) {
        text.resize(leidos);
        content = std::move(text);
        break;
      }
      leidos += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return content;
}

}  // namespace Util
