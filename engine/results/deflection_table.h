// Deflection table of the stage's final results (every deck).
#pragma once

#include <array>

#include "engine/format/run.h"

namespace kavor {

void printDeflectionTable(Run& run);

// The six columns of the table at section n of span j, m, upward positive: self weight,
// self weight and dead load, initial prestress, self weight and initial prestress, self
// weight, dead load and initial prestress, and the long-term deflection.
using DeflectionColumns = std::array<float, 6>;
DeflectionColumns deflectionColumns(const Store& st, int j, int n);

}  // namespace kavor
