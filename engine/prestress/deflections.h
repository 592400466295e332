// Deflections of the completed spans under the permanent loads and the prestress,
// and the span deflection solver (second differences, y = 0 at both supports).
#pragma once

#include "engine/format/run.h"

namespace kavor {

void deflections(Run& run);

// For each of the loads r[l] (two or four, solved side by side):
// y[l](1) = y[l](N) = 0 and y(i-1) - 2 y(i) + y(i+1) = -r(i) at the interior sections.
template <int Loads>
void solveSpanDeflections(const RealT1<MAXSECC> (&r)[Loads], int N, RealT1<MAXSECC> (&y)[Loads]);

}  // namespace kavor
