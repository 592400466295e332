// Tendon groups of a stage: reading and echo of the stage's block, layout as
// parabolic arcs (eccentricity and slope at the control sections), friction along the
// tendons and its report block.
#pragma once

#include "engine/format/run.h"

namespace kavor {

void readAndLayOutTendons(Run& run);
void computeFriction(Run& run);

// Accumulated angular deviation ALFAC and developed length XACUM of one group from its
// start, at the control sections of its spans up to its last covered one (the values
// beyond it are not set).
struct TendonPath {
  float& ALFAC(int j, int s) { return alfa[j][s]; }
  float& XACUM(int j, int s) { return x[j][s]; }
  float ALFAC(int j, int s) const { return alfa[j][s]; }
  float XACUM(int j, int s) const { return x[j][s]; }
  float alfa[MAXVANOS + 1][MAXSECC + 1];
  float x[MAXVANOS + 1][MAXSECC + 1];
};
TendonPath tendonPath(const Store& st, int g);

}  // namespace kavor
