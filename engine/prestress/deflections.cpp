// Deflections of the completed spans, each span taken as a beam on its two supports
// loaded by the curvature M/EI of the continuous deck: the deflection is measured from
// the line joining the supports, upward positive, so a sagging moment gives negative
// values.
#include "engine/prestress/deflections.h"

#include "engine/prestress/group_coverage.h"

namespace kavor {
namespace {

bool completedBy(const Store& st, int j, int stage) { return st.ETVANO(j) <= stage; }

void permanentLoadDeflections(Store& st) {
  for (int j = 1; j <= st.NVANOS; ++j) {
    if (!completedBy(st, j, st.IETAPA)) continue;
    const int N = st.NSECC(j);
    const float h = st.LUZ(j) / static_cast<float>(N - 1);
    const float h2 = h * h;
    RealT1<MAXSECC> r1, r2, y1, y2;
    for (int s = 1; s <= N; ++s) {
      r1(s) = -h2 * st.MCOMB(j, s, 1) / st.EISC(j, s);
      r2(s) = -h2 * st.MCOMB(j, s, 2) / st.EISC(j, s);
    }
    solveSpanDeflections(r1, r2, N, y1, y2);
    for (int s = 1; s <= N; ++s) {
      st.FLEH1(j, s) = y1(s);
      st.FLEH2(j, s) = y2(s);
    }
  }
}

// The groups listed in this stage slot add their deflections to those of the groups
// of earlier slots, with the initial and with the final force.
void prestressDeflections(Store& st) {
  for (int k = 1; k <= st.NGRUP; ++k) {
    const int g = st.LGRUP(st.IETAPA, k);
    for (int j = 1; j <= st.NVANOS; ++j) {
      if (!completedBy(st, j, st.IETAPA)) continue;
      const int N = st.NSECC(j);
      const float h = st.LUZ(j) / static_cast<float>(N - 1);
      const float h2 = h * h;
      RealT1<MAXSECC> q0, qD, y0, yD;
      for (int s = 1; s <= N; ++s) {
        // P·e is left out where the group's tendons do not reach (its eccentricity is
        // 0 beyond its spans anyway); the hyperstatic part acts there all the same.
        const bool covered = groupCovers(st, g, j, s);
        const float P0 = st.PANC(g) * st.FPRET(j, s, g);
        const float PD = st.PFIN(j, s, g);
        const float isostatic0 = covered ? P0 * st.EXCEN(j, s, g) : 0.0f;
        const float isostaticD = covered ? PD * st.EXCEN(j, s, g) : 0.0f;
        const float curvature0 = -(st.PANC(g) * st.MHU0(j, s, g) + isostatic0) / st.EISC(j, s);
        const float curvatureD = -(st.PANC(g) * st.MHUD(j, s, g) + isostaticD) / st.EISC(j, s);
        q0(s) = curvature0 * h2;
        qD(s) = curvatureD * h2;
      }
      solveSpanDeflections(q0, qD, N, y0, yD);
      for (int s = 1; s <= N; ++s) {
        st.FLEP0(j, s) = st.FLEP0(j, s) + y0(s);
        st.FLEPD(j, s) = st.FLEPD(j, s) + yD(s);
      }
    }
  }
}

}  // namespace

void deflections(Run& run) {
  Store& st = run.st;
  // The deflections of the prestress add up from zero over the stage slots; set so
  // before they are read, as a page of the store read first and written after faults
  // twice.
  if (st.IETAPA == 1) {
    st.FLEP0.fill(0.0f);
    st.FLEPD.fill(0.0f);
  }
  permanentLoadDeflections(st);
  prestressDeflections(st);
}

namespace {

// Pivots of the forward elimination: they depend on the position along the span only,
// not on the loads nor on the number of sections, so every solve shares them.
struct Pivots {
  float d[MAXSECC + 1] = {};
  Pivots() {
    d[1] = -2.0f;
    for (int k = 2; k <= MAXSECC; ++k) d[k] = -2.0f - 1.0f / d[k - 1];
  }
};

}  // namespace

// Second differences over the interior sections, a tridiagonal system with -2 on the
// diagonal and 1 beside it, solved for z = -y by forward elimination and back
// substitution. Three sections leave one unknown and the same steps solve it; with
// fewer there is no interior section and the span stays straight.
// Each step of an elimination waits for the division of the step before, so the two
// loads are eliminated side by side in one loop: the divisions of one load run while
// those of the other wait, and each load still sees its own operations in their order.
void solveSpanDeflections(const RealT1<MAXSECC>& ra, const RealT1<MAXSECC>& rb, int N,
                          RealT1<MAXSECC>& ya, RealT1<MAXSECC>& yb) {
  if (N < 3) {
    for (int s = 1; s <= N; ++s) ya(s) = yb(s) = 0.0f;
    return;
  }
  static const Pivots pivots;
  const float* d = pivots.d;
  const int unknowns = N - 2;
  float wa[MAXSECC + 1], wb[MAXSECC + 1];
  wa[1] = -ra(2) / 2.0f;
  wb[1] = -rb(2) / 2.0f;
  for (int k = 2; k <= unknowns; ++k) {
    wa[k] = (ra(k + 1) - wa[k - 1]) / d[k];
    wb[k] = (rb(k + 1) - wb[k - 1]) / d[k];
  }
  // Back substitution, z(k) = w(k) - z(k+1)/d(k), each z(k) giving y(k+1) = -z(k).
  ya(N) = yb(N) = 0.0f;
  float za = wa[unknowns], zb = wb[unknowns];
  ya(unknowns + 1) = -za;
  yb(unknowns + 1) = -zb;
  for (int k = unknowns - 1; k >= 1; --k) {
    za = wa[k] - za / d[k];
    zb = wb[k] - zb / d[k];
    ya(k + 1) = -za;
    yb(k + 1) = -zb;
  }
  ya(1) = yb(1) = 0.0f;
}

}  // namespace kavor
