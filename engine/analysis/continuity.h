// Continuity of the deck over its interior supports by the force method: Simpson
// integration over the control sections of a span, the flexibility matrix of the
// interior-support moments with the spans not yet complete cut out, the band solver,
// and the superposition of the continuity moments on the simply supported results.
#pragma once

#include "engine/format/text_writer.h"
#include "engine/store/store.h"

namespace kavor {

// Composite Simpson rule over N equally spaced ordinates f(1..N) on a length L.
float simpson(const RealT1<MAXSECC>& f, float L, int N);

// FLEX of stage slot `stage` for NVANOS-1 redundants (band form).
void buildFlexibility(Store& st, int stage);

// Solves FLEX·X = DROT in place for n unknowns. mode 2 solves with the factors left by
// an earlier call; any other mode factorises FLEX first and reports a non-positive
// pivot in the report.
void bandSolve(Store& st, TextWriter& res, int n, int mode);

// Simply supported moments and shears of one load case at every control section.
using SectionTable = RealT2<MAXVANOS, MAXSECC>;

// Abscissae x of the control sections of every span, as spanAbscissae gives them, and
// their fractions x/L of the span length: the same for every load case of the deck, so
// that a series of cases (the positions of the vehicle) divides them out once.
struct SectionAbscissae {
  float x[MAXVANOS + 1][MAXSECC + 1];
  float fraction[MAXVANOS + 1][MAXSECC + 1];
  explicit SectionAbscissae(const Store& st);
};

// MTOT(.,.,k), VTOT(.,.,k), RTOT(.,k) from the simply supported values M0, V0, the
// reactions REACI/REACD(.,k) and the continuity moments MHIPI/MHIPD(.,k).
void superpose(Store& st, int k, const SectionTable& M0, const SectionTable& V0,
               const SectionAbscissae& abscissae);

// The same with the own load cases MOMK(.,.,k), CORK(.,.,k) as the source.
void superposeOwnCase(Store& st, int k, const SectionAbscissae& abscissae);

}  // namespace kavor
