#include "engine/format/round_trip.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/format/fixed_format.h"
#include "engine/format/fixed_format_inl.h"

namespace kavor::fmt {
namespace {

// Powers of ten that double precision holds exactly, 10^0 to 10^22.
constexpr double kExactTenTo[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The rare value whose scaling would need an inexact power of ten (below about 1e-14
// or above about 1e30, and the subnormal numbers): the C library's own conversion.
char* putByLibrary(char* p, float value) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  std::memcpy(p, text, static_cast<std::size_t>(n));
  return p + n;
}

}  // namespace

char* putRoundTrip(char* p, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  if (biased == 0xff) {
    if ((bits & 0x7fffff) != 0) return static_cast<char*>(std::memcpy(p, "nan", 3)) + 3;
    if (negative) *p++ = '-';
    return static_cast<char*>(std::memcpy(p, "inf", 3)) + 3;
  }
  if ((bits & 0x7fffffff) == 0) {
    if (negative) *p++ = '-';
    *p++ = '0';
    return p;
  }
  // A whole number below 2^24 (most loads and many results at the supports) is its
  // digits, as "%.9g" writes it: at most eight of them.
  // (The range is tested first: a conversion of a larger value would be undefined.)
  const std::int32_t n = value < 16777216.0f && value > -16777216.0f ? static_cast<std::int32_t>(value) : 0;
  if (n != 0 && static_cast<float>(n) == value) {
    if (negative) *p++ = '-';
    char digits[10];
    char* end = digits + sizeof digits;
    char* start = detail::digitsOf(end, static_cast<unsigned>(n < 0 ? -n : n));
    std::memcpy(p, start, static_cast<std::size_t>(end - start));
    return p + (end - start);
  }
  const double a = std::fabs(static_cast<double>(value));
  // The decimal exponent e, 10^e <= a < 10^(e+1): log10(2) times the binary one, or
  // one more, as the scaled value tells. Each try is one correctly rounded product or
  // quotient by an exact power of ten.
  int e = ((biased - 127) * 78913) >> 18;  // floor((biased - 127) * log10(2))
  auto scale = [a](int shiftUp) {  // a * 10^shiftUp, |shiftUp| <= 22
    return shiftUp >= 0 ? a * kExactTenTo[shiftUp] : a / kExactTenTo[-shiftUp];
  };
  if (biased == 0 || 8 - e > 22 || 8 - (e + 1) < -22) return putByLibrary(p, value);
  double scaled = scale(8 - e);
  if (scaled >= 1e9) {
    ++e;
    scaled = scale(8 - e);
  }
  // Rounded to nearest, ties to even, as the conversion of printf rounds the exact value
  // (the scaled value is within half a unit of the 17th digit of it).
  // Adding and taking away 2^52 leaves the nearest whole number, ties to even, in the
  // rounding of every operation (scaled < 2^30).
  constexpr double kTwoTo52 = 4503599627370496.0;
  const double sum = scaled + kTwoTo52;
  auto digits = static_cast<std::uint32_t>(sum - kTwoTo52);
  if (digits >= 1000000000u) {  // 999999999.5 and above round up to a tenth digit
    digits /= 10;
    ++e;
  } else if (digits < 100000000u) {  // not reached: scaled >= 1e8
    return putByLibrary(p, value);
  }
  // The text is put together in a scratch line with copies of a constant size (longer
  // than the digits they carry: what goes past the end is written over or left out),
  // then goes to p in one copy of kRoundTripChars bytes.
  char nine[16] = {};
  detail::digitsOf(nine + 9, digits);
  int kept = 9;
  while (nine[kept - 1] == '0') --kept;
  char line[32];
  char* q = line;
  if (negative) *q++ = '-';
  if (e >= -4 && e <= 8) {
    if (e >= 0) {
      // Integer part, then the point and the rest of the digits, if any.
      const int whole = e + 1;
      std::memcpy(q, nine, 9);
      q += whole;
      if (kept > whole) {
        *q = '.';
        std::memcpy(q + 1, nine + whole, 8);
        q += 1 + (kept - whole);
      }
    } else {
      std::memcpy(q, "0.000", 5);
      q += 1 - e;  // "0." and the zeros after the point
      std::memcpy(q, nine, 9);
      q += kept;
    }
  } else {
    *q = nine[0];
    if (kept > 1) {
      q[1] = '.';
      std::memcpy(q + 2, nine + 1, 8);
      q += 1 + kept;
    } else {
      q += 1;
    }
    *q++ = 'e';
    *q++ = e < 0 ? '-' : '+';
    const int magnitude = e < 0 ? -e : e;
    *q++ = static_cast<char>('0' + magnitude / 10);
    *q++ = static_cast<char>('0' + magnitude % 10);
  }
  std::memcpy(p, line, kRoundTripChars);
  return p + (q - line);
}

}  // namespace kavor::fmt
