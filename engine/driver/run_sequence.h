// The run sequence of the engine over an open input and report: reading, the
// section-type table, and for options 2 to 4 the discretisation and the stage loop.
#pragma once

#include "engine/format/run.h"

namespace kavor {

// Runs everything after the files are open. Bad input throws InputError; what was
// written to the report before stays there.
void runSequence(Run& run);

// The record of adopted anchorage forces of the current stage (option 4).
void readAdoptedForces(Run& run);

}  // namespace kavor
