// Line writers for the report and the side tables, on disk or in memory.
#include "engine/format/text_writer.h"

#include <unistd.h>

#include <cerrno>
#include <type_traits>

namespace kavor {
namespace {

// A report runs to a few megabytes at most; the disk writer sends its text in blocks
// of this size even when nobody asks for a flush. Every write that lengthens the file
// costs the file system a fair amount, whatever its size, and every page of the buffer
// costs a fault when first used: blocks of 256 KB balance the two (a large report goes
// out in four writes, a short one in one).
constexpr std::size_t kBlockSize = 1 << 18;

}  // namespace

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void RecordedLines::add(const fmt::Format& format, const fmt::Value* values, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    if (values[k].kind() == fmt::Value::Kind::Text) {  // its characters may not last
      std::string line;
      fmt::renderLines(line, format, values, count);
      addText(line);
      return;
    }
  }
  entries_.push_back({&format, values_.size(), count});
  values_.insert(values_.end(), values, values + count);
}

void RecordedLines::addText(std::string_view bytes) {
  if (!entries_.empty() && entries_.back().format == nullptr) {
    entries_.back().count += bytes.size();  // one run of text with the text before
  } else {
    entries_.push_back({nullptr, text_.size(), bytes.size()});
  }
  text_.append(bytes);
}

void RecordedLines::clear() {
  entries_.clear();
  values_.clear();
  text_.clear();
}

void RecordedLines::renderTo(fmt::TextBlock& out) const {
  for (const Entry& e : entries_) {
    if (e.format == nullptr) {
      out.append(std::string_view(text_).substr(e.first, e.count));
    } else {
      fmt::renderLines(out, *e.format, values_.data() + e.first, e.count);
    }
  }
}

TextWriter::TextWriter(int fd) : fd_(fd), onDisk_(true), failed_(fd < 0) {
  block_.reserve(kBlockSize + kBlockSize / 4);  // a block and the lines that pass it
}

TextWriter::TextWriter(RecordedLines& lines) : record_(&lines) { lines.clear(); }

TextWriter::~TextWriter() { close(); }

template <typename Format>
void TextWriter::put(const Format& format, const fmt::Value* values, std::size_t count) {
  if (closed_) return;
  if (record_ != nullptr) {
    if constexpr (std::is_same_v<Format, fmt::Format>) {
      record_->add(format, values, count);
    } else {  // a format made at run time may not last: its lines are kept as text
      std::string lines;
      fmt::renderLines(lines, format, values, count);
      record_->addText(lines);
    }
    return;
  }
  if (onDisk_) {
    if constexpr (std::is_same_v<Format, fmt::Format>) {
      fmt::renderLines(block_, format, values, count);
    } else {  // a format made at run time: rendered as text, then put in the block
      std::string lines;
      fmt::renderLines(lines, format, values, count);
      block_.append(lines);
    }
    if (block_.size() >= kBlockSize) flush();
    return;
  }
  fmt::renderLines(buffer_, format, values, count);
}

void TextWriter::write(std::string_view format, std::initializer_list<fmt::Value> values) {
  put(format, values.begin(), values.size());
}

void TextWriter::write(std::string_view format, const std::vector<fmt::Value>& values) {
  put(format, values.data(), values.size());
}

void TextWriter::write(const fmt::Format& format, std::initializer_list<fmt::Value> values) {
  put(format, values.begin(), values.size());
}

void TextWriter::write(const fmt::Format& format, const std::vector<fmt::Value>& values) {
  put(format, values.data(), values.size());
}

void TextWriter::write(const fmt::Format& format, std::span<const fmt::Value> values) {
  put(format, values.data(), values.size());
}

void TextWriter::line(std::string_view bytes) {
  append(bytes);
  append("\n");
}

void TextWriter::freeForm(const std::vector<fmt::Value>& values) { line(fmt::freeFormLine(values)); }

void TextWriter::append(std::string_view bytes) {
  if (closed_) return;
  if (record_ != nullptr) {
    record_->addText(bytes);
    return;
  }
  if (onDisk_) {
    block_.append(bytes);
    if (block_.size() >= kBlockSize) flush();
    return;
  }
  buffer_.append(bytes);
}

bool TextWriter::flush() {
  if (!onDisk_) {
    if (!closed_) publish(buffer_);
    return true;
  }
  if (fd_ >= 0 && block_.size() > 0 && !writeAll(fd_, block_.data(), block_.size())) failed_ = true;
  // Text that could not be written is dropped: the error is reported, not retried.
  block_.clear();
  return !failed_;
}

bool TextWriter::close() {
  if (closed_) return !failed_;
  if (record_ != nullptr) {
    closed_ = true;
    return true;
  }
  const bool ok = flush();
  closed_ = true;
  if (fd_ >= 0) {
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
  }
  return ok && !failed_;
}

// A writer of the memory folder: its text becomes the folder's file of that name.
class MemoryWriter : public TextWriter {
 public:
  MemoryWriter(MemoryFolder& folder, std::string name) : folder_(folder), name_(std::move(name)) {}
  ~MemoryWriter() override { close(); }

 protected:
  void publish(const std::string& text) override { folder_.files_[name_] = text; }

 private:
  MemoryFolder& folder_;
  std::string name_;
};

std::unique_ptr<TextWriter> MemoryFolder::create(std::string_view name) {
  files_[std::string(name)].clear();  // created anew, as a file opened for writing
  return std::make_unique<MemoryWriter>(*this, std::string(name));
}

std::string MemoryFolder::file(std::string_view name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? std::string() : it->second;
}

bool MemoryFolder::has(std::string_view name) const { return files_.find(name) != files_.end(); }

std::vector<std::string> MemoryFolder::names() const {
  std::vector<std::string> result;
  for (const auto& entry : files_) result.push_back(entry.first);
  return result;
}

}  // namespace kavor
