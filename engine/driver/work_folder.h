// The working folder of a run. File names are matched without regard to case, so
// KAVOR.DAT is kavor.dat, and an output file replaces the existing file whose name
// differs only in case instead of standing beside it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format/text_writer.h"

namespace kavor {

class FolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input file as read: its start, at most as long as the reader's limit, and the
// whole file's size.
struct InputFile {
  std::string content;
  std::uint64_t size = 0;
};

class DiskFolder : public OutputFolder {
 public:
  // Reads at most the first `limit` bytes of the input `file` (a path), without waiting
  // on a FIFO or a device. Anything but a regular file is refused (a FIFO would hold the
  // run, a device such as /dev/zero never ends), with a message that says what it is.
  static InputFile readInput(const std::string& file, std::size_t limit);

  explicit DiskFolder(std::string dir) : dir_(std::move(dir)) {}

  // The path of the file of the folder whose name matches `name` without regard to
  // case, or nothing. Two matching files are an error that names both. The folder is
  // looked at once, the first time: during a run nobody else adds files to it.
  std::optional<std::string> find(std::string_view name) const;

  // A side table. Its lines are held in memory, replaced whenever its step creates it
  // anew (the tables are rewritten at every stage), and go to disk once, with the last
  // content, through writeTables(); only those are rendered.
  std::unique_ptr<TextWriter> create(std::string_view name) override;
  // A side table written through `write` when writeTables() writes it, not before.
  void createLater(std::string_view name, std::function<void(TextWriter&)> write) override;

  // A file written to disk as it grows (the report), replacing the existing one of the
  // same name in any case.
  std::unique_ptr<TextWriter> createOnDisk(std::string_view name);
  // A file put together through `write` and streamed to disk as it grows, written over
  // the existing file of the same name in any case and cut at its new end (a file about
  // as long as the last run's then costs the file system no new blocks). A link is not
  // written through. False when the file could not be opened or written.
  bool writeOverOnDisk(std::string_view name, const std::function<void(TextWriter&)>& write);

  // Writes every side table created so far, each replacing the existing file of the
  // same name in any case, in the order they were first created. Their writers must be
  // closed or gone. For every table that could not be written, a message naming it and
  // the reason goes to `failed`; the other tables are written all the same.
  // The tables are rendered in `text`, whose memory they take over (a block the run has
  // filled already costs no new pages).
  bool writeTables(std::vector<std::string>& failed, fmt::TextBlock text = {});

  const std::string& dir() const { return dir_; }

 private:
  const std::vector<std::string>& entries() const;
  // The path of a file of the folder.
  std::string path(std::string_view name) const;
  static int openOutput(const std::string& file, bool create, std::string& failure);

  std::string dir_;
  mutable std::optional<std::vector<std::string>> entries_;  // names in the folder
  std::map<std::string, RecordedLines> tables_;  // side tables by lower-case name
  std::map<std::string, std::function<void(TextWriter&)>> later_;  // those still to write
  std::vector<std::string> created_;  // their names as first given, in order
};

}  // namespace kavor
