// The hyperstatic moment of prestress per unit anchorage force at the intermediate
// support of a two-span deck: the HIPRET.TXT row of the last control section of span 1,
// found by its span and section numbers whatever the number of control sections.
#pragma once

#include <string>
#include <vector>

#include "sequencer/design/tables.h"

namespace Dimensionado {

struct LambdaValue {
  bool ok = false;
  std::string error;
  float lambda = 0;  // m
};

// The rows of span 1 must be its sections 1, 2, ... in order; with `expectedSections`
// > 0 there must be exactly that many.
LambdaValue lambdaAtFirstSupport(const std::vector<HyperRow>& rows, int expectedSections = 0);

}  // namespace Dimensionado
