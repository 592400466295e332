// Combination of actions of a stage slot: hypotheses, accumulated same-sign values,
// largest and smallest service values, and MOMENTAC.TXT.
#pragma once

#include "engine/format/run.h"

namespace kavor {

void combineActions(Run& run, float coef1, float psi1, float psi2);

}  // namespace kavor
