// The prestress force that one control section requires under one combination
// hypothesis: the force at which the more demanding extreme fibre reaches the tensile
// limit, carried back through the time-dependent losses and the friction of group 1 to
// the anchorage. Also the tendon count of a designed anchorage force.
#pragma once

#include "engine/input/deck_records.h"  // tendonCount
#include "engine/store/store.h"

namespace kavor {

struct SectionForce {
  float PMINIMA = 0;  // force needed in service, after all losses
  float Pmax = 0;     // the larger of the two fibre forces: beyond it the other fibre cracks
  float PERDDIF = 0;  // time-dependent losses, PMINIMA - PINST (negative)
  float PINST = 0;    // force needed after the instantaneous losses
  float PANCL = 0;    // force needed at the anchorage
};

// Section s of span j, hypothesis h, on the eccentricity, friction ratio and unit
// hyperstatic moment of group 1; `tensileLimit` is the admissible tensile stress. Uses
// EP, EMOD and the material values of the store.
SectionForce requiredForceAt(const Store& st, int j, int s, int h, float tensileLimit);

// tendonCount(), the tendons of an anchorage force, is declared with the records: the
// adopted forces of option 4 are counted as they are read.

}  // namespace kavor
