// Deflection table of the stage's final results (every deck).
#pragma once

#include "engine/store/run.h"

namespace kavor {

void printDeflectionTable(Run& run);

}  // namespace kavor
