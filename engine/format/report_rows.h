// Which values the report rows show: the control sections of a row that runs along a
// span, and the hypotheses whose service values a stage slot reports. The steps that
// form values only for those rows, and the writers of the rows, take them from here.
#pragma once

#include "engine/store/store.h"

namespace kavor {

// The sections whose values the report rows show: every fifth one (1, 6, 11, ...), as
// everyFifthSection takes them. Values that serve those rows alone are formed there only.
constexpr int kReportedSectionStep = kShownSectionStep;
inline bool reportedSection(int s) { return (s - 1) % kReportedSectionStep == 0; }
// A run that writes SECCIONES.TXT (Store::COMPLETO) forms those values at every section.
inline int formedSectionStep(const Store& st) { return st.COMPLETO ? 1 : kReportedSectionStep; }

// Hypotheses whose service values a stage slot reports: the self weight alone in a
// construction stage, every hypothesis in the final situation.
inline int reportedHypotheses(const Store& st) {
  return st.IETAPA == st.NETAPAS + 1 ? st.NHIP : 1;
}

}  // namespace kavor
