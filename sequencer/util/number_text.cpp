#include "sequencer/util/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Util {

namespace {

std::string fixedText(double value, int significantDigits, char separator) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0) return "0";  // also for -0

  // The digits come from the exponent form, which rounds to the wanted number of
  // significant digits; they are then laid out in fixed point.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, value);
  const char* p = buffer;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::string digits(1, *p++);
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') digits += *p++;
  }
  const int exponent = std::atoi(p + 1);  // p points at 'e'
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text;
  if (exponent >= 0) {
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      text = digits + std::string(integerDigits - digits.size(), '0');
    } else {
      text = digits.substr(0, integerDigits) + separator + digits.substr(integerDigits);
    }
  } else {
    text = std::string("0") + separator + std::string(static_cast<std::size_t>(-exponent - 1), '0') +
           digits;
  }
  return negative ? "-" + text : text;
}

}  // namespace

std::string shortestText(float value, char separator) {
  return fixedText(static_cast<double>(value), 7, separator);
}

std::string shortestText(double value, char separator) { return fixedText(value, 15, separator); }

double roundDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;
}

}  // namespace Util
