// Live-load envelopes of the final situation: the three-axle vehicle moved over the
// deck in 80 positions, and the uniform live load on every combination of whole spans.
#pragma once

#include "engine/analysis/continuity.h"
#include "engine/format/run.h"

namespace kavor {

// The vehicle factorises FLEX at its first position; the uniform live load solves with
// the factors it leaves. `abscissae` are the deck's, SectionAbscissae(run.st).
void vehicleEnvelope(Run& run, const SectionAbscissae& abscissae);
void uniformLoadEnvelope(Run& run, const SectionAbscissae& abscissae);
inline void vehicleEnvelope(Run& run) { vehicleEnvelope(run, SectionAbscissae(run.st)); }
inline void uniformLoadEnvelope(Run& run) { uniformLoadEnvelope(run, SectionAbscissae(run.st)); }

// Load-case slot in which the live-load cases (the vehicle positions, the spans loaded
// alone) are solved one after another: each is folded into its envelope as it is
// solved, and no later step reads one. The own cases of the final situation take the
// slot over.
constexpr int kLiveLoadCase = 1;

// Position p (1..80) of the vehicle solved on the continuous beam in slot kLiveLoadCase,
// FLEX factorised (solveMode 1) or its factors reused (2): REACI/REACD, MHIPI/MHIPD,
// RTOT and MTOT/VTOT, the moments and shears distributed transversally by CREPARTO,
// and taken into the envelope MCARROMAX ... RCARROMIN.
void solveVehiclePosition(Run& run, int p, int solveMode);

// Span k loaded alone by the uniform live load, solved in slot kLiveLoadCase with the
// factors of FLEX, and added to the envelope MSCPOS ... RSCNEG.
void solveUniformLoadCase(Run& run, int k);

}  // namespace kavor
