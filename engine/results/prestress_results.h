// Results of a prestressed deck at the end of a stage slot: service efforts by
// hypothesis, adopted prestress with PERDIDAS.TXT, efforts with hyperstatics,
// reactions, stresses and their checks with FALLO.TXT.
#pragma once

#include "engine/format/run.h"

namespace kavor {

void serviceEfforts(Run& run);     // "ESFUERZOS EN SERVICIO DEBIDO A ACCIONES EXTERIORES"
void adoptedPrestress(Run& run);   // group blocks and PERDIDAS.TXT (after the required-force table)
void stressResults(Run& run);      // efforts with hyperstatics, reactions, stresses, checks
}  // namespace kavor
