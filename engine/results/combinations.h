// Combination of actions of a stage slot: hypotheses, accumulated same-sign values,
// largest and smallest service values, and MOMENTAC.TXT.
#pragma once

#include "engine/driver/run.h"

namespace kavor {

void combineActions(Run& run, float coef1, float psi1, float psi2);

// The sections whose values the report rows show: every fifth one (1, 6, 11, ...), as
// everyFifthSection takes them. Values that serve those rows alone are formed there only.
constexpr int kReportedSectionStep = kShownSectionStep;
inline bool reportedSection(int s) { return (s - 1) % kReportedSectionStep == 0; }
// A run that writes SECCIONES.TXT forms those values at every section.
inline bool formedSection(const Store& st, int s) { return st.COMPLETO || reportedSection(s); }
inline int formedSectionStep(const Store& st) { return st.COMPLETO ? 1 : kReportedSectionStep; }

// Hypotheses whose service values a stage slot reports: the self weight alone in a
// construction stage, every hypothesis in the final situation.
inline int reportedHypotheses(const Store& st) {
  return st.IETAPA == st.NETAPAS + 1 ? st.NHIP : 1;
}

}  // namespace kavor
