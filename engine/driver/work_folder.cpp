#include "engine/driver/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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

std::unique_ptr<TextWriter> DiskFolder::createOnDisk(std::string_view name) {
  const std::string file = find(name).value_or(path(name));
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    throw FolderError("no se puede crear " + file);
  }
  return std::make_unique<TextWriter>(fd);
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
    int fd = found[k] ? ::open(paths[k].c_str(), O_WRONLY) : -1;
    const bool over = fd >= 0;
    if (!over) fd = ::open(paths[k].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    bool ok = fd >= 0;
    if (ok) {
      ok = writeAll(fd, text.data(), text.size());
      if (ok && over) ok = ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
      ok = ::close(fd) == 0 && ok;
    }
    if (!ok) failed.push_back(created_[k]);
  }
  return failed.empty();
}

}  // namespace kavor
