// What the two live-load envelopes share: the solution of one scratch load case on the
// continuous beam of the final situation, from the simply supported results of its
// spans, and the span rows of the envelope blocks of the report.
#pragma once

#include "engine/analysis/continuity.h"
#include "engine/analysis/span_statics.h"
#include "engine/format/run.h"

namespace kavor {

// What the solution of a live-load case may know of its spans without reading their
// diagrams: the spans whose simply supported diagram came out exact zeros (no load on
// them), set by analyseLiveLoadSpan; and, found once for the deck, the spans whose length
// and stiffness let such a span turn by exactly zero at its ends (a positive finite
// length, at least three sections, no zero or NaN stiffness). Most spans of a case carry
// nothing: a vehicle position loads one or two of them, a uniform case one.
struct UnloadedSpans {
  bool zero[MAXVANOS + 1] = {};
  bool regular[MAXVANOS + 1] = {};
  bool regularKnown = false;
};

// Simply supported span j of live-load case k under `loads` (no end moments):
// REACI/REACD(j,k) and the span's moments and shears into M0, V0. `span` is scratch.
// `unloaded`, when given, learns whether the span carried nothing.
void analyseLiveLoadSpan(Store& st, int j, int k, const PointLoads& loads, SpanDiagram& span,
                         SectionTable& M0, SectionTable& V0, UnloadedSpans* unloaded = nullptr);

// Adds the continuity moments to the simply supported moments M0 and shears V0 of case
// k (REACI/REACD(.,k) already set): end rotations of every span, the rotation mismatch
// over the interior supports solved with FLEX in `solveMode` (1 factorises FLEX, 2
// reuses its factors), MHIPI/MHIPD(.,k), and MTOT/VTOT/RTOT(.,k).
// `abscissae` are the deck's (SectionAbscissae(run.st)). `unloaded`, when given, spares
// the reading of the diagrams of the spans that carried nothing; the result is the same.
void solveOnContinuousBeam(Run& run, int k, const SectionTable& M0, const SectionTable& V0,
                           int solveMode, const SectionAbscissae& abscissae,
                           UnloadedSpans* unloaded = nullptr);

// For every span: the heading with the column numbers and the rows M POS, M NEG,
// Q POS, Q NEG at every fifth control section.
void printEnvelopeRows(Run& run, const SectionTable& mpos, const SectionTable& mneg,
                       const SectionTable& vpos, const SectionTable& vneg);

}  // namespace kavor
