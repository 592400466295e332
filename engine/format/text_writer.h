// Line-oriented writers for the report and the side tables, and the folder that
// creates them. Lines end in LF. A writer on disk keeps its text in a buffer and
// writes it out in large blocks, on flush() and when it is closed or destroyed.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format/fixed_format.h"

namespace kavor {

// Writes the `size` bytes at `data` to the file, going on after a partial write; false
// on an error.
bool writeAll(int fd, const char* data, std::size_t size);

// Lines kept as their formats and values and put into text only when asked: a side
// table that a later stage replaces is then never rendered. Lines whose values hold
// texts, and lines given as bytes, are kept as text.
class RecordedLines {
 public:
  void add(const fmt::Format& format, const fmt::Value* values, std::size_t count);
  void addText(std::string_view bytes);
  void renderTo(fmt::TextBlock& out) const;
  // Empty again, keeping the memory for the next writing of the same table.
  void clear();

 private:
  struct Entry {
    const fmt::Format* format;  // null: the bytes text_[first, first + count)
    std::size_t first, count;
  };
  std::vector<Entry> entries_;
  std::vector<fmt::Value> values_;
  std::string text_;
};

class TextWriter {
 public:
  // In-memory writer (tests, and the base of the disk writer).
  TextWriter() = default;
  // Writer on an open file descriptor (negative: a file that could not be opened, whose
  // writes fail), which it owns and closes.
  explicit TextWriter(int fd);
  // Writer that records its lines into `lines` (emptied first) instead of rendering
  // them. Its formats must outlive the record (the "..."_fmt formats live as long as
  // the program).
  explicit TextWriter(RecordedLines& lines);
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  virtual ~TextWriter();

  // Writes a format with its values (see fixed_format.h): every write starts a new line.
  void write(std::string_view format, std::initializer_list<fmt::Value> values = {});
  void write(std::string_view format, const std::vector<fmt::Value>& values);
  void write(const fmt::Format& format, std::initializer_list<fmt::Value> values = {});
  void write(const fmt::Format& format, const std::vector<fmt::Value>& values);
  void write(const fmt::Format& format, std::span<const fmt::Value> values);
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

 protected:
  // Called by flush() and close() of an in-memory writer with its whole text: the
  // writers of the memory folder keep their file up to date through it. A derived
  // writer must call close() in its own destructor to be told of the last lines.
  virtual void publish(const std::string& /*text*/) {}

 private:
  template <typename Format>
  void put(const Format& format, const fmt::Value* values, std::size_t count);
  void append(std::string_view bytes);
  RecordedLines* record_ = nullptr;
  int fd_ = -1;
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
