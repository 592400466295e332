// Which control sections a tendon group covers, which sections are cast by a stage,
// and whether a group has any tendons at all: the tests that the loss, stress,
// elongation and result steps share.
#pragma once

#include "engine/store/store.h"

namespace kavor {

// Section s of span j carries group g: inside the group's spans, not before its first
// covered section in the first span, not after its last covered section in the last.
inline bool groupCovers(const Store& st, int g, int j, int s) {
  if (j < st.VANOINI(g) || j > st.VANOFIN(g)) return false;
  if (j == st.VANOINI(g) && s < st.ISECINI(g)) return false;
  if (j == st.VANOFIN(g) && s > st.ISECFIN(g)) return false;
  return true;
}

// A section counts as built in stage slot t when it is cast in t or earlier.
inline bool sectionBuilt(const Store& st, int j, int s, int t) { return st.ETSEC(j, s) <= t; }

// A group that is listed but was never given tendons (in option 3 every group but
// group 1 keeps ATEND = 0 and PANC = 0) carries no force: the steps leave it out
// instead of dividing its force by a zero steel area.
inline bool groupHasTendons(const Store& st, int g) { return st.ATEND(g) > 0.0f; }

// A stage slot of a prestressed deck works out the losses, the stresses, the hyperstatic
// totals and the service values of its report, except under options 1 and 2 (option 2
// only sizes the prestress). The tables those steps fill stay zero otherwise.
inline bool runsPrestressResults(const Store& st) {
  return st.CLASE != 0 && st.OPCION != 1 && st.OPCION != 2;
}

// The spans of a group clipped to the deck, so that a loop over them never leaves the
// tables whatever the group record holds.
inline int firstGroupSpan(const Store& st, int g) { return st.VANOINI(g) < 1 ? 1 : st.VANOINI(g); }
inline int lastGroupSpan(const Store& st, int g) {
  return st.VANOFIN(g) > st.NVANOS ? st.NVANOS : st.VANOFIN(g);
}

}  // namespace kavor
