/*
 * Cuts the engine's text into views and turns fields into numbers, and numbers back into JSON
 * text. The functions that return string_view copy no characters, so the text passed in must
 * outlive the result. parseNumber does copy the trimmed field into its Number, and jsonNumberText
 * works from that text rather than from the double, so the printed digits survive. A field that
 * can't be read is reported through a flag or a return value.
 */
#include "visor/modelo/text_fields.h"

#include <charconv>
#include <cmath>

namespace kavor::modelo {

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A guess of 40 characters a line, used only to save reallocations; longer or shorter lines work
  // the same.
  lines.reserve(text.size() / 40 + 1);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // An unterminated last line runs to the end of the text, and start then passes the size and
    // ends the loop. "a\n\nb" gives "a", "" and "b"; "a\n" gives just "a".
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  s = trimRight(s);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

Number parseNumber(std::string_view field, bool* bad) {
  Number n;
  if (bad) *bad = false;
  field = trim(field);
  if (field.empty()) return n;
  n.text.assign(field);
  // Returns with `bad` still false: a field of asterisks has no value but isn't reported as
  // unreadable.
  if (field.find_first_not_of('*') == std::string_view::npos) return n;
  std::string_view digits = field;
  // from_chars takes a leading minus but not a plus. A lone "+" leaves nothing to parse and ends
  // up as bad.
  if (digits.front() == '+') digits.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // Fortran exponents may be written with D.
  if (ec != std::errc() || end != digits.data() + digits.size()) {
    // For "1.5D+03" the first attempt stops at the D, before the end of the field; the copy
    // "1.5E+03" then gives 1500. Words and out-of-range values also come through here, fail again
    // and are marked bad.
    std::string alt(digits);
    for (char& c : alt)
      if (c == 'D' || c == 'd') c = 'E';
    const auto r = std::from_chars(alt.data(), alt.data() + alt.size(), v);
    if (r.ec != std::errc() || r.ptr != alt.data() + alt.size()) {
      if (bad) *bad = true;
      return n;
    }
  }
  // "inf", "nan", "Infinity" and the like are words, not values a run prints: a field
  // that holds one is taken as no number, and its text stays for the message.
  if (!std::isfinite(v)) {
    if (bad) *bad = true;
    return n;
  }
  n.value = v;
  return n;
}

bool parseInt(std::string_view field, int& out) {
  field = trim(field);
  if (field.empty()) return false;
  if (field.front() == '+') field.remove_prefix(1);
  int v = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  // The whole field must be used up: "12.5" stops at the point and is refused. `out` is written
  // only on success, so the caller's value survives a failure.
  if (ec != std::errc() || end != field.data() + field.size()) return false;
  out = v;
  return true;
}

std::vector<std::string_view> cutFields(std::string_view line, size_t start,
                                        const std::vector<int>& widths) {
  std::vector<std::string_view> out;
  out.reserve(widths.size());
  size_t pos = start;
  for (int w : widths) {
    // The result has one entry for each width however short the line is, so callers can index it
    // by column. "abcde" cut from 0 with widths 3, 3, 3 gives "abc", "de" and "". The test also
    // keeps substr from throwing on a start past the end.
    if (pos >= line.size()) {
      out.emplace_back();
    } else {
      out.push_back(line.substr(pos, static_cast<size_t>(w)));
    }
    pos += static_cast<size_t>(w);
  }
  return out;
}

std::vector<std::string_view> cutRepeated(std::string_view line, size_t start, int width) {
  std::vector<std::string_view> out;
  // Only trailing blanks go: a blank field between two values stays as an entry, so positions
  // still count. `width` must be above zero for pos to advance.
  line = trimRight(line);
  for (size_t pos = start; pos < line.size(); pos += static_cast<size_t>(width))
    out.push_back(line.substr(pos, static_cast<size_t>(width)));
  return out;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && !(line[j] == ' ' || line[j] == '\t' || line[j] == ',' || line[j] == '\r')) ++j;
    // Nothing is left after trailing separators, so no empty word is added. A run of separators
    // counts as one: "1,,2" gives two words.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string jsonNumberText(const Number& n) {
  if (!n.ok()) return "null";
  std::string_view t = n.text;
  std::string out;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (!t.empty() && t.front() == '-') {
    out += '-';
    t.remove_prefix(1);
  }
  // ".5" becomes "0.5", and "-.5" becomes "-0.5" because the sign is already written.
  if (!t.empty() && t.front() == '.') out += '0';
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.') {
      // JSON needs a digit after the point: "140." is 140, "1.E5" is 1E5.
      const bool digitFollows = i + 1 < t.size() && t[i + 1] >= '0' && t[i + 1] <= '9';
      if (digitFollows) out += c;
    } else if (c == 'D' || c == 'd') {
      out += 'E';
    } else {
      out += c;
    }
  }
  // Leading zeros ("007") are not JSON: drop them before another digit.
  size_t first = out.front() == '-' ? 1 : 0;
  while (out.size() > first + 1 && out[first] == '0' && out[first + 1] >= '0' && out[first + 1] <= '9')
    out.erase(first, 1);
  return out;
}

}  // namespace kavor::modelo
