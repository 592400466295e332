// The working folder of a run. File names are matched without regard to case, so
// KAVOR.DAT is kavor.dat, and an output file replaces the existing file whose name
// differs only in case instead of standing beside it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/format/text_writer.h"

namespace kavor {

class FolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DiskFolder : public OutputFolder {
 public:
  explicit DiskFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // The file of the folder whose name matches `name` without regard to case, or
  // nothing. Two matching files are an error that names both.
  std::optional<std::filesystem::path> find(std::string_view name) const;

  // Creates the file, replacing the existing one of the same name in any case.
  std::unique_ptr<TextWriter> create(std::string_view name) override;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::filesystem::path> created_;  // lower-case name -> file
};

}  // namespace kavor
