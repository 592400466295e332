// Staged analysis under the permanent loads: the self-weight table and the
// cantilevers of the spans under construction (once, before the stage loop), and the
// load cases of one phase of a stage (self weight; in the final situation the live-load
// envelopes copied into cases 4 to 7, dead load and thermal gradient).
#pragma once

#include "engine/format/run.h"

namespace kavor {

void setUpSelfWeightAndCantilevers(Run& run);

// Runs with IETAPA and IFASE set. In the final situation it first runs the vehicle
// and the uniform live-load envelopes.
void analysePhase(Run& run);

}  // namespace kavor
