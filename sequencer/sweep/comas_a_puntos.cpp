/*
 * Changes the caller's lines in place: "0,5" becomes "0.5", length unchanged.
 */
#include "sequencer/sweep/comas_a_puntos.h"

#include <algorithm>

namespace Util {

void ComasAPuntos(TextLines& text) {
  for (std::string& line : text.lines) std::replace(line.begin(), line.end(), ',', '.');
}

}  // namespace Util
