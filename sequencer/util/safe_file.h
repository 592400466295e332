// Files written so that nothing is written where it must not be and no failure passes
// for success. A file is never written in place: its text goes into a new file made
// beside it under a name that nothing else uses (created exclusively, so a link or a
// file found there is neither followed nor reused), and the new file then takes the
// name by a rename. So a link at the name is replaced, never written through, and the
// file that was there stays whole until the new one is; a folder at the name stays and
// is an error. Every write, close and rename is checked, and an error names the file
// and the system's reason in Spanish.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "sequencer/util/status.h"

namespace Util {

// The system's reason for a failure numbered `numero` (an errno value), in Spanish
// (engine/format/system_reason.h).
std::string systemReason(int numero);

// "no se puede <accion> <archivo>: <the system's reason>".
std::string cannot(std::string_view accion, const std::filesystem::path& archivo, int numero);

// A file made anew, then put in the place of `file`.
class NewFile {
 public:
  NewFile() = default;
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Makes the new file beside `file`, empty.
  Status open(const std::filesystem::path& file);
  // All of `data` at the file's end, or an error.
  Status write(std::string_view data);
  // Closes the new file and puts it in place.
  Status commit();
  // Puts the new file in place and keeps it open, for writes at its end.
  Status commitKeepOpen();
  // Takes the open file over (after commitKeepOpen); the caller closes it.
  int release();

 private:
  Status fail(std::string_view accion, const std::filesystem::path& archivo, int numero);
  void drop();

  std::filesystem::path file_, fresh_;
  int fd_ = -1;
};

// `file` replaced by a file holding `content`.
Status replaceFile(const std::filesystem::path& file, std::string_view content);

// `target` replaced by a copy of `source` (read through a link: the source is only
// read). A copy onto the file itself leaves it as it is.
Status copyFile(const std::filesystem::path& source, const std::filesystem::path& target);

// `source` renamed to `target`, replacing what is there (a link at `target` is
// replaced); across file systems copied as copyFile does, then deleted.
Status moveFile(const std::filesystem::path& source, const std::filesystem::path& target);

// Deletes a file (never a folder); one that is not there is no error.
Status removeFile(const std::filesystem::path& file);

// A table written row by row: made anew with its heading, then each row appended and
// handed to the system before append() returns, so a program that stops keeps every
// row written. A row that cannot be written whole is cut away again: the file always
// ends with a whole row.
class RowFile {
 public:
  RowFile() = default;
  ~RowFile();
  RowFile(const RowFile&) = delete;
  RowFile& operator=(const RowFile&) = delete;

  // `heading` and every row are written followed by `lineEnd`.
  Status create(const std::filesystem::path& file, std::string_view heading, std::string lineEnd = "\n");
  Status append(std::string_view row);
  // Cuts the file back to `size` bytes: the rows after it go.
  Status cutTo(off_t size);
  off_t size() const { return size_; }
  bool isOpen() const { return fd_ >= 0; }
  Status close();

 private:
  std::filesystem::path file_;
  std::string lineEnd_ = "\n";
  int fd_ = -1;
  off_t size_ = 0;
};

}  // namespace Util
