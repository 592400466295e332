#include "engine/driver/work_folder.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <system_error>
#include <vector>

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

// The writers hand the file whole blocks of text: the stream passes each one on in a
// single write, without a buffer of its own that would split it in two (each write
// that lengthens a file costs the file system a fair amount, whatever its size).
void sendWhole(std::FILE* file) { std::setvbuf(file, nullptr, _IONBF, 0); }

}  // namespace

const std::vector<std::string>& DiskFolder::entries() const {
  if (!entries_) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
    if (ec) {
      throw FolderError("no se puede leer la carpeta " + dir_.string() + ": " + ec.message());
    }
    entries_ = std::move(names);
  }
  return *entries_;
}

std::optional<std::filesystem::path> DiskFolder::find(std::string_view name) const {
  std::vector<std::string> matches;
  for (const std::string& entry : entries())
    if (sameNameIgnoringCase(entry, name)) matches.push_back(entry);
  if (matches.size() > 1) {
    throw FolderError("en " + dir_.string() + " hay dos archivos con el nombre " + std::string(name) +
                      ": " + matches[0] + " y " + matches[1] + "; deje solo uno de ellos");
  }
  if (matches.empty()) return std::nullopt;
  return dir_ / matches.front();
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
  return std::make_unique<TextWriter>(it->second);  // created anew: the writer empties it
}

std::unique_ptr<TextWriter> DiskFolder::createOnDisk(std::string_view name) {
  const std::filesystem::path path = find(name).value_or(dir_ / std::string(name));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    throw FolderError("no se puede crear " + path.string());
  }
  sendWhole(file);
  return std::make_unique<TextWriter>(file);
}

bool DiskFolder::writeTables(std::vector<std::string>& failed) {
  // The names as the folder spells them, from the one look at it of this run.
  std::vector<std::filesystem::path> paths;
  std::vector<bool> found(created_.size(), false);
  for (const std::string& name : created_) paths.push_back(dir_ / name);
  try {
    for (const std::string& entry : entries())
      for (std::size_t k = 0; k < created_.size(); ++k)
        if (sameNameIgnoringCase(entry, created_[k])) {
          paths[k] = dir_ / entry;
          found[k] = true;
        }
  } catch (const FolderError&) {
    // A folder that cannot be listed: the tables are created under their own names.
  }
  fmt::TextBlock text;  // one buffer for every table, which keeps its memory
  text.reserve(1 << 16);  // taken from the system only as far as it is written
  for (std::size_t k = 0; k < created_.size(); ++k) {
    text.clear();
    tables_.at(lowerCase(created_[k])).renderTo(text);
    // An existing table is written over and cut at its new end: the table of the last
    // run in this folder is about as long, and the file system then frees and
    // allocates no blocks.
    std::FILE* file = found[k] ? std::fopen(paths[k].c_str(), "r+b") : nullptr;
    const bool over = file != nullptr;
    if (!over) file = std::fopen(paths[k].c_str(), "wb");
    if (file != nullptr) sendWhole(file);
    bool ok = file != nullptr;
    if (ok) {
      ok = text.size() == 0 || std::fwrite(text.data(), 1, text.size(), file) == text.size();
      ok = std::fflush(file) == 0 && ok;
      if (ok && over) ok = ::ftruncate(::fileno(file), static_cast<off_t>(text.size())) == 0;
      ok = std::fclose(file) == 0 && ok;
    }
    if (!ok) failed.push_back(created_[k]);
  }
  return failed.empty();
}

}  // namespace kavor
