// Live-load envelopes of the final situation: the three-axle vehicle moved over the
// deck in 80 positions, and the uniform live load on every combination of whole spans.
#pragma once

#include "engine/driver/run.h"

namespace kavor {

void vehicleEnvelope(Run& run);      // factorises FLEX at its first position
void uniformLoadEnvelope(Run& run);  // solves with the factors left by the vehicle

}  // namespace kavor
