#include "engine/format/free_reader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

namespace kavor {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the first comma between two digits, or npos.
std::size_t commaBetweenDigits(std::string_view line) {
  for (std::size_t i = 1; i + 1 < line.size(); ++i)
    if (line[i] == ',' && isDigit(line[i - 1]) && isDigit(line[i + 1])) return i;
  return std::string_view::npos;
}

// The token that starts at `p` (a value, a repeat count or a word), up to the next
// separator or slash.
std::string_view tokenAt(std::string_view line, std::size_t p) {
  std::size_t end = p;
  while (end < line.size() && !isSeparator(line[end]) && line[end] != '/') ++end;
  return line.substr(p, end - p);
}

bool isNumber(std::string_view token);

// The values at the start of a line, up to a slash or the first token that is not a
// number: the words of a note after a record's values are not values.
std::size_t valuesOnLine(std::string_view line) {
  std::size_t n = 0, p = 0;
  for (;;) {
    while (p < line.size() && isSeparator(line[p])) ++p;
    if (p >= line.size() || line[p] == '/') return n;
    const std::string_view token = tokenAt(line, p);
    if (!isNumber(token)) return n;
    ++n;
    p += token.size();
  }
}

// The hint of a decimal comma: "el separador decimal es el punto: escriba 25.5, no 25,5",
// from the first comma between digits whose left side is a whole number, as a decimal
// comma's is (in "0.0,16.0" the comma can only be a separator).
std::string pointHint(std::string_view line) {
  for (std::size_t comma = 1; comma + 1 < line.size(); ++comma) {
    if (line[comma] != ',' || !isDigit(line[comma - 1]) || !isDigit(line[comma + 1])) continue;
    std::size_t a = comma, b = comma + 1;
    while (a > 0 && isDigit(line[a - 1])) --a;
    if (a > 0 && !isSeparator(line[a - 1]) && line[a - 1] != '-' && line[a - 1] != '+') continue;
    while (b < line.size() && isDigit(line[b])) ++b;
    const std::string before(line.substr(a, comma - a)), after(line.substr(comma + 1, b - comma - 1));
    return "el separador decimal es el punto: escriba " + before + "." + after + ", no " + before + "," + after +
           " (la coma separa valores)";
  }
  return "el separador decimal es el punto (la coma separa valores)";
}

// A token as it appears in a message: cut to a readable length, with bytes that are
// not printable ASCII (NUL, control characters, the upper half of the code page)
// shown as \xNN so that a binary file gives a readable message.
std::string shownText(std::string_view token) {
  constexpr std::size_t kMaxShown = 40;
  const bool cut = token.size() > kMaxShown;
  if (cut) token = token.substr(0, kMaxShown);
  std::string out = "\"";
  static const char kHex[] = "0123456789ABCDEF";
  for (char ch : token) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  out += cut ? "...\"" : "\"";
  return out;
}

// Integer numeral: optional sign and at least one digit, within the range of int.
enum class IntResult { Ok, NotInteger, OutOfRange };
IntResult parseInteger(std::string_view text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return IntResult::NotInteger;
  long long magnitude = 0;
  bool tooLarge = false;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return IntResult::NotInteger;
    if (!tooLarge) {
      magnitude = magnitude * 10 + (text[i] - '0');
      if (magnitude > static_cast<long long>(INT_MAX) + 1) tooLarge = true;
    }
  }
  const long long limit = negative ? static_cast<long long>(INT_MAX) + 1 : INT_MAX;
  if (tooLarge || magnitude > limit) return IntResult::OutOfRange;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return IntResult::Ok;
}

// Real numeral: [sign] (digits [. [digits]] | . digits) [(E|e|D|d) [sign] digits].
// The value is rounded to double and then to single precision; a value beyond the
// single-precision range is refused, one below it becomes zero (or a subnormal).
enum class RealResult { Ok, NotReal, OutOfRange };
RealResult parseReal(std::string_view text, float& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissaStart = i;
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++intDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return RealResult::NotReal;
  const std::size_t mantissaEnd = i;
  long long exponent = 0;
  bool hasExponent = false;
  if (i < text.size()) {
    const char e = text[i];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return RealResult::NotReal;
    ++i;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    if (i == text.size()) return RealResult::NotReal;
    for (; i < text.size(); ++i) {
      if (!isDigit(text[i])) return RealResult::NotReal;
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (expNegative) exponent = -exponent;
    hasExponent = true;
  }

  // from_chars takes neither a leading '+' nor the D exponent letter: hand it the
  // mantissa and a rebuilt exponent (saturated, which does not change the result).
  std::string numeral(text.substr(mantissaStart, mantissaEnd - mantissaStart));
  if (hasExponent) {
    numeral += 'e';
    numeral += std::to_string(exponent);
  }
  double magnitude = 0.0;
  const auto [end, ec] = std::from_chars(numeral.data(), numeral.data() + numeral.size(),
                                         magnitude, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Beyond double range either way; the decimal order of the first significant
    // digit tells an overflow from an underflow.
    long long order = 0;
    bool found = false;
    std::size_t digitIndex = 0;
    for (char c : std::string_view(numeral).substr(0, mantissaEnd - mantissaStart)) {
      if (c == '.') continue;
      if (c != '0') {
        order = static_cast<long long>(intDigits) - 1 - static_cast<long long>(digitIndex);
        found = true;
        break;
      }
      ++digitIndex;
    }
    if (found && order + exponent > 0) return RealResult::OutOfRange;
    magnitude = 0.0;
  } else if (ec != std::errc() || end != numeral.data() + numeral.size()) {
    return RealResult::NotReal;
  }

  // Values from FLT_MAX up to half an ulp above it round down to FLT_MAX; from there
  // on they round to infinity.
  const double overflowLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  if (!(magnitude < overflowLimit)) return RealResult::OutOfRange;
  const float single = magnitude > FLT_MAX ? FLT_MAX : static_cast<float>(magnitude);
  value = negative ? -single : single;
  return RealResult::Ok;
}

// A numeral or a repeat count ("3*0.0", "2*"): a value that a record could take.
bool isNumber(std::string_view token) {
  float ignored = 0.0f;
  const std::size_t star = token.find('*');
  if (star == std::string_view::npos) return parseReal(token, ignored) != RealResult::NotReal;
  int count = 0;
  const std::string_view value = token.substr(star + 1);
  return star > 0 && isDigit(token[0]) && parseInteger(token.substr(0, star), count) == IntResult::Ok &&
         (value.empty() || parseReal(value, ignored) != RealResult::NotReal);
}

}  // namespace

FreeFormatReader::FreeFormatReader(std::string fileName, std::string content, std::uint64_t wholeSize)
    : fileName_(std::move(fileName)),
      content_(std::move(content)),
      wholeSize_(wholeSize),
      crLineEnds_(endsLinesWithCr(content_)) {
  if (const void* nul = std::memchr(content_.data(), '\0', content_.size()))
    nul_ = static_cast<std::size_t>(static_cast<const char*>(nul) - content_.data());
}

bool endsLinesWithCr(std::string_view content) {
  return content.find('\n') == std::string_view::npos && content.find('\r') != std::string_view::npos;
}

std::string_view lineFrom(std::string_view content, std::size_t pos, std::size_t& next, bool crLineEnds) {
  std::size_t end = content.find(crLineEnds ? '\r' : '\n', pos);
  if (end == std::string_view::npos) end = content.size();
  next = end == content.size() ? end : end + 1;
  if (crLineEnds) return content.substr(pos, end - pos);
  std::string_view line = content.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

namespace {

std::string where(const std::string& fileName, int line) {
  return line > 0 ? fileName + ", línea " + std::to_string(line) : fileName;
}

}  // namespace

bool FreeFormatReader::nextLine(std::string_view& out) {
  if (pos_ >= content_.size()) {
    if (wholeSize_ > content_.size()) tooLarge();
    return false;
  }
  std::size_t next = 0;
  const std::string_view line = lineFrom(content_, pos_, next, crLineEnds_);
  const char last = content_[next - 1];
  if (last != '\n' && last != '\r' && wholeSize_ > content_.size()) tooLarge();  // it goes on past what was read
  if (nul_ < next) {
    stopReading(where(fileName_, line_ + 1) + ", registro \"" + std::string(reading_) +
                "\": se encontró un byte nulo (NUL) en la columna " + std::to_string(nul_ - pos_ + 1) +
                ", donde se esperaba texto; kavor.dat ha de ser un archivo de texto");
  }
  out = line;
  pos_ = next;
  ++line_;
  return true;
}

void FreeFormatReader::tooLarge() {
  stopReading(where(fileName_, line_ + 1) + ", registro \"" + std::string(reading_) + "\": el archivo tiene " +
              std::to_string(wholeSize_) + " bytes y se leen solo los " + std::to_string(content_.size()) +
              " primeros, que bastan para el mayor tablero posible; el registro no está en ellos");
}

void FreeFormatReader::stopReading(std::string text) {
  if (observer_) endTrace(false);
  throw InputError(std::move(text));
}

std::optional<std::string> FreeFormatReader::trailingData() const {
  std::size_t at = pos_;
  while (at < content_.size() && (content_[at] == ' ' || content_[at] == '\t' || content_[at] == '\n' ||
                                  content_[at] == '\r'))
    ++at;
  const bool more = at < content_.size() || wholeSize_ > content_.size();
  if (!more) return std::nullopt;
  const std::uint64_t size = std::max<std::uint64_t>(wholeSize_, content_.size());
  if (at == content_.size()) {  // blanks up to the end of what was read, then the part not read
    return fileName_ + ": el archivo sigue después del último registro que el cálculo lee: " +
           std::to_string(size - content_.size()) + " bytes más que no se han leído";
  }
  const int line = line_ + 1 + static_cast<int>(std::count(content_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                                           content_.begin() + static_cast<std::ptrdiff_t>(at),
                                                           crLineEnds_ ? '\r' : '\n'));
  return where(fileName_, line) + ": el archivo sigue después del último registro que el cálculo lee (" +
         std::to_string(size - at) + " bytes desde aquí, que no se han leído)";
}

void FreeFormatReader::startTrace(std::string_view recordName, const std::vector<Field>* fields) {
  const std::size_t n = fields != nullptr ? fields->size() : 1;
  trace_.name = recordName;
  trace_.fields = fields;
  trace_.firstLine = 0;
  trace_.lastLine = 0;
  trace_.texts.assign(n, std::string());
  trace_.lines.assign(n, 0);
  trace_.states.assign(n, RecordTrace::State::Unread);
  trace_.complete = false;
}

void FreeFormatReader::endTrace(bool complete) {
  trace_.lastLine = line_;
  if (trace_.firstLine == 0) trace_.firstLine = line_;
  trace_.complete = complete;
  observer_->recordRead(trace_);
}

std::string FreeFormatReader::readTitle(std::string_view recordName, int width) {
  reading_ = recordName;
  if (observer_) startTrace(recordName, nullptr);
  std::string_view text;
  if (!nextLine(text)) {
    if (observer_) endTrace(false);
    throw InputError(where(fileName_, line_) + ": fin del archivo en el registro \"" +
                     std::string(recordName) + "\": se esperaba una línea de texto");
  }
  if (observer_) {
    trace_.texts[0] = std::string(text);
    trace_.lines[0] = line_;
    trace_.states[0] = RecordTrace::State::Read;
    endTrace(true);
  }
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  std::string title(text.substr(0, w));
  title.resize(w, ' ');
  return title;
}

void FreeFormatReader::readRecord(std::string_view recordName,
                                  const std::vector<Field>& fields) {
  const auto recordText = [&] { return "registro \"" + std::string(recordName) + "\""; };
  reading_ = recordName;
  if (!refused_.empty()) refused_.clear();
  if (observer_) startTrace(recordName, &fields);
  // Every error that stops the reading goes out through here, so that an observer
  // still sees the record as far as it was read.
  const auto raise = [&](std::string text) {
    if (observer_) endTrace(false);
    throw InputError(std::move(text));
  };

  // The empty record: one line, whatever it holds.
  if (fields.empty()) {
    // At the very end of the file the empty record needs no line: nothing is read
    // from it (an option-4 file often ends with the empty record of the final
    // situation and no line end after the last value).
    std::string_view ignored;
    nextLine(ignored);
    if (observer_) endTrace(true);
    return;
  }

  const auto expected = [](const Field& f) {
    return f.kind == Field::Kind::Integer ? "un número entero" : "un número real";
  };
  // A value the field cannot take: the reading stops, unless it keeps its errors and
  // the field decides no structure (the field is then left as it was).
  const auto badValue = [&](std::size_t k, std::string_view what, std::string_view token) {
    const Field& f = fields[k];
    std::string text = where(fileName_, line_) + ", " + recordText() + ", campo " + f.name +
                       ": se esperaba " + std::string(what) + ", se encontró " + shownText(token);
    if (kept_ == nullptr || f.structural) raise(std::move(text));
    kept_->push_back(InputProblem{line_, std::string(recordName), std::move(text)});
    refused_.push_back(f.target);
    if (observer_) trace_.states[k] = RecordTrace::State::Refused;
  };
  const auto store = [&](std::size_t k, std::string_view token) {
    const Field& f = fields[k];
    if (observer_) {
      trace_.texts[k] = std::string(token);
      trace_.lines[k] = line_;
      trace_.states[k] = RecordTrace::State::Read;
      if (trace_.firstLine == 0) trace_.firstLine = line_;
    }
    if (f.kind == Field::Kind::Integer) {
      int v = 0;
      const IntResult r = parseInteger(token, v);
      if (r == IntResult::NotInteger) return badValue(k, "un número entero", token);
      if (r == IntResult::OutOfRange) {
        return badValue(k, "un número entero entre -2147483648 y 2147483647", token);
      }
      *static_cast<int*>(f.target) = v;
    } else {
      float v = 0.0f;
      const RealResult r = parseReal(token, v);
      if (r == RealResult::NotReal) return badValue(k, "un número real", token);
      if (r == RealResult::OutOfRange) {
        return badValue(k, "un número real dentro del rango de precisión simple", token);
      }
      *static_cast<float*>(f.target) = v;
    }
  };

  std::string_view line;
  bool haveLine = false;
  std::size_t p = 0;
  // The current line holds a comma between digits (at `comma`), and how many values the
  // record still needed when it was reached. Only a record of reals is looked at: a
  // decimal comma can only have been meant where a real is read, and in a record of
  // integers ("3,0,1,1,1,51,1") every comma is a separator.
  std::size_t comma = std::string_view::npos;
  std::size_t neededAtLine = 0;
  bool holdsReals = false;
  for (const Field& f : fields) holdsReals = holdsReals || f.kind == Field::Kind::Real;
  // `readOn`: the record ends on this line all the same, so that a reading that keeps
  // its errors can go on with the next record.
  const auto decimalComma = [&](std::size_t values, std::string_view why, bool readOn = false) {
    std::string text = where(fileName_, line_) + ", " + recordText() + ": se encontró " + shownText(line) + ", " +
                       std::to_string(values) + (values == 1 ? " valor" : " valores") + " donde el registro necesita " +
                       std::to_string(neededAtLine) + std::string(why) + "; " + pointHint(line);
    if (!readOn || kept_ == nullptr) raise(std::move(text));
    kept_->push_back(InputProblem{line_, std::string(recordName), std::move(text)});
  };
  // The record ends on the current line: a comma between digits there is a separator,
  // which the engineer is told of when the record holds reals.
  const auto endsHere = [&] {
    if (comma == std::string_view::npos || !holdsReals || !warn_) return;
    warn_(where(fileName_, line_) + ", " + recordText() + ": las comas de " + shownText(line) +
          " se han leído como separadores de valores (el separador decimal es el punto)");
  };
  // A repeat count "r*c" (or "r*" for r null values) still to be handed out.
  int repeatLeft = 0;
  std::string_view repeatValue;
  bool repeatNull = false;

  for (std::size_t k = 0; k < fields.size();) {
    const Field& field = fields[k];
    if (repeatLeft > 0) {
      if (!repeatNull) store(k, repeatValue);
      --repeatLeft;
      ++k;
      continue;
    }

    // Next token, passing over lines that hold no value.
    for (;;) {
      if (!haveLine) {
        if (!nextLine(line)) {
          raise(where(fileName_, line_) + ": fin del archivo en el " + recordText() + ", campo " +
                field.name + ": se esperaba " + expected(field));
        }
        haveLine = true;
        p = 0;
        comma = holdsReals ? commaBetweenDigits(line) : std::string_view::npos;
        neededAtLine = fields.size() - k;
      }
      while (p < line.size() && isSeparator(line[p])) ++p;
      if (p < line.size()) break;
      if (comma != std::string_view::npos)
        decimalComma(valuesOnLine(line), ", y el registro seguiría en la línea siguiente");
      haveLine = false;
    }
    // A slash ends the record; the fields not read keep their values.
    if (line[p] == '/') {
      endsHere();
      if (observer_) endTrace(true);
      return;
    }
    const std::size_t start = p;
    while (p < line.size() && !isSeparator(line[p]) && line[p] != '/') ++p;
    const std::string_view token = line.substr(start, p - start);

    const std::size_t star = token.find('*');
    if (star == std::string_view::npos) {
      store(k, token);
      ++k;
      continue;
    }
    int count = 0;
    if (parseInteger(token.substr(0, star), count) != IntResult::Ok || count <= 0 ||
        !isDigit(token[0])) {
      if (observer_) {
        trace_.texts[k] = std::string(token);
        trace_.lines[k] = line_;
        if (trace_.firstLine == 0) trace_.firstLine = line_;
      }
      badValue(k, "un contador de repetición positivo antes de \"*\"", token);
      ++k;  // kept: the token stands for one value, refused
      continue;
    }
    repeatLeft = count;
    repeatValue = token.substr(star + 1);
    repeatNull = repeatValue.empty();
  }

  // Values left over on the comma line tell of a decimal comma; a note after the
  // values ("13.5,16.0 ! tramo") is ignored as on any other line, up to its end.
  if (comma != std::string_view::npos) {
    while (p < line.size() && isSeparator(line[p])) ++p;
    if (repeatLeft > 0 || (p < line.size() && line[p] != '/' && isNumber(tokenAt(line, p)))) {
      decimalComma(valuesOnLine(line), "", true);
      if (observer_) endTrace(true);
      return;
    }
  }
  endsHere();
  if (observer_) endTrace(true);
}

std::string FreeFormatReader::message(std::string_view recordName, std::string_view what) const {
  return where(fileName_, line_) + ", registro \"" + std::string(recordName) + "\": " + std::string(what);
}

void FreeFormatReader::fail(std::string_view recordName, std::string_view what) const {
  throw InputError(message(recordName, what));
}

void FreeFormatReader::error(std::string_view recordName, std::string_view what) {
  if (kept_ == nullptr) fail(recordName, what);
  kept_->push_back(InputProblem{line_, std::string(recordName), message(recordName, what)});
}

bool FreeFormatReader::refused(const void* target) const {
  for (const void* t : refused_)
    if (t == target) return true;
  return false;
}

}  // namespace kavor
