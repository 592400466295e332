// Hyperstatic (secondary) moments, shears and reactions of every tendon group of the
// stage under a unit anchorage force, by the force method: the isostatic prestress
// moment f·EXCEN turns the ends of each simply supported span, and the interior-support
// moments that restore continuity are solved with the stage's factorised flexibility
// matrix. The initial mode takes the force shape after friction, the deferred mode the
// final force after time-dependent losses.
#include <cmath>

#include "engine/analysis/continuity.h"
#include "engine/store/group_coverage.h"
#include "engine/prestress/required_force.h"

namespace kavor {
namespace {

// The final force of the group at its first section that is built in the stage and
// carries force: the deferred shape is scaled to 1 there. When the tendon's first
// section lies on a joint cast by a later stage, its final force is still 0 in the
// stage that tensions the tendon, so the first section is not a safe reference. 0 when
// no built section of the group carries force (the deferred shape is then 0).
float deferredReference(const Store& st, int g) {
  for (int j = st.VANOINI(g); j <= st.VANOFIN(g); ++j)
    for (int s = 1; s <= st.NSECC(j); ++s) {
      if (!groupCovers(st, g, j, s) || !sectionBuilt(st, j, s, st.IETAPA)) continue;
      const float p = st.PFIN(j, s, g);
      if (p != 0.0f && std::isfinite(p)) return p;
    }
  return 0.0f;
}

// Unit-force shape of the group at a section, 0 where the tendon is not.
float forceShape(const Store& st, int g, int j, int s, HyperstaticMode mode, float reference) {
  const float x = sectionAbscissa(st, j, s);
  if (j == st.VANOINI(g) && x < st.XINIC(j, g)) return 0.0f;
  if (j == st.VANOFIN(g) && x > st.XFIN(j, g)) return 0.0f;
  if (mode == HyperstaticMode::Initial) return st.FPRET(j, s, g);
  if (reference == 0.0f) return 0.0f;
  return st.PFIN(j, s, g) / reference;
}

// x/L of every control section of the deck, the share of its span to the left of it:
// the same for every group of the stage.
struct SpanRatios {
  float r[MAXVANOS + 1][MAXSECC + 1];
};

void analyseGroup(Run& run, int g, HyperstaticMode mode, const SpanRatios& ratios) {
  Store& st = run.st;
  const int nv = st.NVANOS, n = nv - 1, t = st.IETAPA;
  const float reference = mode == HyperstaticMode::Deferred ? deferredReference(st, g) : 1.0f;

  // End rotations of each simply supported span under the isostatic prestress moment.
  float left[MAXVANOS + 1] = {}, right[MAXVANOS + 1] = {};
  for (int j = st.VANOINI(g); j <= st.VANOFIN(g); ++j) {
    const float L = st.LUZ(j);
    const int N = st.NSECC(j);
    RealT1<MAXSECC> w1, w2;
    const float* ratio = ratios.r[j];
    for (int s = 1; s <= N; ++s) {
      const float x = sectionAbscissa(st, j, s);
      const float M0 = forceShape(st, g, j, s, mode, reference) * st.EXCEN(j, s, g);
      const float EI = st.EISC(j, s);
      w1(s) = -(1.0f - ratio[s]) * M0 / EI;
      w2(s) = x * M0 / (EI * L);
    }
    left[j] = simpson(w1, L, N);
    right[j] = simpson(w2, L, N);
  }

  // Gap in rotation at every interior support; a group that does not act on the span
  // left of a support opens no gap there.
  for (int k = 1; k <= n; ++k) st.DROT(k) = right[k] == 0.0f ? 0.0f : right[k] - left[k + 1];
  // A support next to a span still being cast carries no continuity moment.
  if (t < st.ETVANO(1)) st.DROT(1) = 0.0f;
  for (int j = 2; j <= nv; ++j) {
    if (st.ETVANO(j) <= t) continue;
    st.DROT(j - 1) = 0.0f;
    if (j <= n) st.DROT(j) = 0.0f;
  }
  bandSolve(st, run.res, n, 2);

  float shear[MAXVANOS + 1] = {};
  for (int j = 1; j <= nv; ++j) {
    const float ML = j == 1 ? 0.0f : st.DROT(j - 1);
    const float MR = j == nv ? 0.0f : st.DROT(j);
    const float L = st.LUZ(j);
    shear[j] = (ML - MR) / L;
    const float* ratio = ratios.r[j];
    const auto mhu0 = st.MHU0.row(j, g), mhud = st.MHUD.row(j, g);
    (mode == HyperstaticMode::Initial ? st.VHU0 : st.VHUD)(j, g) = shear[j];
    // The solved redundants carry the sign opposite to the moment they cause. One loop
    // for each mode, so that the sections go four at a time.
    auto moment = [&](int s) { return -((1.0f - ratio[s]) * ML + ratio[s] * MR); };
    const int N = st.NSECC(j);
    if (mode == HyperstaticMode::Initial) {
      for (int s = 1; s <= N; ++s) {
        mhu0(s) = moment(s);
        mhud(s) = 0.0f;
      }
    } else {
      for (int s = 1; s <= N; ++s) mhud(s) = moment(s);
    }
  }
  st.RHU0(1, g) = shear[1];
  for (int k = 2; k <= nv; ++k) st.RHU0(k, g) = -shear[k - 1] + shear[k];
  st.RHU0(nv + 1, g) = -shear[nv];
}

}  // namespace

void unitHyperstatic(Run& run, HyperstaticMode mode) {
  Store& st = run.st;
  if (st.NVANOS < 2) return;
  SpanRatios ratios;
  for (int j = 1; j <= st.NVANOS; ++j)
    for (int s = 1; s <= st.NSECC(j); ++s) ratios.r[j][s] = sectionAbscissa(st, j, s) / st.LUZ(j);
  for (int k = 1; k <= st.NGRUP; ++k) analyseGroup(run, st.LGRUP(st.IETAPA, k), mode, ratios);
}

}  // namespace kavor
