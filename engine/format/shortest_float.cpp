/*
 * Formats a float with std::to_chars on the stack; the returned end pointer bounds the
 * unterminated text.
 */
#include "engine/format/shortest_float.h"

#include <charconv>

namespace kavor::fmt {

std::string shortestFloat(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace kavor::fmt
