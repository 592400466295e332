// Deflection table of the stage's final results (every deck).
#pragma once

#include "engine/format/run.h"

namespace kavor {

void printDeflectionTable(Run& run);

}  // namespace kavor
