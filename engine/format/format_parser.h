// The parser of the format notation (see fixed_format.h), usable at compile time: the
// "..."_fmt literals of the report are parsed when the engine is compiled, a malformed
// one being a compile error, and formats made at run time by the same code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace kavor::fmt {

// The characters of a format literal, as a template argument.
template <std::size_t N>
struct FormatText {
  constexpr FormatText(const char (&text)[N]) {
    for (std::size_t k = 0; k < N; ++k) chars[k] = text[k];
  }
  constexpr std::string_view view() const { return std::string_view(chars, N - 1); }
  char chars[N];
};

}  // namespace kavor::fmt

namespace kavor::fmt::detail {

// Fields and literal texts at most this long are put down with copies of this fixed
// size (see the renderer).
inline constexpr std::size_t kSlack = 64;

// Throws std::invalid_argument naming the format and the column (never called while
// compiling: a literal that reaches it does not compile).
[[noreturn]] void formatError(std::string_view format, std::size_t position, const char* what);

// ---------------------------------------------------------------------------------
// Code page

// Windows-1252 bytes 0x80..0x9F and the characters they stand for (0 where the code
// page leaves the byte undefined).
inline constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char toCodePage(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

constexpr bool isAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Bytes as the parser keeps them: a vector, which (unlike a string) every compiler can
// build while compiling.
using Bytes = std::vector<char>;

constexpr void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Appends the Windows-1252 bytes of a UTF-8 text to `out`.
constexpr void appendWindows1252(Bytes& out, std::string_view utf8) {
  // Plain ASCII, most texts, is the same in both.
  if (isAscii(utf8)) {
    append(out, utf8);
    return;
  }
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    }
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto cont = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((cont & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (cont & 0x3F);
    }
    if (valid && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    if (!valid) {  // a stray byte: replace it and resynchronise on the next one
      out.push_back('?');
      ++i;
      continue;
    }
    out.push_back(toCodePage(c));
    i += static_cast<std::size_t>(length);
  }
}


// ---------------------------------------------------------------------------------
// Format parsing

struct Item {
  enum class Kind : unsigned char { Literal, Blanks, Slash, I, F, E, A };
  Kind kind;
  int w = 0;  // field width, number of blanks, length of a literal; -1 for A without width
  int d = 0;
  // Where a literal's bytes (already Windows-1252) start in the format's literal
  // texts: an item copies without allocating when a repeat group is expanded.
  std::size_t text = 0;
  // For the items of a repeat at the outer level of the format (k(...) or kFw.d):
  // the index just past the whole repeat, where output goes on when the values run
  // out inside it. 0 elsewhere.
  std::size_t skipTo = 0;
  constexpr bool isData() const { return kind >= Kind::I; }  // the fields come last in Kind
};

// How the renderer puts a segment's field down, chosen once when the format is parsed:
// the common fields (integers and fixed-point reals of at most kSlack columns, fixed
// point with up to nine decimals) have paths of their own, which write no string.
enum class Put : std::uint8_t {
  None,  // no field
  Integer,
  Fixed0, Fixed1, Fixed2, Fixed3, Fixed4, Fixed5, Fixed6, Fixed7, Fixed8, Fixed9,
  WideInteger,  // I0 or wider than kSlack
  WideFixed,    // Fw.d wider than kSlack, or with more than nine decimals
  Exponent,     // Ew.d
  Text,         // An
  WholeText,    // A without width: as many columns as the text has
};

// What the renderer walks: the format cut into segments, each the text put down before
// a field (literals, blanks and line ends in format order, as bytes) and the field
// itself. A segment without a field (Put::None) holds the text at the end of the
// format, or at the end of a repeat, where output goes on when the values run out.
// Its counts fit 32 bits (the parser's limits keep a format far below them), which keeps
// a segment to 24 bytes.
struct Segment {
  std::uint32_t text = 0;  // where the segment's text starts in ParsedFormat::texts
  std::uint32_t length = 0;
  int w = 0;
  int d = 0;
  // For a field of a repeat at the outer level of the format: the segment just past the
  // whole repeat. 0 elsewhere.
  std::uint32_t skipTo = 0;
  Put put = Put::None;
  // The text holds nothing but blanks of a repeat: a field before it may still be the
  // last one of its row (see render).
  bool onlyRepeatBlanks = true;
};

// The columns an integer field without width may take: those of the smallest long long.
inline constexpr int kWidestInteger = 20;

constexpr Put putOf(const Item& item) {
  const bool narrow = item.w >= 1 && item.w <= static_cast<int>(kSlack);
  switch (item.kind) {
    case Item::Kind::I: return narrow ? Put::Integer : Put::WideInteger;
    case Item::Kind::F:
      return narrow && item.d <= 9 ? static_cast<Put>(static_cast<int>(Put::Fixed0) + item.d) : Put::WideFixed;
    case Item::Kind::E: return Put::Exponent;
    case Item::Kind::A: return item.w < 0 ? Put::WholeText : Put::Text;
    default: return Put::None;
  }
}

struct ParsedFormat {
  std::vector<Segment> segments;
  // The segments' texts one after another, and kSlack blanks after the last: at least
  // kSlack bytes can be read from the start of any text, so that a short one goes out
  // with one copy of fixed size.
  Bytes texts;
  bool hasData = false;
  // The most bytes one pass through the format puts down, line ends included, when its
  // texts without width (A) are taken as empty: every other field has a most it takes.
  std::size_t passBytes = 0;
};

// Limits that keep a mistyped format from costing memory or stack; no report layout
// comes near them.
constexpr int kMaxNumber = 100000;
constexpr int kMaxDepth = 50;
constexpr std::size_t kMaxItems = 1 << 20;

class FormatParser {
 public:
  constexpr explicit FormatParser(std::string_view format) : f_(format) {}

  constexpr ParsedFormat parse() {
    // The literal bytes are never longer than the format's text.
    std::vector<Item> items;
    literals_.reserve(f_.size() + kSlack);
    parseList(items, 0);
    return segmentsOf(items);
  }

 private:
  // Cuts the items into segments: one ends after every field, and one starts where a
  // repeat ends (output may go on there when the values run out inside the repeat).
  constexpr ParsedFormat segmentsOf(const std::vector<Item>& items) const {
    const std::size_t size = items.size();
    std::vector<char> starts(size + 1, 0);
    starts[0] = 1;
    for (std::size_t k = 0; k < size; ++k) {
      if (items[k].isData()) starts[k + 1] = 1;
      if (items[k].skipTo != 0) starts[items[k].skipTo] = 1;
    }
    // Segment number of each start, and of the end of the format.
    std::vector<std::size_t> segmentAt(size + 1, 0);
    std::size_t segments = 0;
    for (std::size_t k = 0; k < size; ++k)
      if (starts[k]) segmentAt[k] = segments++;
    segmentAt[size] = segments;

    ParsedFormat result;
    result.segments.reserve(segments);
    Bytes texts;
    for (std::size_t k = 0; k < size;) {
      Segment segment;
      if (texts.size() > 0xFFFFFFF0u) fail("format too long");
      segment.text = static_cast<std::uint32_t>(texts.size());
      do {
        const Item& item = items[k++];
        switch (item.kind) {
          case Item::Kind::Literal:
            texts.insert(texts.end(), literals_.begin() + static_cast<std::ptrdiff_t>(item.text),
                         literals_.begin() + static_cast<std::ptrdiff_t>(item.text + static_cast<std::size_t>(item.w)));
            segment.onlyRepeatBlanks = false;
            break;
          case Item::Kind::Blanks:
            texts.insert(texts.end(), static_cast<std::size_t>(item.w), ' ');
            if (item.skipTo == 0) segment.onlyRepeatBlanks = false;
            break;
          case Item::Kind::Slash:
            texts.push_back('\n');
            segment.onlyRepeatBlanks = false;
            break;
          default:  // the field that ends the segment
            segment.put = putOf(item);
            segment.w = item.w;
            segment.d = item.d;
            result.passBytes += static_cast<std::size_t>(item.kind == Item::Kind::I && item.w == 0 ? kWidestInteger
                                                         : item.w < 0                           ? 0
                                                                                                : item.w);
            segment.skipTo = static_cast<std::uint32_t>(item.skipTo != 0 ? segmentAt[item.skipTo] : 0);
            result.hasData = true;
            break;
        }
      } while (k < size && !starts[k]);
      segment.length = static_cast<std::uint32_t>(texts.size() - segment.text);
      result.passBytes += segment.length;
      result.segments.push_back(segment);
    }
    result.passBytes += 1;  // the line end after the last segment
    texts.insert(texts.end(), kSlack, ' ');
    result.texts = std::move(texts);
    return result;
  }

  // A malformed format: a compile-time error for a "..."_fmt literal, an exception for
  // a format made at run time.
  [[noreturn]] void fail(const char* what) const { formatError(f_, pos_, what); }

  // Where the next `c` at or after `from` stands (npos: none). An index loop rather than
  // string_view::find, whose pointer tests some compilers cannot evaluate while
  // compiling in a sanitizer build.
  constexpr std::size_t findFrom(char c, std::size_t from) const {
    for (std::size_t k = from; k < f_.size(); ++k)
      if (f_[k] == c) return k;
    return std::string_view::npos;
  }

  constexpr bool atEnd() const { return pos_ >= f_.size(); }
  constexpr char peek() const { return atEnd() ? '\0' : f_[pos_]; }
  static constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

  constexpr void skipSeparators() {
    while (!atEnd() && (f_[pos_] == ' ' || f_[pos_] == ',' || f_[pos_] == '\t')) ++pos_;
  }

  constexpr int number() {
    if (!isDigit(peek())) fail("a number was expected");
    long long n = 0;
    while (isDigit(peek())) {
      n = n * 10 + (f_[pos_++] - '0');
      if (n > kMaxNumber) fail("number too large");
    }
    return static_cast<int>(n);
  }

  // Repeats the items from `start` to the end so that they stand `times` times in all.
  constexpr void repeatTail(std::vector<Item>& out, std::size_t start, int times) const {
    const std::size_t length = out.size() - start;
    if (times > 1 && length * static_cast<std::size_t>(times - 1) > kMaxItems - out.size()) fail("format too long");
    out.reserve(out.size() + length * static_cast<std::size_t>(times - 1));
    for (int k = 1; k < times; ++k)
      for (std::size_t i = 0; i < length; ++i) out.push_back(out[start + i]);  // no reallocation: reserved
  }

  constexpr void appendItem(std::vector<Item>& out, Item item, int times) const {
    if (times > 0 && static_cast<std::size_t>(times) > kMaxItems - out.size()) fail("format too long");
    for (int k = 1; k < times; ++k) out.push_back(item);
    out.push_back(std::move(item));
  }

  static constexpr void markRepeat(std::vector<Item>& out, std::size_t start) {
    for (std::size_t k = start; k < out.size(); ++k) out[k].skipTo = out.size();
  }

  // Items up to the end of the format (depth 0) or up to the closing parenthesis.
  constexpr void parseList(std::vector<Item>& out, int depth) {
    if (depth > kMaxDepth) fail("groups nested too deep");
    for (;;) {
      skipSeparators();
      if (atEnd()) {
        if (depth > 0) fail("a ')' is missing");
        return;
      }
      const char c = peek();
      if (c == ')') {
        if (depth == 0) fail("')' without its '('");
        ++pos_;
        return;
      }
      if (c == '"' || c == '\'') {
        appendItem(out, literal(), 1);
        continue;
      }
      int repeat = 1;
      if (isDigit(c)) {
        repeat = number();
        if (repeat == 0) fail("a repeat count of zero");
      }
      const char next = upper(peek());
      if (next == 'X') {  // nX: the number is the count of blanks, not a repeat
        ++pos_;
        appendItem(out, Item{Item::Kind::Blanks, repeat, 0}, 1);
      } else if (next == '/') {
        ++pos_;
        appendItem(out, Item{Item::Kind::Slash, 0, 0}, repeat);
      } else if (next == '(') {
        ++pos_;
        // The group is parsed in place and then copied after itself repeat - 1 times.
        const std::size_t start = out.size();
        parseList(out, depth + 1);
        repeatTail(out, start, repeat);
        if (depth == 0) markRepeat(out, start);
      } else if (next == 'I' || next == 'F' || next == 'E' || next == 'A') {
        const std::size_t start = out.size();
        appendItem(out, dataItem(), repeat);
        if (depth == 0 && repeat > 1) markRepeat(out, start);
      } else {
        fail("unknown item");
      }
    }
  }

  constexpr Item literal() {
    const char quote = f_[pos_++];
    // Plain ASCII without a doubled quote, most literals: its bytes are the text itself.
    const std::size_t close = findFrom(quote, pos_);
    if (close != std::string_view::npos && (close + 1 >= f_.size() || f_[close + 1] != quote)) {
      const std::string_view run = f_.substr(pos_, close - pos_);
      if (isAscii(run)) {
        pos_ = close + 1;
        const std::size_t at = literals_.size();
        append(literals_, run);
        return Item{Item::Kind::Literal, static_cast<int>(run.size()), 0, at};
      }
    }
    Bytes text;
    for (;;) {  // a run of characters up to the next quote at a time
      const std::size_t close = findFrom(quote, pos_);
      if (close == std::string_view::npos) {
        pos_ = f_.size();
        fail("a text is not closed");
      }
      append(text, f_.substr(pos_, close - pos_));
      pos_ = close + 1;
      if (peek() != quote) break;
      text.push_back(quote);  // a doubled quote stands for the quote itself
      ++pos_;
    }
    Bytes bytes;
    appendWindows1252(bytes, std::string_view(text.data(), text.size()));
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) fail("a text too long");
    const std::size_t at = literals_.size();
    literals_.insert(literals_.end(), bytes.begin(), bytes.end());
    return Item{Item::Kind::Literal, static_cast<int>(bytes.size()), 0, at};
  }

  constexpr Item dataItem() {
    const char letter = upper(f_[pos_++]);
    if (letter == 'A') {
      const int w = isDigit(peek()) ? number() : -1;
      if (w == 0) fail("A field of width zero");
      return Item{Item::Kind::A, w, 0};
    }
    const int w = number();
    if (letter == 'I') return Item{Item::Kind::I, w, 0};
    if (w == 0) fail("real field of width zero");
    if (peek() != '.') fail("'.' and the number of decimals expected");
    ++pos_;
    const int d = number();
    if (letter == 'E' && d == 0) fail("E field without digits");
    return Item{letter == 'F' ? Item::Kind::F : Item::Kind::E, w, d};
  }

  std::string_view f_;
  std::size_t pos_ = 0;
  Bytes literals_;
};

constexpr ParsedFormat parseFormat(std::string_view format) { return FormatParser(format).parse(); }

// A "..."_fmt literal parsed while compiling: its segments and texts in arrays of their
// exact sizes.
template <FormatText Text>
struct CompiledFormat {
  struct Sizes {
    std::size_t segments, texts;
    bool hasData;
    std::size_t passBytes;
    std::size_t fields;
  };
  static constexpr Sizes sizes = [] {
    const ParsedFormat parsed = parseFormat(Text.view());
    std::size_t fields = 0;
    for (const Segment& segment : parsed.segments)
      if (segment.put != Put::None) ++fields;
    return Sizes{parsed.segments.size(), parsed.texts.size(), parsed.hasData, parsed.passBytes, fields};
  }();
  static constexpr std::string_view text = Text.view();
  static constexpr std::array<Segment, sizes.segments> segments = [] {
    const ParsedFormat parsed = parseFormat(Text.view());
    std::array<Segment, sizes.segments> result{};
    for (std::size_t k = 0; k < result.size(); ++k) result[k] = parsed.segments[k];
    return result;
  }();
  static constexpr std::array<char, sizes.texts> texts = [] {
    const ParsedFormat parsed = parseFormat(Text.view());
    std::array<char, sizes.texts> result{};
    for (std::size_t k = 0; k < result.size(); ++k) result[k] = parsed.texts[k];
    return result;
  }();
};

}  // namespace kavor::fmt::detail
