// Deflections of the completed spans, each span taken as a beam on its two supports
// loaded by the curvature M/EI of the continuous deck: the deflection is measured from
// the line joining the supports, upward positive, so a sagging moment gives negative
// values.
#include "engine/prestress/deflections.h"

#include "engine/store/group_coverage.h"

namespace kavor {
namespace {

bool completedBy(const Store& st, int j, int stage) { return st.ETVANO(j) <= stage; }

// Each span completed in the stage carries two loads, set by loadsOf(j, r1, r2); their
// deflections go to keep(j, y1, y2). A span is solved together with the next one when
// that one is completed too and has as many sections, so that four eliminations run
// side by side (see solveSpanDeflections); a span left over is solved alone.
template <class LoadsOf, class Keep>
void solveCompletedSpans(const Store& st, LoadsOf loadsOf, Keep keep) {
  const int nv = st.NVANOS;
  for (int j = 1; j <= nv; ++j) {
    if (!completedBy(st, j, st.IETAPA)) continue;
    const int N = st.NSECC(j);
    const int next = j + 1;
    if (next <= nv && completedBy(st, next, st.IETAPA) && st.NSECC(next) == N) {
      RealT1<MAXSECC> r[4], y[4];
      loadsOf(j, r[0], r[1]);
      loadsOf(next, r[2], r[3]);
      solveSpanDeflections(r, N, y);
      keep(j, y[0], y[1]);
      keep(next, y[2], y[3]);
      j = next;
    } else {
      RealT1<MAXSECC> r[2], y[2];
      loadsOf(j, r[0], r[1]);
      solveSpanDeflections(r, N, y);
      keep(j, y[0], y[1]);
    }
  }
}

void permanentLoadDeflections(Store& st) {
  auto loadsOf = [&st](int j, RealT1<MAXSECC>& r1, RealT1<MAXSECC>& r2) {
    const int N = st.NSECC(j);
    const float h = st.LUZ(j) / static_cast<float>(N - 1);
    const float h2 = h * h;
    for (int s = 1; s <= N; ++s) {
      r1(s) = -h2 * st.MCOMB(j, s, 1) / st.EISC(j, s);
      r2(s) = -h2 * st.MCOMB(j, s, 2) / st.EISC(j, s);
    }
  };
  auto keep = [&st](int j, const RealT1<MAXSECC>& y1, const RealT1<MAXSECC>& y2) {
    for (int s = 1; s <= st.NSECC(j); ++s) {
      st.FLEH1(j, s) = y1(s);
      st.FLEH2(j, s) = y2(s);
    }
  };
  solveCompletedSpans(st, loadsOf, keep);
}

// The groups listed in this stage slot add their deflections to those of the groups
// of earlier slots, with the initial and with the final force.
void prestressDeflections(Store& st) {
  for (int k = 1; k <= st.NGRUP; ++k) {
    const int g = st.LGRUP(st.IETAPA, k);
    auto loadsOf = [&st, g](int j, RealT1<MAXSECC>& q0, RealT1<MAXSECC>& qD) {
      const int N = st.NSECC(j);
      const float h = st.LUZ(j) / static_cast<float>(N - 1);
      const float h2 = h * h;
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
    };
    auto keep = [&st](int j, const RealT1<MAXSECC>& y0, const RealT1<MAXSECC>& yD) {
      for (int s = 1; s <= st.NSECC(j); ++s) {
        st.FLEP0(j, s) = st.FLEP0(j, s) + y0(s);
        st.FLEPD(j, s) = st.FLEPD(j, s) + yD(s);
      }
    };
    solveCompletedSpans(st, loadsOf, keep);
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
// Each step of an elimination waits for the division of the step before, so the loads
// are eliminated side by side in one loop: the divisions of one load run while those
// of the others wait, and each load still sees its own operations in their order.
template <int Loads>
void solveSpanDeflections(const RealT1<MAXSECC> (&r)[Loads], int N, RealT1<MAXSECC> (&y)[Loads]) {
  if (N < 3) {
    for (int l = 0; l < Loads; ++l)
      for (int s = 1; s <= N; ++s) y[l](s) = 0.0f;
    return;
  }
  static const Pivots pivots;
  const float* d = pivots.d;
  const int unknowns = N - 2;
  // The last w of each load is carried in `last` rather than read back from w: the
  // next step waits for it, and a value read back from memory just written arrives
  // later than one kept at hand.
  float w[MAXSECC + 1][Loads], last[Loads];
  for (int l = 0; l < Loads; ++l) w[1][l] = last[l] = -r[l](2) / 2.0f;
  for (int k = 2; k <= unknowns; ++k) {
    for (int l = 0; l < Loads; ++l) {
      last[l] = (r[l](k + 1) - last[l]) / d[k];
      w[k][l] = last[l];
    }
  }
  // Back substitution, z(k) = w(k) - z(k+1)/d(k), written over w(k) and carried the
  // same way; z(unknowns) = w(unknowns) is `last` already.
  for (int k = unknowns - 1; k >= 1; --k) {
    for (int l = 0; l < Loads; ++l) {
      last[l] = w[k][l] - last[l] / d[k];
      w[k][l] = last[l];
    }
  }
  // Each z(k) gives y(k+1) = -z(k); the supports stay where they are.
  for (int l = 0; l < Loads; ++l) {
    y[l](1) = 0.0f;
    for (int k = 1; k <= unknowns; ++k) y[l](k + 1) = -w[k][l];
    y[l](N) = 0.0f;
  }
}

template void solveSpanDeflections<2>(const RealT1<MAXSECC> (&)[2], int, RealT1<MAXSECC> (&)[2]);
template void solveSpanDeflections<4>(const RealT1<MAXSECC> (&)[4], int, RealT1<MAXSECC> (&)[4]);

}  // namespace kavor
