// Statically determinate pieces of the deck: the simply supported span under the
// load stretches of one case, up to three point loads and two end moments, and the
// two cantilevers that hang from a support while a span is being cast.
//
// Sign convention: sagging moments positive, V = dM/dx with x from the left support.
#pragma once

#include "engine/store/store.h"

namespace kavor {

// Moment and shear at the control sections of one span (index 1..NSECC).
struct SpanDiagram {
  RealT1<MAXSECC> M, V;
  float RL = 0, RR = 0;  // left and right reactions, upward positive
};

struct PointLoads {
  int np = 0;                 // 0 to 3
  float a[3] = {0, 0, 0};     // local abscissae
  float P[3] = {0, 0, 0};     // magnitudes, downward positive
};

// Simply supported span i under the load stretches of case k (clipped to the current
// phase IETAPA/IFASE), the point loads, the end moments ML, MR and the shears VL, VR
// that what hangs from the supports delivers to them. True when the span carries
// nothing (no load, no end moments, a positive finite length): its moments and shears
// are then exact zeros (+0) at every section, which `out` is left without (its M and V
// stay as they were; only the reactions are set).
bool analyseSpan(const Store& st, int i, int k, const PointLoads& loads, float ML, float MR,
                 float VL, float VR, SpanDiagram& out);

// Cantilever fixed at the left support of span i with its tip at local abscissa c.
void analyseRightCantilever(const Store& st, int i, int k, float c, SpanDiagram& out);

// Cantilever fixed at the right support of span i with its tip at local abscissa c.
void analyseLeftCantilever(const Store& st, int i, int k, float c, SpanDiagram& out);

}  // namespace kavor
