// Control sections of the deck: their section properties (and GEOM.TXT), the stage
// that casts each of them and the stage that completes each span.
#pragma once

#include "engine/format/run.h"

namespace kavor {

void discretiseDeck(Run& run);

}  // namespace kavor
