// Results of a prestressed deck at the end of a stage slot: service efforts by
// hypothesis, adopted prestress with PERDIDAS.TXT, efforts with hyperstatics,
// reactions, stresses and their checks with FALLO.TXT.
#pragma once

#include "engine/format/run.h"

namespace kavor {

void serviceEfforts(Run& run);     // "ESFUERZOS EN SERVICIO DEBIDO A ACCIONES EXTERIORES"
void adoptedPrestress(Run& run);   // group blocks and PERDIDAS.TXT (after the required-force table)
void stressResults(Run& run);

// The admissible stresses of the current stage slot (T/m2, tension positive), as the
// stress checks compare them, in double precision.
struct StressLimits {
  double tensionShort = 0, tensionLong = 0, compressionShort = 0, compressionLong = 0;
};
StressLimits stressLimits(const Store& st);      // efforts with hyperstatics, reactions, stresses, checks
}  // namespace kavor
