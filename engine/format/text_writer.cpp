// Line writers for the report and the side tables, on disk or in memory.
#include "engine/format/text_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include "engine/format/system_reason.h"

namespace kavor {
namespace {

// A report runs to a few megabytes at most; the disk writer sends its text in blocks
// of this size even when nobody asks for a flush. Every write that lengthens the file
// costs the file system a fair amount, whatever its size, and every page of the buffer
// costs a fault when first used: blocks of 64 KB balance the two (a report of 1 MB goes
// out in sixteen writes, one of 128 KB in two). Measured on a fresh block, against
// 64 KB: 1 MB took a fifth longer in blocks of 256 KB, as long in blocks of 128 KB and a
// fifteenth longer in blocks of 32 KB; 128 KB took a thirteenth longer in one block.
// The blocks go out whole, the text past the last one kept for the next: the file then
// grows at offsets that are multiples of the block, which lets the page cache take it
// in large pieces (a 1 MB file written in pieces of a block and a line took about a
// sixth longer than in whole blocks).
constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // nothing written and no error: the device takes no more
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::uint64_t* RecordedLines::room(std::size_t n) {
  if (filling_ == chunks_.size() || chunks_[filling_].size + n > kChunkWords) {
    if (filling_ < chunks_.size()) ++filling_;  // this one is full: on to the next
    if (filling_ == chunks_.size()) chunks_.push_back({std::make_unique_for_overwrite<std::uint64_t[]>(kChunkWords)});
  }
  Chunk& chunk = chunks_[filling_];
  return chunk.words.get() + chunk.size;
}

void RecordedLines::add(const fmt::Format& format, const fmt::Value* values, std::size_t count) {
  if (count <= kMaxValues) {
    std::uint64_t* line = room(3 + count);
    std::uint64_t reals = 0;
    bool text = false;
    for (std::size_t k = 0; k < count; ++k) {
      line[3 + k] = values[k].bits();
      reals |= static_cast<std::uint64_t>(values[k].kind() == fmt::Value::Kind::Real) << k;
      text |= values[k].kind() == fmt::Value::Kind::Text;
    }
    if (!text) {  // a text's characters may not last
      line[0] = reinterpret_cast<std::uintptr_t>(&format);
      line[1] = count;
      line[2] = reals;
      commit(3 + count);
      lastText_ = nullptr;
      return;
    }
  }
  std::string line;
  fmt::renderLines(line, format, values, count);
  addText(line);
}

void RecordedLines::addText(std::string_view bytes) {
  if (lastText_ != nullptr) {
    lastText_[2] += bytes.size();  // one run of text with the text before
  } else {
    std::uint64_t* line = room(3);
    line[0] = 0;
    line[1] = text_.size();
    line[2] = bytes.size();
    commit(3);
    lastText_ = line;
  }
  text_.append(bytes);
}

void RecordedLines::clear() {
  for (Chunk& chunk : chunks_) chunk.size = 0;
  filling_ = 0;
  lastText_ = nullptr;
  text_.clear();
}

void RecordedLines::renderTo(fmt::TextBlock& out) const {
  fmt::Value values[kMaxValues];
  for (const Chunk& chunk : chunks_) {
    for (std::size_t at = 0; at < chunk.size;) {
      const std::uint64_t* line = chunk.words.get() + at;
      if (line[0] == 0) {
        out.append(std::string_view(text_).substr(line[1], line[2]));
        at += 3;
        continue;
      }
      const auto& format = *reinterpret_cast<const fmt::Format*>(static_cast<std::uintptr_t>(line[0]));
      const std::size_t count = line[1];
      for (std::size_t k = 0; k < count; ++k) values[k] = fmt::Value::fromBits(line[3 + k], (line[2] >> k) & 1u);
      fmt::renderLines(out, format, values, count);
      at += 3 + count;
    }
  }
}

TextWriter::TextWriter(int fd, std::string name)
    : target_(&block_), flushAt_(kBlockSize), fd_(fd), name_(std::move(name)), onDisk_(true), failed_(fd < 0) {
  block_.reserve(kBlockSize + kBlockSize / 4);  // a block and the lines that pass it
}

TextWriter::TextWriter(RecordedLines& lines) : record_(&lines) { lines.clear(); }

TextWriter::TextWriter(fmt::TextBlock& text) : target_(&text), into_(&text) {}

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
  if (onDisk_ || into_ != nullptr) {
    fmt::TextBlock& block = into_ != nullptr ? *into_ : block_;
    if constexpr (std::is_same_v<Format, fmt::Format>) {
      fmt::renderLines(block, format, values, count);
    } else {  // a format made at run time: rendered as text, then put in the block
      std::string lines;
      fmt::renderLines(lines, format, values, count);
      block.append(lines);
    }
    if (onDisk_ && block_.size() >= kBlockSize) sendBlocks();
    return;
  }
  fmt::renderLines(buffer_, format, values, count);
}

// The other lines of writeValues (text_writer.h).
template void TextWriter::put<fmt::Format>(const fmt::Format&, const fmt::Value*, std::size_t);

void TextWriter::write(std::string_view format, std::initializer_list<fmt::Value> values) {
  put(format, values.begin(), values.size());
}

void TextWriter::write(std::string_view format, const std::vector<fmt::Value>& values) {
  put(format, values.data(), values.size());
}

void TextWriter::write(const fmt::Format& format, const std::vector<fmt::Value>& values) {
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
  if (into_ != nullptr) {
    into_->append(bytes);
    return;
  }
  if (onDisk_) {
    block_.append(bytes);
    if (block_.size() >= kBlockSize) sendBlocks();
    return;
  }
  buffer_.append(bytes);
}

bool TextWriter::flush() {
  if (!onDisk_) {
    if (!closed_) publish(buffer_);
    return true;
  }
  if (fd_ >= 0 && !failed_ && block_.size() > 0 && !writeAll(fd_, block_.data(), block_.size())) noteFailure(errno);
  // Text that could not be written is dropped: the error is reported, not retried.
  block_.clear();
  return !failed_;
}

void TextWriter::noteFailure(int error) {
  if (failure_.empty()) failure_ = "no se puede escribir " + name_ + ": " + systemReason(error);
  failed_ = true;
}

void TextWriter::sendBlocks() {
  if (failed_) {  // the file failed already: what follows is dropped as it comes
    block_.clear();
    return;
  }
  const std::size_t whole = block_.size() / kBlockSize * kBlockSize;
  if (fd_ >= 0 && !writeAll(fd_, block_.data(), whole)) {
    noteFailure(errno);
    block_.clear();
    throw WriteError(failure_);
  }
  block_.dropFront(whole);
}

bool TextWriter::close() {
  if (closed_) return !failed_;
  target_ = nullptr;
  if (record_ != nullptr || into_ != nullptr) {
    closed_ = true;
    return true;
  }
  const bool ok = flush();
  closed_ = true;
  if (fd_ >= 0) {
    if (::close(fd_) != 0) noteFailure(errno);
    fd_ = -1;
  }
  return ok && !failed_;
}

fmt::TextBlock TextWriter::releaseBlock() {
  close();
  fmt::TextBlock block = std::move(block_);
  block.clear();
  return block;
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
