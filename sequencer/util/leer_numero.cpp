#include "sequencer/util/leer_numero.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Util {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Converts a numeral written with ',' as its decimal separator: optional sign, digits
// with at most one ',', at least one digit, optional exponent. Blanks around it are
// allowed, as in a typed field.
std::optional<float> convertWithComma(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);

  std::string numeral;
  std::size_t p = 0;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
    if (s[p] == '-') numeral += '-';
    ++p;
  }
  int mantissaDigits = 0;
  while (p < s.size() && isDigit(s[p])) numeral += s[p++], ++mantissaDigits;
  if (p < s.size() && s[p] == ',') {
    numeral += '.';
    ++p;
    while (p < s.size() && isDigit(s[p])) numeral += s[p++], ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
    numeral += 'e';
    ++p;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) numeral += s[p++];
    int exponentDigits = 0;
    while (p < s.size() && isDigit(s[p])) numeral += s[p++], ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (p != s.size()) return std::nullopt;

  float value = 0.0f;
  const char* first = numeral.data();
  if (*first == '-') ++first;  // from_chars takes no '+', and the sign is put back below
  auto [end, ec] = std::from_chars(first, numeral.data() + numeral.size(), value);
  if (ec != std::errc() || end != numeral.data() + numeral.size() || !std::isfinite(value))
    return std::nullopt;
  return numeral.front() == '-' ? -value : value;
}

}  // namespace

std::optional<float> LeerNumero(std::string_view texto) {
  // The first '.' is taken as the decimal separator: at the start it stands for "0,".
  std::string text(texto);
  const std::size_t point = text.find('.');
  if (point == 0)
    text = "0," + text.substr(1);
  else if (point != std::string::npos)
    text[point] = ',';
  return convertWithComma(text);
}

}  // namespace Util
