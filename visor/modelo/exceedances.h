// The fibre, the term and the limit of the points a stress check lists. The report
// prints only hypothesis, span, section and stress; for every section the engine
// checks four stresses in a fixed order (top and bottom fibre at short term, then top
// and bottom at long term) and lists those past their limit. A listed row can
// therefore be only one of the four stresses that passes the limit of its term, in
// that order among the rows of the same section, and, at the sections the stress
// tables print, the one whose printed value it repeats. Where every reading that fits
// agrees, the fibre, the term and the limit are known.
#pragma once

#include "visor/modelo/model.h"

namespace kavor::modelo {

void inferExceedanceDetails(Stage& stage);

}  // namespace kavor::modelo
