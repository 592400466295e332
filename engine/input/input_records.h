// Reading of kavor.dat, records 1 to 13, with their echo in the report and the checks
// that keep every count and index inside the tables of the store.
#pragma once

#include "engine/format/run.h"

namespace kavor {

// Records 1 to 7 (title, general data, spans and segments, construction process,
// section types), each group echoed as soon as it is read, the derived section-type
// values and the section-type table.
void readDeckAndSections(Run& run);

// Records 8 to 13 (materials and actions) and their echo.
void readMaterialsAndActions(Run& run);

}  // namespace kavor
