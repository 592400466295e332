// Numbers as the sequencer writes them into step files, result rows and window fields:
// in their shortest decimal form, fixed point, without trailing zeros or a trailing
// separator. A single-precision value keeps at most 7 significant digits and a double
// at most 15, so the noise of the binary representation never shows (16653.29 stays
// 16653.29, 0.1f is 0.1, 10.0 is 10).
#pragma once

#include <string>

namespace Util {

std::string shortestText(float value, char separator = '.');
std::string shortestText(double value, char separator = '.');

// `value` rounded to `decimals` places, an exact half going to the even neighbour.
double roundDecimals(double value, int decimals);

}  // namespace Util
