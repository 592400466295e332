#include "engine/driver/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/format/system_reason.h"

namespace kavor {
namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (std::tolower(ca) != std::tolower(cb)) return false;
  }
  return true;
}

}  // namespace

std::string DiskFolder::path(std::string_view name) const {
  std::string p = dir_;
  if (!p.empty() && p.back() != '/') p += '/';
  p.append(name);
  return p;
}

const std::vector<std::string>& DiskFolder::entries() const {
  if (!entries_) {
    std::vector<std::string> names;
    DIR* folder = ::opendir(dir_.c_str());
    int error = folder == nullptr ? errno : 0;
    if (folder != nullptr) {
      for (;;) {
        errno = 0;  // the end of the folder leaves it so, an error sets it
        const dirent* e = ::readdir(folder);
        if (e == nullptr) break;
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
      }
      error = errno;
      ::closedir(folder);
    }
    if (error != 0) {
      throw FolderError("no se puede leer la carpeta " + dir_ + ": " + systemReason(error));
    }
    entries_ = std::move(names);
  }
  return *entries_;
}

std::optional<std::string> DiskFolder::find(std::string_view name) const {
  std::vector<std::string> matches;
  for (const std::string& entry : entries())
    if (sameNameIgnoringCase(entry, name)) matches.push_back(entry);
  if (matches.size() > 1) {
    throw FolderError("en " + dir_ + " hay dos archivos con el nombre " + std::string(name) + ": " + matches[0] +
                      " y " + matches[1] + "; deje solo uno de ellos");
  }
  if (matches.empty()) return std::nullopt;
  return path(matches.front());
}

namespace {

std::string lowerCase(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

std::unique_ptr<TextWriter> DiskFolder::create(std::string_view name) {
  const std::string key = lowerCase(name);
  auto [it, isNew] = tables_.try_emplace(key);
  if (isNew) created_.emplace_back(name);
  later_.erase(key);
  return std::make_unique<TextWriter>(it->second);  // created anew: the writer empties it
}

void DiskFolder::createLater(std::string_view name, std::function<void(TextWriter&)> write) {
  const std::string key = lowerCase(name);
  auto [it, isNew] = tables_.try_emplace(key);
  if (isNew) created_.emplace_back(name);
  it->second.clear();
  later_[key] = std::move(write);
}

namespace {

// What a file met where an output goes is, when it is not a file to write over.
const char* notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "es una carpeta";
  if (S_ISFIFO(mode)) return "es una tubería (FIFO), no un archivo normal";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "es un dispositivo, no un archivo normal";
  if (S_ISSOCK(mode)) return "es un socket, no un archivo normal";
  return "no es un archivo normal";
}

}  // namespace

// An output file opened for writing: created when `create` (and emptied), else opened
// over the file that is there. A symbolic link is never followed (the engine writes
// through no link it did not make), nor anything but a regular file written to: a FIFO
// would hold the run until someone read it, a device would take the report somewhere
// else. The open does not wait on a FIFO either. -1 with `failure` saying why.
int DiskFolder::openOutput(const std::string& file, bool create, std::string& failure) {
  const int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0);
  const int fd = ::open(file.c_str(), flags, 0666);
  const int error = errno;
  struct stat info {};
  if (fd < 0 && error == ELOOP && ::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    failure = "no se puede escribir " + file + ": es un enlace simbólico, y el cálculo no escribe a través de enlaces";
    return -1;
  }
  if (fd < 0 && (error == EISDIR || error == ENXIO) && ::stat(file.c_str(), &info) == 0) {
    failure = "no se puede escribir " + file + ": " + notAFile(info.st_mode);
    return -1;
  }
  if (fd < 0) {
    failure = "no se puede escribir " + file + ": " + systemReason(error);
    return -1;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    failure = "no se puede escribir " + file + ": " + notAFile(info.st_mode);
    ::close(fd);
    return -1;
  }
  return fd;
}

InputFile DiskFolder::readInput(const std::string& file, std::size_t limit) {
  // Without waiting: a FIFO opens at once (and is refused below) instead of holding the
  // run until something writes to it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw FolderError("no se puede leer " + file + ": " + systemReason(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = errno;
    ::close(fd);
    throw FolderError("no se puede leer " + file + ": " +
                      (S_ISREG(info.st_mode) ? systemReason(error) : std::string(notAFile(info.st_mode))));
  }
  // Read straight into the string, made as long as the part to read and one byte more
  // (below the limit), so that the read that finds the end needs no other room.
  InputFile input;
  input.size = static_cast<std::uint64_t>(info.st_size);
  const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(input.size + 1, limit));
  input.content.resize(room);
  std::size_t used = 0;
  int error = 0;
  while (used < room) {
    const ssize_t n = ::read(fd, input.content.data() + used, room - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (error != 0) throw FolderError("no se puede leer " + file + ": " + systemReason(error));
  input.content.resize(used);
  // The file may have grown since it was looked at: what is past the limit is not read.
  input.size = std::max<std::uint64_t>(input.size, used);
  return input;
}

std::unique_ptr<TextWriter> DiskFolder::createOnDisk(std::string_view name) {
  const std::string file = find(name).value_or(path(name));
  std::string failure;
  const int fd = openOutput(file, true, failure);
  if (fd < 0) throw FolderError(failure);
  return std::make_unique<TextWriter>(fd, file);
}

bool DiskFolder::writeOverOnDisk(std::string_view name, const std::function<void(TextWriter&)>& write) {
  const std::string file = find(name).value_or(path(name));
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  // The writer owns and closes its descriptor; a second one on the same open file tells
  // where the writing ended and cuts the file there.
  const int end = ::dup(fd);
  TextWriter writer(fd);
  write(writer);
  bool ok = writer.close() && end >= 0;
  if (end >= 0) {
    const off_t size = ::lseek(end, 0, SEEK_CUR);
    ok = ok && size >= 0 && ::ftruncate(end, size) == 0;
    ok = ::close(end) == 0 && ok;
  }
  return ok;
}

bool DiskFolder::writeTables(std::vector<std::string>& failed, fmt::TextBlock text) {
  // The names as the folder spells them, from the one look at it of this run.
  std::vector<std::string> paths;
  std::vector<bool> found(created_.size(), false);
  for (const std::string& name : created_) paths.push_back(path(name));
  try {
    for (const std::string& entry : entries())
      for (std::size_t k = 0; k < created_.size(); ++k)
        if (sameNameIgnoringCase(entry, created_[k])) {
          paths[k] = path(entry);
          found[k] = true;
        }
  } catch (const FolderError&) {
    // A folder that cannot be listed: the tables are created under their own names.
  }
  text.reserve(1 << 16);  // one buffer for every table, taken from the system only as far as it is written
  for (std::size_t k = 0; k < created_.size(); ++k) {
    text.clear();
    const std::string key = lowerCase(created_[k]);
    if (const auto later = later_.find(key); later != later_.end()) {
      TextWriter writer(text);  // rendered straight into the text that goes out
      later->second(writer);
      writer.close();
    } else {
      tables_.at(key).renderTo(text);
    }
    // An existing table is written over and cut at its new end: the table of the last
    // run in this folder is about as long, and the file system then frees and
    // allocates no blocks.
    std::string failure;
    int fd = found[k] ? openOutput(paths[k], false, failure) : -1;
    const bool over = fd >= 0;
    if (!over && failure.empty()) fd = openOutput(paths[k], true, failure);
    if (fd < 0) {
      failed.push_back(failure);
      continue;
    }
    int error = 0;
    if (!writeAll(fd, text.data(), text.size())) error = errno;
    if (error == 0 && over && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) failed.push_back("no se puede escribir " + paths[k] + ": " + systemReason(error));
  }
  return failed.empty();
}

}  // namespace kavor
