// Deflections of the completed spans under the permanent loads and the prestress,
// and the span deflection solver (second differences, y = 0 at both supports).
#pragma once

#include "engine/driver/run.h"

namespace kavor {

void deflections(Run& run);

// For each of two loads ra, rb: y(1) = y(N) = 0 and y(i-1) - 2 y(i) + y(i+1) = -r(i) at
// the interior sections.
void solveSpanDeflections(const RealT1<MAXSECC>& ra, const RealT1<MAXSECC>& rb, int N,
                          RealT1<MAXSECC>& ya, RealT1<MAXSECC>& yb);

}  // namespace kavor
