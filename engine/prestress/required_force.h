// Hyperstatic effects of prestress per unit anchorage force (initial and deferred
// mode) and the prestress force that every built section requires, TRAZADO.TXT, and
// the design of group 1 in option 3.
#pragma once

#include "engine/format/run.h"

namespace kavor {

enum class HyperstaticMode { Initial, Deferred };

void unitHyperstatic(Run& run, HyperstaticMode mode);
void requiredForce(Run& run);
// The required-force table of the final results (not under option 4).
void printRequiredForceTable(Run& run);

}  // namespace kavor
