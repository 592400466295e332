// Tendon groups of a stage: reading and echo of the stage's block, layout as
// parabolic arcs (eccentricity and slope at the control sections), friction along the
// tendons and its report block.
#pragma once

#include "engine/driver/run.h"

namespace kavor {

void readAndLayOutTendons(Run& run);
void computeFriction(Run& run);

}  // namespace kavor
