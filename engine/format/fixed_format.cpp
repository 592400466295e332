// Fixed-width fields and the format notation of the report layouts.
//
// A format is cut into segments (format_parser.h): the report's layouts while the
// engine is compiled, a format made at run time once, kept in a small cache. The
// renderer walks the segments, a field at a time, at a cursor in the room of a block of
// text that it has made sure of once per pass through the format.
#include "engine/format/fixed_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace kavor::fmt {

namespace detail {

void formatError(std::string_view format, std::size_t position, const char* what) {
  throw std::invalid_argument("format \"" + std::string(format) + "\", column " + std::to_string(position + 1) + ": " +
                              what);
}

}  // namespace detail

namespace {

using detail::Item;
using detail::kSlack;
using detail::ParsedFormat;
using detail::Put;
using detail::Segment;

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

std::string rightAligned(const std::string& text, int w) {
  if (static_cast<int>(text.size()) >= w) return text;
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// printf of a non-negative magnitude in the given conversion ('f' or 'e'): the digits
// are rounded from the exact binary value, as the C library does it.
std::string printMagnitude(double magnitude, int precision, char conversion) {
  // Fixed point, fast path: when magnitude·10^precision is exact in double (always so
  // for a single-precision value and the few decimals of the report) and below 2^53,
  // rounding it to the nearest integer, an exact tie going to the even neighbour, gives
  // the digits printf would print, at a fraction of its cost.
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  if (conversion == 'f' && precision >= 0 && precision <= 12) {
    const double scale = kPowers[precision];
    const double scaled = magnitude * scale;
    if (scaled < 9007199254740992.0 && std::fma(magnitude, scale, -scaled) == 0.0) {
      const auto units = static_cast<unsigned long long>(std::nearbyint(scaled));
      const auto unitsPerOne = static_cast<unsigned long long>(scale);
      std::string text = std::to_string(units / unitsPerOne);
      if (precision > 0) {
        std::string decimals = std::to_string(units % unitsPerOne);
        text += '.';
        text.append(static_cast<std::size_t>(precision) - decimals.size(), '0');
        text += decimals;
      }
      return text;
    }
  }
  const char* spec = conversion == 'f' ? "%.*f" : "%.*e";
  char small[128];
  int n = std::snprintf(small, sizeof small, spec, precision, magnitude);
  if (n < 0) return {};
  if (n < static_cast<int>(sizeof small)) return std::string(small, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), spec, precision, magnitude);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// Infinities and NaN in a real field: the longest form that fits, else asterisks.
std::string nonFinite(double value, int w) {
  if (std::isnan(value)) return w >= 3 ? rightAligned("NaN", w) : stars(w);
  const bool negative = value < 0;
  const int sign = negative ? 1 : 0;
  if (w >= 8 + sign) return rightAligned(negative ? "-Infinity" : "Infinity", w);
  if (w >= 3 + sign) return rightAligned(negative ? "-Inf" : "Inf", w);
  return stars(w);
}

}  // namespace

std::string formatI(long long value, int w) {
  std::string text = std::to_string(value);
  if (w == 0) return text;  // I0: as many columns as the number needs
  if (static_cast<int>(text.size()) > w) return stars(w);
  return rightAligned(text, w);
}

std::string formatF(double value, int w, int d) {
  if (w < 1 || d < 0) return stars(w);
  if (!std::isfinite(value)) return nonFinite(value, w);
  const bool negative = std::signbit(value);
  std::string digits = printMagnitude(std::fabs(value), d, 'f');
  if (d == 0) digits += '.';  // a real with no decimals still ends with its point
  int length = static_cast<int>(digits.size()) + (negative ? 1 : 0);
  // The zero before the point of a magnitude below one is the first thing to go when
  // the field is narrow, but a field must keep at least one digit.
  if (length > w && d > 0 && digits.size() > 1 && digits[0] == '0' && digits[1] == '.') {
    digits.erase(0, 1);
    --length;
  }
  if (length > w) return stars(w);
  return rightAligned(negative ? "-" + digits : digits, w);
}

std::string formatE(double value, int w, int d) {
  if (w < 1 || d < 1) return stars(w);
  if (!std::isfinite(value)) return nonFinite(value, w);
  const bool negative = std::signbit(value);
  std::string mantissa;
  int exponent = 0;
  if (value == 0) {
    mantissa.assign(static_cast<std::size_t>(d), '0');
  } else {
    // printf gives d.ddd…e±xx with the rounding already carried into the exponent;
    // the field wants 0.dddd…, one decade higher.
    const std::string printed = printMagnitude(std::fabs(value), d - 1, 'e');
    const std::size_t e = printed.find('e');
    if (e == std::string::npos) return stars(w);
    mantissa = printed.substr(0, 1);
    if (d > 1) mantissa += printed.substr(2, e - 2);
    exponent = std::atoi(printed.c_str() + e + 1) + 1;
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude > 999) return stars(w);
  char exponentText[8];
  if (magnitude <= 99)
    std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
  else  // three exponent digits take the place of the letter
    std::snprintf(exponentText, sizeof exponentText, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
  std::string body = "0." + mantissa + exponentText;
  int length = static_cast<int>(body.size()) + (negative ? 1 : 0);
  if (length > w) {
    body.erase(0, 1);
    --length;
  }
  if (length > w) return stars(w);
  return rightAligned(negative ? "-" + body : body, w);
}

std::string formatA(std::string_view text, int w) {
  if (w < 0) return std::string(text);
  if (static_cast<int>(text.size()) >= w) return std::string(text.substr(0, static_cast<std::size_t>(w)));
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + std::string(text);
}

// ---------------------------------------------------------------------------------
// Formats made at run time

namespace {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

const ParsedFormat& parsedFormat(std::string_view format) {
  thread_local std::unordered_map<std::string, ParsedFormat, StringHash, std::equal_to<>> cache;
  if (auto it = cache.find(format); it != cache.end()) return it->second;
  ParsedFormat parsed = detail::parseFormat(format);
  if (cache.size() >= 4096) cache.clear();  // formats built at run time must not pile up
  return cache.emplace(std::string(format), std::move(parsed)).first->second;
}

}  // namespace

char* detail::putWideField(char* p, Put put, const Value& v, int w, int d) {
  switch (put) {
    case Put::WideInteger: return putBytes(p, formatI(v.integer(), w));
    case Put::Exponent: return putBytes(p, formatE(v.real(), w, d));
    default: return putBytes(p, formatF(v.real(), w, d));
  }
}

void detail::wrongKind(std::string_view format, const char* expected, std::size_t index) {
  throw std::invalid_argument("format \"" + std::string(format) + "\": value " + std::to_string(index + 1) +
                              " is not " + expected);
}

namespace {

using namespace detail;

// The lines of a format with its values, at the end of `block`. Before each pass
// through the format the block is given room for the most that pass can write
// (passBytes, and kSlack beyond it for the fixed-size copies), so that the fields are
// put down at a cursor with no test of room; only a text without width asks for more.
void renderInto(TextBlock& block, std::string_view format, const Segment* const segments, const std::size_t size,
                const char* const texts, const bool hasData, const std::size_t passBytes, const Value* values,
                const std::size_t count) {
  std::size_t next = 0;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  for (;;) {
    char* p = block.room(passBytes);
    char* base = block.data();
    // Where the line stood (from base) after the last field of the current repeat, while
    // nothing but blanks of that repeat followed it.
    std::size_t afterField = kNone;
    std::uint32_t fieldRepeat = 0;  // skipTo of the repeat that field belongs to
    for (std::size_t at = 0; at < size; ++at) {
      const Segment segment = segments[at];
      p = putLiteral(p, texts + segment.text, segment.length);
      if (!segment.onlyRepeatBlanks) afterField = kNone;
      if (segment.put == Put::None) continue;  // no field
      if (next == count) {
        // A row of a repeat with fewer values than fields ends after its last value
        // (the blanks that follow it inside the repeat are taken back) and the format
        // goes on after the repeat (its line end still counts); elsewhere output ends
        // at the first field left without a value.
        if (segment.skipTo != 0) {
          if (afterField != kNone && fieldRepeat == segment.skipTo) p = base + afterField;
          afterField = kNone;
          at = segment.skipTo - 1;
          continue;
        }
        *p++ = '\n';
        block.setSize(static_cast<std::size_t>(p - base));
        return;
      }
      const Value& v = values[next];
      const int w = segment.w;
      switch (segment.put) {
        case Put::Integer: p = putField<Put::Integer>(p, v, w, segment.d, format, next); break;
        case Put::Fixed0: p = putField<Put::Fixed0>(p, v, w, segment.d, format, next); break;
        case Put::Fixed1: p = putField<Put::Fixed1>(p, v, w, segment.d, format, next); break;
        case Put::Fixed2: p = putField<Put::Fixed2>(p, v, w, segment.d, format, next); break;
        case Put::Fixed3: p = putField<Put::Fixed3>(p, v, w, segment.d, format, next); break;
        case Put::Fixed4: p = putField<Put::Fixed4>(p, v, w, segment.d, format, next); break;
        case Put::Fixed5: p = putField<Put::Fixed5>(p, v, w, segment.d, format, next); break;
        case Put::Fixed6: p = putField<Put::Fixed6>(p, v, w, segment.d, format, next); break;
        case Put::Fixed7: p = putField<Put::Fixed7>(p, v, w, segment.d, format, next); break;
        case Put::Fixed8: p = putField<Put::Fixed8>(p, v, w, segment.d, format, next); break;
        case Put::Fixed9: p = putField<Put::Fixed9>(p, v, w, segment.d, format, next); break;
        case Put::WideInteger: p = putField<Put::WideInteger>(p, v, w, segment.d, format, next); break;
        case Put::WideFixed: p = putField<Put::WideFixed>(p, v, w, segment.d, format, next); break;
        case Put::Exponent: p = putField<Put::Exponent>(p, v, w, segment.d, format, next); break;
        case Put::Text: p = putField<Put::Text>(p, v, w, segment.d, format, next); break;
        case Put::WholeText: {
          expectKind(v, Value::Kind::Text, format, next);
          // The room of the pass counted this field as empty: room for the text and the
          // rest of the pass.
          const std::string_view text = v.text();
          block.setSize(static_cast<std::size_t>(p - base));
          p = block.room(text.size() + passBytes);
          base = block.data();
          p = putBytes(p, text);
          break;
        }
        case Put::None: break;
      }
      ++next;
      fieldRepeat = segment.skipTo;
      afterField = segment.skipTo != 0 ? static_cast<std::size_t>(p - base) : kNone;
    }
    *p++ = '\n';
    block.setSize(static_cast<std::size_t>(p - base));
    if (next == count) return;
    // Values left at the end of the format: start it again on a new line.
    if (!hasData)
      throw std::invalid_argument("format \"" + std::string(format) + "\" has no field for the values given");
  }
}

// The block a render into a text string goes through, this thread's, emptied: its memory
// is kept for the next one.
TextBlock& scratchBlock() {
  thread_local TextBlock block;
  block.clear();
  return block;
}

}  // namespace

void renderLines(std::string& out, const Format& format, const Value* values, std::size_t count) {
  TextBlock& block = scratchBlock();
  renderLines(block, format, values, count);
  out.append(block.data(), block.size());
}

void renderLines(TextBlock& out, const Format& format, const Value* values, std::size_t count) {
  if (count == format.fields_ && format.fullPass_ != nullptr) {
    format.fullPass_(out, values);
    return;
  }
  renderInto(out, format.text_, format.segments_, format.count_, format.texts_, format.hasData_, format.passBytes_,
             values, count);
}

void TextBlock::grow(std::size_t need) {
  const std::size_t capacity = std::max(need, 2 * capacity_);
  auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
  data_ = std::move(bigger);
  capacity_ = capacity;
}

void TextBlock::append(std::string_view bytes) {
  std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
  commit(bytes.size());
}

void renderLines(std::string& out, std::string_view format, const Value* values, std::size_t count) {
  const ParsedFormat& parsed = parsedFormat(format);
  TextBlock& block = scratchBlock();
  renderInto(block, format, parsed.segments.data(), parsed.segments.size(), parsed.texts.data(), parsed.hasData,
             parsed.passBytes, values, count);
  out.append(block.data(), block.size());
}

std::vector<std::string> render(std::string_view format, const std::vector<Value>& values) {
  std::string text;
  renderLines(text, format, values.data(), values.size());
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

std::string freeFormLine(const std::vector<Value>& values) {
  std::string line;
  for (const Value& v : values) {
    line += ' ';
    switch (v.kind()) {
      case Value::Kind::Integer: line += std::to_string(v.integer()); break;
      case Value::Kind::Real: line += shortestFloat(static_cast<float>(v.real())); break;
      case Value::Kind::Text: line += v.text(); break;
    }
  }
  if (line.empty()) line = " ";
  return line;
}

std::string toWindows1252(std::string_view utf8) {
  detail::Bytes out;
  detail::appendWindows1252(out, utf8);
  return std::string(out.begin(), out.end());
}

}  // namespace kavor::fmt
