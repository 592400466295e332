// Fixed-width text formats of the report and the side tables.
//
// A format is written in the notation of the report layouts: "text" items, In, Fw.d,
// Ew.d, An, nX, "/" (end of line) and repeat groups k(...), separated by blanks or
// commas. Values are consumed left to right by the data items; output stops at the
// first data item left without a value, so "M POS " 11(F8.2) with three values prints
// three fields. A value that does not fit its field prints as asterisks.
//
// Literal text in a format is UTF-8 in the source and leaves as Windows-1252 bytes;
// text values (An) are passed through unchanged, as they come from the input file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/format/format_parser.h"
#include "engine/format/shortest_float.h"  // IWYU pragma: export

namespace kavor::fmt {

// One value handed to a format: an integer, a real or a text. A text is held as a
// view: the characters must outlive the write (a literal, a stored string, or a
// temporary inside the braces of the write's own call).
class Value {
 public:
  enum class Kind : unsigned char { Integer, Real, Text };
  Value() : i_(0), kind_(Kind::Integer) {}  // the integer 0 (an empty slot of a row)
  Value(int v) : i_(v), kind_(Kind::Integer) {}
  Value(long v) : i_(v), kind_(Kind::Integer) {}
  Value(long long v) : i_(v), kind_(Kind::Integer) {}
  Value(float v) : r_(v), kind_(Kind::Real) {}
  Value(double v) : r_(v), kind_(Kind::Real) {}
  Value(const char* v) : Value(std::string_view(v)) {}
  Value(const std::string& v) : Value(std::string_view(v)) {}
  Value(std::string_view v) : p_(v.data()), size_(static_cast<unsigned>(v.size())), kind_(Kind::Text) {}

  Kind kind() const { return kind_; }
  long long integer() const { return kind_ == Kind::Integer ? i_ : 0; }
  double real() const { return kind_ == Kind::Real ? r_ : 0.0; }
  std::string_view text() const { return kind_ == Kind::Text ? std::string_view(p_, size_) : std::string_view(); }

  // The eight bytes of an integer or a real, and the value made again from them and its
  // kind: the side tables keep their values so until they are written.
  std::uint64_t bits() const {
    std::uint64_t b;
    std::memcpy(&b, &i_, sizeof b);
    return b;
  }
  static Value fromBits(std::uint64_t b, bool real) {
    Value v;
    std::memcpy(&v.i_, &b, sizeof b);
    v.kind_ = real ? Kind::Real : Kind::Integer;
    return v;
  }

 private:
  // Sixteen bytes: the side tables keep their values until they are written.
  union {
    long long i_;
    double r_;
    const char* p_;
  };
  unsigned size_ = 0;  // characters of a text (a text value is one field of a line)
  Kind kind_;
};

// Single fields. formatF and formatE round the exact binary value as C's printf does.
std::string formatI(long long value, int w);
std::string formatF(double value, int w, int d);
std::string formatE(double value, int w, int d);
std::string formatA(std::string_view text, int w);

// A format parsed once, when it is made: its segments and their texts (see
// format_parser.h). The layouts of the report are written as "..."_fmt (at the end of
// this header), parsed when the engine is compiled, so that a write neither parses nor
// looks its format up, and a malformed layout does not compile.
// A block of text that a render writes into directly, growing it when a render needs
// more room: the disk writer's buffer, sent to its file a block at a time. Its memory is
// taken from the system as it is first written.
class TextBlock {
 public:
  TextBlock() = default;
  // A block moved from is empty, with no memory.
  TextBlock(TextBlock&& other) noexcept
      : data_(std::move(other.data_)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  TextBlock& operator=(TextBlock&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }
  std::size_t size() const { return size_; }
  const char* data() const { return data_.get(); }
  char* data() { return data_.get(); }
  void clear() { size_ = 0; }
  void reserve(std::size_t capacity) {
    if (capacity > capacity_) grow(capacity);
  }
  void append(std::string_view bytes);
  // Room for n bytes at the end and detail::kSlack more past them (fields are put down
  // with fixed-size copies); commit() then takes the n bytes written.
  char* room(std::size_t n) {
    if (size_ + n + detail::kSlack > capacity_) grow(size_ + n + detail::kSlack);
    return data_.get() + size_;
  }
  void commit(std::size_t n) { size_ += n; }
  // Ends the text at `size`: bytes written within the room of the last room() are taken,
  // bytes past `size` taken back.
  void setSize(std::size_t size) { size_ = size; }
  // Takes the first n bytes (at most size()) away, moving the rest to the front.
  void dropFront(std::size_t n) {
    size_ -= n;
    if (size_ > 0) std::memmove(data_.get(), data_.get() + n, size_);
  }

 private:
  void grow(std::size_t need);
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

class Format {
 public:
  // Writes one pass of the format given a value for each of its fields.
  using FullPass = void (*)(TextBlock& out, const Value* values);
  constexpr Format(std::string_view text, const detail::Segment* segments, std::size_t count, const char* texts,
                   bool hasData, std::size_t passBytes, std::size_t fields = 0, FullPass fullPass = nullptr)
      : text_(text),
        segments_(segments),
        count_(count),
        texts_(texts),
        hasData_(hasData),
        passBytes_(passBytes),
        fields_(fields),
        fullPass_(fullPass) {}
  Format(const Format&) = delete;
  Format& operator=(const Format&) = delete;
  std::string_view text() const { return text_; }
  // The full pass for `count` values: null unless count is the number of fields.
  FullPass fullPassFor(std::size_t count) const { return count == fields_ ? fullPass_ : nullptr; }

 private:
  friend void renderLines(std::string& out, const Format& format, const Value* values, std::size_t count);
  friend void renderLines(TextBlock& out, const Format& format, const Value* values, std::size_t count);
  std::string_view text_;
  const detail::Segment* segments_;
  std::size_t count_;
  const char* texts_;
  bool hasData_;
  std::size_t passBytes_;
  std::size_t fields_;
  FullPass fullPass_;  // null: every line goes through the general renderer
};

// Renders a whole format into its lines (without line ends, Windows-1252 bytes).
// Throws std::invalid_argument for a malformed format or a value of the wrong kind
// for its item (a programming error, never an input error).
std::vector<std::string> render(std::string_view format, const std::vector<Value>& values);

// The same lines appended to `out`, each ended by LF (what the writers use). A format
// given as text is parsed once and then found again by its text.
void renderLines(std::string& out, const Format& format, const Value* values, std::size_t count);
void renderLines(std::string& out, std::string_view format, const Value* values, std::size_t count);
// The same lines written straight into a block of text.
void renderLines(TextBlock& out, const Format& format, const Value* values, std::size_t count);


// A free-form output line: a leading blank, then the values separated by blanks;
// reals in their shortest form, integers as such, texts unchanged.
std::string freeFormLine(const std::vector<Value>& values);

// UTF-8 to Windows-1252 for the literal texts of the formats (characters outside the
// code page become '?').
std::string toWindows1252(std::string_view utf8);

}  // namespace kavor::fmt

namespace kavor::fmt::detail {
// The code of a layout's full pass (fixed_format_inl.h).
template <typename Compiled>
struct FullPass;
}  // namespace kavor::fmt::detail

namespace kavor {

// "..."_fmt: the format of a literal, parsed while compiling.
template <fmt::FormatText Text>
const fmt::Format& operator""_fmt() {
  using Compiled = fmt::detail::CompiledFormat<Text>;
  static constexpr fmt::Format format(
      Text.view(), Compiled::segments.data(), Compiled::segments.size(), Compiled::texts.data(),
      Compiled::sizes.hasData, Compiled::sizes.passBytes, Compiled::sizes.fields,
      &fmt::detail::FullPass<Compiled>::render);
  return format;
}

}  // namespace kavor

#include "engine/format/fixed_format_inl.h"  // IWYU pragma: export
