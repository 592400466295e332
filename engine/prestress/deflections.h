// Deflections of the completed spans under the permanent loads and the prestress,
// and the span deflection solver (second differences, y = 0 at both supports).
#pragma once

#include "engine/driver/run.h"

namespace kavor {

void deflections(Run& run);

// y(1) = y(N) = 0 and y(i-1) - 2 y(i) + y(i+1) = -r(i) at the interior sections. N >= 4.
void solveSpanDeflection(const RealT1<MAXSECC>& r, int N, RealT1<MAXSECC>& y);

}  // namespace kavor
