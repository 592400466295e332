// A single-precision number as the shortest text of at most nine significant digits
// that gives it back: what printf's "%.9g" writes, trailing zeros of the digits left
// out. Nine significant digits always tell two floats apart, so a reader that rounds
// the text to the nearest float (strtof, std::from_chars, pandas, awk in double and
// then to float) gets the engine's value bit for bit. For the side table of every
// section, where a few hundred thousand values go out in one run.
#pragma once

namespace kavor::fmt {

// Room the longest text takes ("-1.17549435e-38").
constexpr int kRoundTripChars = 16;

// Writes `value` at p and returns the end of the text; p must have kRoundTripChars
// bytes of room. Infinities and NaN are "inf", "-inf" and "nan".
char* putRoundTrip(char* p, float value);

}  // namespace kavor::fmt
