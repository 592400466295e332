// The pieces the renderer of fixed_format.h puts fields and texts down with, and the
// full pass of a "..."_fmt layout made from them while compiling. Included at the end of
// fixed_format.h (the layouts' passes are templates); not to be included on its own.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace kavor::fmt::detail {

// A value of the wrong kind for its field: std::invalid_argument (a programming error).
[[noreturn]] void wrongKind(std::string_view format, const char* expected, std::size_t index);

// Two decimal digits at a time.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline constexpr unsigned long long kTenTo[] = {1ull,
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
inline constexpr int kDigitsBelow = 12;
inline constexpr auto kDigitLimits = [] {
  std::array<unsigned long long, kDigitsBelow + kSlack + 1> limits{};
  for (std::size_t at = 0; at < limits.size(); ++at) {
    const int k = static_cast<int>(at) - kDigitsBelow;
    limits[at] = k <= 0 ? 0 : k >= 20 ? ~0ull : kTenTo[k];
  }
  return limits;
}();

// The numbers below digitLimit(k) are those of at most k decimal digits (0 has one);
// k runs from -kDigitsBelow to kSlack.
[[gnu::always_inline]] inline unsigned long long digitLimit(int digits) {
  return kDigitLimits[static_cast<std::size_t>(digits + kDigitsBelow)];
}

// The two digits of n < 100 into the two bytes before `end`, with one copy.
[[gnu::always_inline]] inline char* pairBefore(char* end, unsigned n) {
  std::memcpy(end - 2, kDigitPairs + 2 * n, 2);
  return end - 2;
}

// Writes the decimal digits of n (one for 0) ending just before `end`; returns where
// they start. The caller has made sure that they fit in front of `end`.
[[gnu::always_inline]] inline char* digitsOf(char* end, unsigned n) {
  while (n >= 100) {
    end = pairBefore(end, n % 100);
    n /= 100;
  }
  if (n >= 10) return pairBefore(end, n);
  *--end = static_cast<char>('0' + n);
  return end;
}

[[gnu::always_inline]] inline char* digitsOf(char* end, unsigned long long n) {
  while (n >= 4294967296ull) {  // rare: 64-bit divisions only above 2^32
    end = pairBefore(end, static_cast<unsigned>(n % 100));
    n /= 100;
  }
  return digitsOf(end, static_cast<unsigned>(n));
}

// The D decimals of a fixed field (n < 10^D, leading zeros included), ending just
// before `end`: a constant number of digits, written without a loop.
template <int D>
[[gnu::always_inline]] inline char* decimalsBefore(char* end, unsigned n) {
  for (int k = 0; k + 2 <= D; k += 2) {
    // The last pair of an even count is all that is left of n.
    end = pairBefore(end, k + 2 == D ? n : n % 100);
    n /= 100;
  }
  if constexpr (D % 2 == 1) *--end = static_cast<char>('0' + n);
  return end;
}

// The numbers below 1000 right-aligned in three columns, with a blank after them: the
// common integers and integer parts go down with one copy of four bytes, the fourth
// written over by whatever follows (a field writes nothing past its end otherwise).
inline constexpr auto kThreeColumns = [] {
  std::array<std::array<char, 4>, 1000> table{};
  for (unsigned n = 0; n < 1000; ++n) {
    table[n] = {' ', ' ', ' ', ' '};
    unsigned m = n;
    int k = 2;
    do {
      table[n][static_cast<std::size_t>(k--)] = static_cast<char>('0' + m % 10);
      m /= 10;
    } while (m > 0);
  }
  return table;
}();

// The numbers below 1000 right-aligned in four columns, without a sign ([0]) and with a
// minus sign before them ([1]): a field with four columns or more for them goes down
// with one copy of four bytes, whatever the value's sign and number of digits.
inline constexpr auto kFourColumns = [] {
  std::array<std::array<std::array<char, 4>, 1000>, 2> table{};
  for (std::size_t sign = 0; sign < 2; ++sign) {
    for (unsigned n = 0; n < 1000; ++n) {
      auto& entry = table[sign][n];
      entry = {' ', ' ', ' ', ' '};
      unsigned m = n;
      int k = 3;
      do {
        entry[static_cast<std::size_t>(k--)] = static_cast<char>('0' + m % 10);
        m /= 10;
      } while (m > 0);
      if (sign == 1) entry[static_cast<std::size_t>(k)] = '-';
    }
  }
  return table;
}();

// n < 1000 with its sign, right-aligned in the four columns before `end`.
[[gnu::always_inline]] inline void fourColumnsBefore(char* end, unsigned n, bool negative) {
  std::memcpy(end - 4, kFourColumns[negative ? 1 : 0][n].data(), 4);
}

// The digits of n < 1000, right-aligned in the three columns before `end`, with a byte
// of `end` itself written (see kThreeColumns).
[[gnu::always_inline]] inline void threeColumnsBefore(char* end, unsigned n) {
  std::memcpy(end - 3, kThreeColumns[n].data(), 4);
}
// Where the digits of n < 1000 written so start: the minus sign goes before them.
[[gnu::always_inline]] inline char* threeColumnsStart(char* end, unsigned n) {
  return end - (1 + (n >= 10 ? 1 : 0) + (n >= 100 ? 1 : 0));
}

inline constexpr char kBlankRun[kSlack + 1] = "                                                                ";
inline constexpr char kStarRun[kSlack + 1] = "****************************************************************";

// A render writes at a cursor into the room of its block (see renderInto): each of the
// following puts its text down at `p` and returns where the text ends. The fixed-size
// copies may write up to kSlack bytes past p, which the room allows.

// A literal of the parsed format: `length` bytes followed by kSlack readable blanks.
[[gnu::always_inline]] inline char* putLiteral(char* p, const char* text, std::size_t length) {
  if (length <= 16) {
    std::memcpy(p, text, 16);
  } else if (length <= kSlack) {
    std::memcpy(p, text, kSlack);
  } else {
    std::memcpy(p, text, length);
  }
  return p + length;
}

// A field of width w (1..kSlack), all blanks: its text is then written backwards from
// the returned end, right-aligned.
[[gnu::always_inline]] inline char* blankField(char* p, int w) {
  if (w <= 16) {
    std::memcpy(p, kBlankRun, 16);
  } else {
    std::memcpy(p, kBlankRun, kSlack);
  }
  return p + w;
}

inline char* putStars(char* p, int w) {
  std::memcpy(p, kStarRun, kSlack);
  return p + w;
}

inline char* putBytes(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// The integer part, the point and the D decimals of a fixed field of width w, the point
// at `point` and the decimals ending before `end`, with the minus sign of a negative
// value. With four columns or more before the point, an integer part below 1000 goes
// down with its sign from kFourColumns; with three, from kThreeColumns (the point is
// written after it, over the byte it writes past its digits); other integer parts digit
// by digit, the zero before the point left out where the field has no column for it.
template <int D, typename Whole>
[[gnu::always_inline]] inline void putWholeAndDecimals(char* point, char* end, Whole whole, unsigned decimals,
                                                      bool negative, int w, bool dropZero) {
  if (w - 1 - D >= 4 && whole < 1000) [[likely]] {
    fourColumnsBefore(point, static_cast<unsigned>(whole), negative);
  } else if (w - 1 - D >= 3 && whole < 1000) {
    threeColumnsBefore(point, static_cast<unsigned>(whole));
    if (negative) threeColumnsStart(point, static_cast<unsigned>(whole))[-1] = '-';
  } else {
    char* const q = dropZero ? point : digitsOf(point, whole);
    if (negative) q[-1] = '-';
  }
  *point = '.';
  if constexpr (D > 0) decimalsBefore<D>(end, decimals);
}

// Fw.d with d = D decimals and w at most kSlack, without building strings, for the
// values whose scaled magnitude is exact (see printMagnitude); null when the general
// path must write the field. The number of decimals is a constant of each instance, so
// that the scaling and the split into whole units and decimals are multiplications.
template <int D>
[[gnu::always_inline]] inline char* putFixed(char* p, double value, int w) {
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * static_cast<double>(kTenTo[D]);
  // A single-precision value (24 significant bits) times 10^d for d <= 9 (5^9 takes
  // 21 bits) is exact in double; other values, and infinities and NaN (which fail the
  // first test), take printf's path.
  constexpr double kTwoTo52 = 4503599627370496.0;
  if (!(scaled < kTwoTo52) || static_cast<double>(static_cast<float>(magnitude)) != magnitude) return nullptr;
  // Nearest integer, an exact half going to the even one: below 2^52, adding 2^52 leaves
  // no bit for a fraction, and the addition rounds so. The signed conversion takes such
  // a number exactly, without the unsigned one's test for numbers from 2^63 up.
  const auto units =
      static_cast<unsigned long long>(static_cast<long long>((scaled + kTwoTo52) - kTwoTo52));
  // The integer digits, the point, the decimals, the sign: the integer digits have the
  // columns the rest leaves them, wholeRoom, so that the field takes units below
  // 10^(wholeRoom + D). The zero before the point of a magnitude below one goes first
  // when the field is narrow, as long as a digit stays: with no column for it, units
  // below 10^D (and D > 0, else they do not fit) are written without it.
  const int wholeRoom = w - 1 - D - (negative ? 1 : 0);
  // The largest number of digits either way, chosen by the sign: constants of a field of
  // known width.
  const unsigned long long limit = negative ? digitLimit(w - 2) : digitLimit(w - 1);
  if (wholeRoom < 0 || !(units < limit)) return putStars(p, w);
  const bool dropZero = wholeRoom == 0;
  char* const end = blankField(p, w);
  char* const point = end - 1 - D;
  constexpr auto ten = kTenTo[D];
  if (w <= 10) {  // then units < 10^9: the digits in 32-bit arithmetic
    const auto narrow = static_cast<unsigned>(units);
    const unsigned whole = narrow / static_cast<unsigned>(ten);
    putWholeAndDecimals<D>(point, end, whole, narrow - whole * static_cast<unsigned>(ten), negative, w, dropZero);
  } else {
    const unsigned long long whole = units / ten;
    putWholeAndDecimals<D>(point, end, whole, static_cast<unsigned>(units - whole * ten), negative, w, dropZero);
  }
  return end;
}

// Iw, w at most kSlack.
[[gnu::always_inline]] inline char* putInteger(char* p, long long value, int w) {
  const unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  if (!(magnitude < (value < 0 ? digitLimit(w - 1) : digitLimit(w)))) return putStars(p, w);
  char* const end = blankField(p, w);
  if (w >= 4 && magnitude < 1000) [[likely]] {
    fourColumnsBefore(end, static_cast<unsigned>(magnitude), value < 0);
    return end;
  }
  if (w == 3 && magnitude < 1000) [[likely]] {
    threeColumnsBefore(end, static_cast<unsigned>(magnitude));
    if (value < 0) threeColumnsStart(end, static_cast<unsigned>(magnitude))[-1] = '-';
    return end;
  }
  // A field of nine columns or fewer holds a number below 2^32.
  char* const q = w <= 9 ? digitsOf(end, static_cast<unsigned>(magnitude)) : digitsOf(end, magnitude);
  if (value < 0) q[-1] = '-';
  return end;
}

// Aw: a short text right-aligned, a long one cut to its first w characters.
inline char* putText(char* p, std::string_view text, int w) {
  const auto width = static_cast<std::size_t>(w);
  if (text.size() >= width) return putBytes(p, text.substr(0, width));
  std::memset(p, ' ', width - text.size());
  return putBytes(p + (width - text.size()), text);
}

[[gnu::always_inline]] inline void expectKind(const Value& v, Value::Kind kind, std::string_view format,
                                              std::size_t index) {
  if (v.kind() != kind) [[unlikely]]
    wrongKind(format, kind == Value::Kind::Integer ? "an integer" : kind == Value::Kind::Real ? "a real" : "a text",
              index);
}

// The fields the paths above leave (a value that is not single precision, an infinity,
// a NaN, or a field of another width), put down from the strings of formatF, formatE and
// formatI: kept out of line, so that a layout's code holds only the common paths.
[[gnu::cold]] char* putWideField(char* p, Put put, const Value& v, int w, int d);

template <int D>
[[gnu::always_inline]] inline char* fixedField(char* p, const Value& v, int w, std::string_view format,
                                               std::size_t index) {
  expectKind(v, Value::Kind::Real, format, index);
  char* const end = putFixed<D>(p, v.real(), w);
  return end != nullptr ? end : putWideField(p, Put::WideFixed, v, w, D);
}

// One field with its value, of kind P, width w and d decimals (a text without width
// needs room for itself beyond the pass's: see renderInto and FullPass). In a layout's
// full pass the three are constants of each field, and the field's code is made for them.
template <Put P>
[[gnu::always_inline]] inline char* putField(char* p, const Value& v, int w, int d, std::string_view format,
                                             std::size_t index) {
  if constexpr (P == Put::Integer) {
    expectKind(v, Value::Kind::Integer, format, index);
    return putInteger(p, v.integer(), w);
  } else if constexpr (P >= Put::Fixed0 && P <= Put::Fixed9) {
    return fixedField<static_cast<int>(P) - static_cast<int>(Put::Fixed0)>(p, v, w, format, index);
  } else if constexpr (P == Put::WideInteger) {
    expectKind(v, Value::Kind::Integer, format, index);
    return putWideField(p, P, v, w, d);
  } else if constexpr (P == Put::WideFixed || P == Put::Exponent) {
    expectKind(v, Value::Kind::Real, format, index);
    return putWideField(p, P, v, w, d);
  } else if constexpr (P == Put::Text) {
    expectKind(v, Value::Kind::Text, format, index);
    return putText(p, v.text(), w);
  } else {
    static_assert(P == Put::WholeText);
    expectKind(v, Value::Kind::Text, format, index);
    return putBytes(p, v.text());
  }
}

// A layout written with exactly as many values as it has fields, which is how most lines
// of the report are written: one line (or the lines its "/" make), every text and field
// in order, with nothing to decide while it runs. The code of each layout is made while
// compiling, its texts copied in pieces of known length and its fields made for their
// width and decimals.
template <typename Compiled>
struct FullPass {
  static constexpr std::size_t kSegments = Compiled::sizes.segments;
  // The number of fields before each segment: the index of the segment's value.
  static constexpr std::array<std::size_t, kSegments> valueOf = [] {
    std::array<std::size_t, kSegments> result{};
    std::size_t fields = 0;
    for (std::size_t k = 0; k < kSegments; ++k) {
      result[k] = fields;
      if (Compiled::segments[k].put != Put::None) ++fields;
    }
    return result;
  }();

  template <std::size_t I>
  [[gnu::always_inline]] static char* segment(char* p, const Value* values) {
    constexpr Segment s = Compiled::segments[I];
    if constexpr (s.length > 0) {
      std::memcpy(p, Compiled::texts.data() + s.text, s.length);
      p += s.length;
    }
    if constexpr (s.put == Put::None) {
      return p;
    } else {
      return putField<s.put>(p, values[valueOf[I]], s.w, s.d, Compiled::text, valueOf[I]);
    }
  }

  // The room of a pass, with that of the texts without width, which it counts as empty
  // (text() is empty for a value of another kind, which its field then refuses).
  template <std::size_t... I>
  [[gnu::always_inline]] static std::size_t room(const Value* values, std::index_sequence<I...>) {
    return (Compiled::sizes.passBytes + ... +
            (Compiled::segments[I].put == Put::WholeText ? values[valueOf[I]].text().size() : 0));
  }

  template <std::size_t... I>
  [[gnu::always_inline]] static void all(TextBlock& block, const Value* values, std::index_sequence<I...>) {
    char* const start = block.room(room(values, std::index_sequence<I...>{}));
    char* p = start;
    ((p = segment<I>(p, values)), ...);
    *p++ = '\n';
    block.commit(static_cast<std::size_t>(p - start));
  }

  static void render(TextBlock& block, const Value* values) {
    all(block, values, std::make_index_sequence<kSegments>{});
  }
};

}  // namespace kavor::fmt::detail
