// Design efforts for the ultimate limit state and their report block.
#pragma once

#include "engine/format/run.h"

namespace kavor {

void designEfforts(Run& run);       // MDPOSH.. and their envelopes, at the sections shown
void printDesignEfforts(Run& run);  // last block of the stage's final results

}  // namespace kavor
