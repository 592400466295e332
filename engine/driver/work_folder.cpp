#include "engine/driver/work_folder.h"

#include <cctype>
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

}  // namespace

std::optional<std::filesystem::path> DiskFolder::find(std::string_view name) const {
  std::vector<std::filesystem::path> matches;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (sameNameIgnoringCase(entry, name)) matches.push_back(it->path());
  }
  if (ec) {
    throw FolderError("no se puede leer la carpeta " + dir_.string() + ": " + ec.message());
  }
  if (matches.size() > 1) {
    throw FolderError("en " + dir_.string() + " hay dos archivos con el nombre " + std::string(name) +
                      ": " + matches[0].filename().string() + " y " +
                      matches[1].filename().string() + "; deje solo uno de ellos");
  }
  if (matches.empty()) return std::nullopt;
  return matches.front();
}

std::unique_ptr<TextWriter> DiskFolder::create(std::string_view name) {
  // A side table is rewritten at every stage: the folder is searched for its name the
  // first time only, and the file found or made then is the one replaced afterwards.
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto known = created_.find(key);
  if (known != created_.end()) {
    // Rewritten in place and cut at its new end: a table of the same length (the
    // fixed-width tables rewritten at every stage) then costs the file system no
    // freeing and allocating of its blocks.
    if (std::FILE* file = std::fopen(known->second.c_str(), "r+b")) {
      return std::make_unique<TextWriter>(file, true);
    }
  } else {
    known = created_.emplace(key, find(name).value_or(dir_ / std::string(name))).first;
  }
  const std::filesystem::path& path = known->second;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    throw FolderError("no se puede crear " + path.string());
  }
  return std::make_unique<TextWriter>(file);
}

}  // namespace kavor
