// Fixed-width fields and the format notation of the report layouts.
//
// A format is cut into segments (format_parser.h): the report's layouts while the
// engine is compiled, a format made at run time once, kept in a small cache. The
// renderer walks the segments, a field at a time, into a buffer on the stack.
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

[[noreturn]] void wrongKind(std::string_view format, const char* expected, std::size_t index) {
  throw std::invalid_argument("format \"" + std::string(format) + "\": value " + std::to_string(index + 1) +
                              " is not " + expected);
}

}  // namespace

namespace {

// Two decimal digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr unsigned long long kTenTo[] = {1ull,
                                         10ull,
                                         100ull,
                                         1000ull,
                                         10000ull,
                                         100000ull,
                                         1000000ull,
                                         10000000ull,
                                         100000000ull,
                                         1000000000ull,
                                         10000000000ull,
                                         100000000000ull,
                                         1000000000000ull,
                                         10000000000000ull,
                                         100000000000000ull,
                                         1000000000000000ull,
                                         10000000000000000ull,
                                         100000000000000000ull,
                                         1000000000000000000ull,
                                         10000000000000000000ull};

// The smallest number with more than k decimal digits, for k from -kDigitsBelow up to
// kSlack: none has fewer than one (0 for k <= 0), a 64-bit number has at most 20 (the
// largest value for k >= 20; the values written here stay below 2^63).
constexpr int kDigitsBelow = 12;
constexpr auto kDigitLimits = [] {
  std::array<unsigned long long, kDigitsBelow + kSlack + 1> limits{};
  for (std::size_t at = 0; at < limits.size(); ++at) {
    const int k = static_cast<int>(at) - kDigitsBelow;
    limits[at] = k <= 0 ? 0 : k >= 20 ? ~0ull : kTenTo[k];
  }
  return limits;
}();

// Whether n has at most `digits` decimal digits (0 has one); digits runs from
// -kDigitsBelow to kSlack.
[[gnu::always_inline]] inline bool fitsIn(unsigned long long n, int digits) {
  return n < kDigitLimits[static_cast<std::size_t>(digits + kDigitsBelow)];
}

// Writes the decimal digits of n (one for 0) ending just before `end`; returns where
// they start. The caller has made sure that they fit in front of `end`.
[[gnu::always_inline]] inline char* digitsOf(char* end, unsigned long long n) {
  while (n >= 4294967296ull) {  // rare: 64-bit divisions only above 2^32
    const auto pair = static_cast<unsigned>(n % 100) * 2;
    n /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  auto small = static_cast<unsigned>(n);
  while (small >= 100) {
    const unsigned pair = (small % 100) * 2;
    small /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (small >= 10) {
    *--end = kDigitPairs[small * 2 + 1];
    *--end = kDigitPairs[small * 2];
  } else {
    *--end = static_cast<char>('0' + small);
  }
  return end;
}

// The D decimals of a fixed field (n < 10^D, leading zeros included), ending just
// before `end`: a constant number of digits, written without a loop.
template <int D>
[[gnu::always_inline]] inline char* decimalsBefore(char* end, unsigned n) {
  for (int k = 0; k + 2 <= D; k += 2) {
    const unsigned pair = (n % 100) * 2;
    n /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if constexpr (D % 2 == 1) *--end = static_cast<char>('0' + n);
  return end;
}

constexpr char kBlankRun[2 * kSlack + 1] =
    "                                                                "
    "                                                                ";
constexpr char kStarRun[kSlack + 1] = "****************************************************************";

// The text of a render: lines are put together in a buffer on the stack and go to
// `out` in large pieces. Positions count the bytes of this render, wherever they are.
class Output {
 public:
  explicit Output(std::string& out) : out_(out), start_(out.size()) {}
  ~Output() { spill(); }

  std::size_t position() const { return out_.size() - start_ + used_; }
  // Takes back what was written after `position` (never more than the last line).
  void cutTo(std::size_t position) {
    const std::size_t spilled = out_.size() - start_;
    if (position >= spilled) {
      used_ = position - spilled;
    } else {
      out_.resize(start_ + position);
      used_ = 0;
    }
  }
  // Room for n bytes at the end, to be written and then committed; kSlack bytes past
  // them may be written too (a field is put down with fixed-size copies), as they lie
  // beyond what is committed.
  char* room(std::size_t n) {
    if (used_ + n > kSize) spill();
    return buffer_ + used_;
  }
  void commit(std::size_t n) { used_ += n; }
  void put(char c) {
    if (used_ == kSize) spill();
    buffer_[used_++] = c;
  }
  // A literal of the parsed format: `length` bytes followed by kSlack readable blanks.
  void putLiteral(const char* text, std::size_t length) {
    if (length <= 16) {
      std::memcpy(room(length), text, 16);
      used_ += length;
      return;
    }
    if (length <= kSlack) {
      std::memcpy(room(length), text, kSlack);
      used_ += length;
      return;
    }
    put(std::string_view(text, length));
  }
  void put(std::string_view text) {
    if (text.size() > kSize / 2) {
      spill();
      out_.append(text);
      return;
    }
    std::memcpy(room(text.size()), text.data(), text.size());
    used_ += text.size();
  }
  void blanks(std::size_t n) {
    if (n <= kSlack) {
      std::memcpy(room(n), kBlankRun, kSlack);
      used_ += n;
      return;
    }
    if (n > kSize / 2) {
      spill();
      out_.append(n, ' ');
      return;
    }
    std::memset(room(n), ' ', n);
    used_ += n;
  }

 private:
  void spill() {
    out_.append(buffer_, used_);
    used_ = 0;
  }
  static constexpr std::size_t kSize = 4096;
  std::string& out_;
  std::size_t start_;
  std::size_t used_ = 0;
  char buffer_[kSize + kSlack];
};

// The text of a render written straight into a block of text (the disk writer's), which
// grows when a render needs more room. Positions count the bytes of this render.
class BlockOutput {
 public:
  explicit BlockOutput(TextBlock& out) : out_(out), start_(out.size()) {}

  std::size_t position() const { return out_.size() - start_; }
  void cutTo(std::size_t position) { out_.shrinkTo(start_ + position); }
  char* room(std::size_t n) { return out_.room(n); }
  void commit(std::size_t n) { out_.commit(n); }
  void put(char c) {
    *room(1) = c;
    commit(1);
  }
  void putLiteral(const char* text, std::size_t length) {
    if (length <= 16) {
      std::memcpy(room(length), text, 16);
    } else if (length <= kSlack) {
      std::memcpy(room(length), text, kSlack);
    } else {
      std::memcpy(room(length), text, length);
    }
    commit(length);
  }
  void put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    commit(text.size());
  }
  void blanks(std::size_t n) {
    if (n <= kSlack) {
      std::memcpy(room(n), kBlankRun, kSlack);
    } else {
      std::memset(room(n), ' ', n);
    }
    commit(n);
  }

 private:
  TextBlock& out_;
  std::size_t start_;
};

// A field of width w (1..kSlack), right-aligned: `length` characters of text follow
// w - length blanks. The field is put down in the output as kSlack blanks (one block
// copy), and the caller writes its text backwards from the returned end of the field.
template <typename Out>
[[gnu::always_inline]] inline char* blankField(Out& out, int w) {
  char* field = out.room(static_cast<std::size_t>(w));
  if (w <= 16) {
    std::memcpy(field, kBlankRun, 16);
  } else {
    std::memcpy(field, kBlankRun, kSlack);
  }
  out.commit(static_cast<std::size_t>(w));
  return field + w;
}

template <typename Out>
void putStars(Out& out, int w) {
  std::memcpy(out.room(static_cast<std::size_t>(w)), kStarRun, kSlack);
  out.commit(static_cast<std::size_t>(w));
}

// Fw.d with d = D decimals, without building strings, for the values whose scaled
// magnitude is exact (see printMagnitude); false when the slow path must run. The
// number of decimals is a constant of each instance, so that the scaling and the
// split into whole units and decimals are multiplications.
template <int D, typename Out>
[[gnu::always_inline]] inline bool putFixed(Out& out, double value, int w) {
  if (w < 1 || w > static_cast<int>(kSlack) || !std::isfinite(value)) return false;
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  constexpr auto ten = kTenTo[D];
  const double scaled = magnitude * static_cast<double>(ten);
  // A single-precision value (24 significant bits) times 10^d for d <= 9 (5^9 takes
  // 21 bits) is exact in double; other values take printf's path.
  if (!(scaled < 9007199254740992.0) ||
      static_cast<double>(static_cast<float>(magnitude)) != magnitude) {
    return false;
  }
  // Nearest integer, an exact half going to the even one; scaled - whole is exact here.
  unsigned long long units = static_cast<unsigned long long>(scaled);
  const double fraction = scaled - static_cast<double>(units);
  if (fraction > 0.5 || (fraction == 0.5 && (units & 1u) != 0)) ++units;
  const unsigned long long whole = units / ten;
  const unsigned long long decimals = units % ten;
  // The integer digits, the point, the decimals, the sign: the integer digits have the
  // columns the rest leaves them. The zero before the point of a magnitude below one goes
  // first when the field is narrow, as long as a digit stays.
  const int wholeRoom = w - 1 - D - (negative ? 1 : 0);
  const bool dropZero = wholeRoom == 0 && D > 0 && whole == 0;
  if (!dropZero && !fitsIn(whole, wholeRoom)) {
    putStars(out, w);
    return true;
  }
  char* p = blankField(out, w);
  if constexpr (D > 0) p = decimalsBefore<D>(p, static_cast<unsigned>(decimals));
  *--p = '.';
  if (!dropZero) p = digitsOf(p, whole);
  if (negative) *--p = '-';
  return true;
}

template <typename Out>
[[gnu::always_inline]] inline bool putFixedFast(Out& out, double value, int w, int d) {
  switch (d) {
    case 0: return putFixed<0>(out, value, w);
    case 1: return putFixed<1>(out, value, w);
    case 2: return putFixed<2>(out, value, w);
    case 3: return putFixed<3>(out, value, w);
    case 4: return putFixed<4>(out, value, w);
    case 5: return putFixed<5>(out, value, w);
    case 6: return putFixed<6>(out, value, w);
    case 7: return putFixed<7>(out, value, w);
    case 8: return putFixed<8>(out, value, w);
    case 9: return putFixed<9>(out, value, w);
    default: return false;
  }
}

template <typename Out>
void putInteger(Out& out, long long value, int w) {
  if (w < 1 || w > static_cast<int>(kSlack)) {
    out.put(formatI(value, w));
    return;
  }
  const unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  if (!fitsIn(magnitude, w - (value < 0 ? 1 : 0))) {
    putStars(out, w);
    return;
  }
  char* p = digitsOf(blankField(out, w), magnitude);
  if (value < 0) *--p = '-';
}

template <typename Out>
void putText(Out& out, std::string_view text, int w) {
  if (w < 0) {
    out.put(text);
  } else if (static_cast<int>(text.size()) >= w) {
    out.put(text.substr(0, static_cast<std::size_t>(w)));
  } else {
    out.blanks(static_cast<std::size_t>(w) - text.size());
    out.put(text);
  }
}

template <typename Out>
void renderInto(Out& out, std::string_view format, const Segment* const segments, const std::size_t size,
                const char* const texts, const bool hasData, const Value* values, std::size_t count) {
  std::size_t next = 0;
  // Where the line stood after the last field of the current repeat, while nothing but
  // blanks of that repeat followed it.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t afterField = kNone;
  std::size_t fieldRepeat = 0;  // skipTo of the repeat that field belongs to
  for (;;) {
    for (std::size_t at = 0; at < size; ++at) {
      const Segment& segment = segments[at];
      out.putLiteral(texts + segment.text, segment.length);
      if (!segment.onlyRepeatBlanks) afterField = kNone;
      if (segment.kind == Item::Kind::Literal) continue;  // no field
      if (next == count) {
        // A row of a repeat with fewer values than fields ends after its last value
        // (the blanks that follow it inside the repeat are taken back) and the format
        // goes on after the repeat (its line end still counts); elsewhere output ends
        // at the first field left without a value.
        if (segment.skipTo != 0) {
          if (afterField != kNone && fieldRepeat == segment.skipTo) out.cutTo(afterField);
          afterField = kNone;
          at = segment.skipTo - 1;
          continue;
        }
        out.put('\n');
        return;
      }
      const Value& v = values[next];
      switch (segment.kind) {
        case Item::Kind::I:
          if (v.kind() != Value::Kind::Integer) wrongKind(format, "an integer", next);
          putInteger(out, v.integer(), segment.w);
          break;
        case Item::Kind::F:
          if (v.kind() != Value::Kind::Real) wrongKind(format, "a real", next);
          if (!putFixedFast(out, v.real(), segment.w, segment.d)) out.put(formatF(v.real(), segment.w, segment.d));
          break;
        case Item::Kind::E:
          if (v.kind() != Value::Kind::Real) wrongKind(format, "a real", next);
          out.put(formatE(v.real(), segment.w, segment.d));
          break;
        default:  // A
          if (v.kind() != Value::Kind::Text) wrongKind(format, "a text", next);
          putText(out, v.text(), segment.w);
          break;
      }
      ++next;
      fieldRepeat = segment.skipTo;
      afterField = segment.skipTo != 0 ? out.position() : kNone;
    }
    out.put('\n');
    afterField = kNone;
    if (next == count) return;
    // Values left at the end of the format: start it again on a new line.
    if (!hasData)
      throw std::invalid_argument("format \"" + std::string(format) + "\" has no field for the values given");
  }
}

void render(std::string& text, std::string_view format, const Segment* segments, std::size_t size,
            const char* texts, bool hasData, const Value* values, std::size_t count) {
  Output out(text);
  renderInto(out, format, segments, size, texts, hasData, values, count);
}

}  // namespace

void renderLines(std::string& out, const Format& format, const Value* values, std::size_t count) {
  render(out, format.text_, format.segments_, format.count_, format.texts_, format.hasData_, values, count);
}

void renderLines(TextBlock& out, const Format& format, const Value* values, std::size_t count) {
  BlockOutput block(out);
  renderInto(block, format.text_, format.segments_, format.count_, format.texts_, format.hasData_, values, count);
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
  render(out, format, parsed.segments.data(), parsed.segments.size(), parsed.texts.data(), parsed.hasData, values,
         count);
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

std::string shortestFloat(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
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
