// Time-dependent losses, prestress stresses at short and long term, elongation and
// elastic shortening, and the hyperstatic totals with HIPRET.TXT.
#pragma once

#include "engine/format/run.h"

namespace kavor {

void initialPrestressStresses(Run& run);
void timeDependentLosses(Run& run);
void finalPrestressStresses(Run& run);
void elongation(Run& run);
void hyperstaticTotals(Run& run);

}  // namespace kavor
