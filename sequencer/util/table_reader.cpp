/*
 * Reads text tables of label lines and number records from a string held in memory. Lines are
 * taken through nextLine, which moves the position and the line count forward and never back, so
 * calls must follow the order of the file. A failed read returns false and leaves its reason in
 * error_; the lines it took stay consumed. The check for the end looks ahead without moving.
 */
#include "sequencer/util/table_reader.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <climits>

namespace Util {

namespace {

// A comma separates values here and is no decimal sign: "1,5" is two numbers. Runs of separators
// count as one, so "1,,2" holds two values, not an empty one between.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal numeral: optional sign, digits with an optional point (at least one
// digit), optional exponent with E, e, D or d.
bool parseNumeral(std::string_view token, double& value) {
  std::string numeral;
  std::size_t p = 0;
  bool negative = false;
  // from_chars takes no leading '+', so the sign is kept apart and applied after the conversion.
  if (p < token.size() && (token[p] == '+' || token[p] == '-')) negative = token[p++] == '-';
  int digits = 0;
  while (p < token.size() && isDigit(token[p])) numeral += token[p++], ++digits;
  if (p < token.size() && token[p] == '.') {
    numeral += token[p++];
    while (p < token.size() && isDigit(token[p])) numeral += token[p++], ++digits;
  }
  if (digits == 0) return false;
  if (p < token.size() &&
      (token[p] == 'e' || token[p] == 'E' || token[p] == 'd' || token[p] == 'D')) {
    // from_chars knows no 'D' exponent, so "1.5D-3" is handed over as "1.5e-3".
    numeral += 'e';
    ++p;
    if (p < token.size() && (token[p] == '+' || token[p] == '-')) numeral += token[p++];
    int exponentDigits = 0;
    while (p < token.size() && isDigit(token[p])) numeral += token[p++], ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (p != token.size()) return false;
  auto [end, ec] = std::from_chars(numeral.data(), numeral.data() + numeral.size(), value);
  if (ec != std::errc() || end != numeral.data() + numeral.size()) return false;
  if (negative) value = -value;
  // The value is a double, yet anything beyond the single-precision range is refused, such as
  // 1e39.
  return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

std::string_view trimmed(std::string_view s) {
  // Quotes and separators go from the ends in any mixture, while blanks inside the text stay and
  // count in a comparison.
  while (!s.empty() && (isSeparator(s.front()) || s.front() == '"' || s.front() == '\''))
    s.remove_prefix(1);
  while (!s.empty() && (isSeparator(s.back()) || s.back() == '"' || s.back() == '\''))
    s.remove_suffix(1);
  return s;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    char x = a[k], y = b[k];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

TableReader::TableReader(std::string fileName, std::string content)
    : fileName_(std::move(fileName)), content_(std::move(content)) {}

bool TableReader::nextLine(std::string_view& line) {
  if (pos_ >= content_.size()) return false;
  std::size_t end = content_.find('\n', pos_);
  if (end == std::string::npos) end = content_.size();
  // The view points into content_ and holds only as long as that string is unchanged.
  line = std::string_view(content_).substr(pos_, end - pos_);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // After a last line without '\n' this is one past the size, which is why the tests on pos_ use
  // >= and <.
  pos_ = end + 1;
  ++line_;
  return true;
}

bool TableReader::fail(std::string_view what) {
  // line_ is the number of the line last taken, counted from 1 if it starts at 0. The constant
  // false lets callers return this call directly.
  error_ = fileName_ + ", línea " + std::to_string(line_) + ": " + std::string(what);
  return false;
}

bool TableReader::readLine(std::string& line) {
  std::string_view view;
  if (!nextLine(view)) {
    error_ = fileName_ + ": el archivo termina antes de lo esperado";
    return false;
  }
  line.assign(view);
  return true;
}

bool TableReader::readLabel(std::string_view label) {
  std::string line;
  if (!readLine(line)) return false;
  // Only the line is trimmed; the label is compared as given, so one with outer blanks or quotes
  // would never match.
  if (!sameIgnoringCase(trimmed(line), label))
    return fail("se esperaba la etiqueta \"" + std::string(label) + "\" y se encontró \"" +
                line + "\"");
  return true;
}

bool TableReader::readRecord(std::size_t count, std::vector<double>& values) {
  values.clear();
  // A record may run over several lines, and what follows its last value on a line is dropped.
  // With count 3, the lines "1 2" and "3 4" give 1, 2, 3, and the next read starts after the 4. A
  // count of 0 takes no line.
  while (values.size() < count) {
    std::string_view line;
    if (!nextLine(line)) {
      error_ = fileName_ + ": el archivo termina antes de lo esperado (faltan valores)";
      return false;
    }
    std::size_t p = 0;
    while (values.size() < count) {
      while (p < line.size() && isSeparator(line[p])) ++p;
      if (p >= line.size()) break;
      std::size_t end = p;
      while (end < line.size() && !isSeparator(line[end])) ++end;
      const std::string_view token = line.substr(p, end - p);
      double value = 0.0;
      // On failure, values keeps the numbers read before the bad token.
      if (!parseNumeral(token, value))
        return fail("se esperaba un número y se encontró \"" + std::string(token) + "\"");
      values.push_back(value);
      p = end;
    }
  }
  return true;
}

bool TableReader::atEnd() const {
  for (std::size_t p = pos_; p < content_.size(); ++p)
    if (!isSeparator(content_[p]) && content_[p] != '\n') return false;
  return true;
}

bool isWholeNumber(double value) {
  // The limits keep a later conversion to int in range: 3.0 passes, 2.5 and 3e9 do not.
  return std::isfinite(value) && value == std::floor(value) && value >= INT_MIN &&
         value <= INT_MAX;
}

}  // namespace Util
