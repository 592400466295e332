// Line-oriented writers for the report and the side tables, and the folder that
// creates them. Lines end in LF. A writer on disk keeps its text in a buffer and
// writes it out in large blocks, on flush() and when it is closed or destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format/fixed_format.h"

namespace kavor {

// Writes the `size` bytes at `data` to the file, going on after a partial write; false
// on an error, with errno telling it.
bool writeAll(int fd, const char* data, std::size_t size);

// A file of the run that could not be written: the message names it and gives the
// system's reason ("no se puede escribir kavor.res: no queda espacio en el dispositivo").
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lines kept as their formats and values and put into text only when asked: a side
// table that a later stage replaces is then never rendered. The record is a run of
// 64-bit words: for every line its format, its number of values and which of them are
// reals (one bit each), then the values, each in the eight bytes of its integer or
// real. Lines given as bytes, and lines with a text value or more than 64 values, are
// kept as text: their word for the format is 0, then where the text starts and its
// length. The words are kept in chunks that a line never straddles: the record grows
// without copying, and a table written anew fills the chunks of its last writing again.
class RecordedLines {
 public:
  void add(const fmt::Format& format, const fmt::Value* values, std::size_t count);
  void addText(std::string_view bytes);
  void renderTo(fmt::TextBlock& out) const;
  // Empty again, keeping the memory for the next writing of the same table.
  void clear();

 private:
  static constexpr std::size_t kMaxValues = 64;  // one bit of a line's third word each
  static constexpr std::size_t kChunkWords = 256;  // 2 KB: small tables take a page, not more
  struct Chunk {
    std::unique_ptr<std::uint64_t[]> words;
    std::size_t size = 0;  // words in use
  };
  // Room for a line of n words (at most 3 + kMaxValues), to be filled and then counted
  // with commit(n).
  std::uint64_t* room(std::size_t n);
  void commit(std::size_t n) { chunks_[filling_].size += n; }
  std::vector<Chunk> chunks_;
  std::size_t filling_ = 0;            // the chunk lines go to (none yet: chunks_.size())
  std::uint64_t* lastText_ = nullptr;  // the last line if it is a text
  std::string text_;
};

class TextWriter {
 public:
  // In-memory writer (tests, and the base of the disk writer).
  TextWriter() = default;
  // Writer on an open file descriptor (negative: a file that could not be opened, whose
  // writes fail), which it owns and closes; `name` names the file in its failure. The
  // first write that fails while lines are added throws WriteError, and the text from
  // there on is dropped; a failure of flush() or close() is told by their result and
  // failure().
  explicit TextWriter(int fd, std::string name = {});
  // Writer that records its lines into `lines` (emptied first) instead of rendering
  // them. Its formats must outlive the record (the "..."_fmt formats live as long as
  // the program).
  explicit TextWriter(RecordedLines& lines);
  // Writer that renders its lines at the end of `text`, which must outlive it.
  explicit TextWriter(fmt::TextBlock& text);
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  virtual ~TextWriter();

  // Writes a format with its values (see fixed_format.h): every write starts a new line.
  void write(std::string_view format, std::initializer_list<fmt::Value> values = {});
  void write(std::string_view format, const std::vector<fmt::Value>& values);
  void write(const fmt::Format& format, std::initializer_list<fmt::Value> values = {}) {
    writeValues(format, values.begin(), values.size());
  }
  void write(const fmt::Format& format, const std::vector<fmt::Value>& values);
  void write(const fmt::Format& format, std::span<const fmt::Value> values) {
    writeValues(format, values.data(), values.size());
  }
  // Writes one line of raw bytes as it stands.
  void line(std::string_view bytes);
  // Writes a free-form line (a leading blank and the values separated by blanks).
  void freeForm(const std::vector<fmt::Value>& values);

  // The whole text of an in-memory writer (empty for a writer on disk).
  const std::string& text() const { return buffer_; }

  // Writes the buffer to the file; false when the file reported an error.
  bool flush();
  // Flushes and closes the file; false on an error. Lines written after closing are
  // dropped.
  bool close();
  // The block of a disk writer, once closed: its memory serves another render.
  fmt::TextBlock releaseBlock();
  // The first failure of a disk writer, in the form of WriteError's message; empty while
  // every write went through.
  const std::string& failure() const { return failure_; }

 protected:
  // Called by flush() and close() of an in-memory writer with its whole text: the
  // writers of the memory folder keep their file up to date through it. A derived
  // writer must call close() in its own destructor to be told of the last lines.
  virtual void publish(const std::string& /*text*/) {}

 private:
  // Most lines of the report: a layout given a value for each of its fields, into a
  // block, written by the layout's own code (see fixed_format.h) with nothing in between.
  void writeValues(const fmt::Format& format, const fmt::Value* values, std::size_t count) {
    if (const fmt::Format::FullPass pass = format.fullPassFor(count); pass != nullptr && target_ != nullptr) {
      pass(*target_, values);
      if (target_->size() >= flushAt_) sendBlocks();
      return;
    }
    put(format, values, count);
  }
  template <typename Format>
  void put(const Format& format, const fmt::Value* values, std::size_t count);
  // A disk writer's whole blocks sent to its file, the text past them kept.
  void sendBlocks();
  // Notes the first failure of the disk writer, with the errno of the call that failed.
  void noteFailure(int error);
  void append(std::string_view bytes);
  // The block that lines are rendered into while the writer is open (a disk writer's or
  // the one it was given), and the size at which a disk writer sends its block out.
  fmt::TextBlock* target_ = nullptr;
  std::size_t flushAt_ = static_cast<std::size_t>(-1);
  RecordedLines* record_ = nullptr;
  fmt::TextBlock* into_ = nullptr;
  int fd_ = -1;
  std::string name_;     // a disk writer's file, for its failure
  std::string failure_;
  std::string buffer_;   // the text of an in-memory writer
  fmt::TextBlock block_;  // a disk writer's text not yet sent to its file
  bool onDisk_ = false;
  bool closed_ = false;
  bool failed_ = false;
};

// Where the engine creates its output files. The disk folder matches names without
// regard to case; the memory folder keeps every file it creates for tests.
class OutputFolder {
 public:
  virtual ~OutputFolder() = default;
  // Creates (or replaces) the file and returns its writer.
  virtual std::unique_ptr<TextWriter> create(std::string_view name) = 0;
  // Creates (or replaces) the file with what `write` puts through the writer it is given,
  // from values it holds. A folder may call it only when the file goes out: a table that
  // every stage writes anew is then put together once, from the values of its last
  // writing. Here it is written at once.
  virtual void createLater(std::string_view name, std::function<void(TextWriter&)> write) {
    const std::unique_ptr<TextWriter> file = create(name);
    write(*file);
    file->close();
  }
};

class MemoryFolder : public OutputFolder {
 public:
  std::unique_ptr<TextWriter> create(std::string_view name) override;
  // Text of a file as last written: the writers created here report their text back
  // when they are flushed, closed or destroyed (the folder must outlive them). Empty
  // when the file was never created; create() empties a file that exists.
  std::string file(std::string_view name) const;
  bool has(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  friend class MemoryWriter;
  std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace kavor
