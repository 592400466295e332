// Permanent loads stage by stage. Weight cast before a span is complete stays locked
// in the cantilever it forms; a span joins the continuous beam only in the stage that
// completes it, and only the spans complete by then carry moment over their supports.
#include "engine/analysis/staged_analysis.h"

#include <algorithm>

#include "engine/analysis/continuity.h"
#include "engine/analysis/span_statics.h"
#include "engine/liveload/envelopes.h"

namespace kavor {
namespace {

constexpr float kConcreteWeight = 2.5f;     // T/m3
constexpr float kThermalExpansion = 1.0e-5f;  // per degree

int spanCount(const Store& st) { return std::clamp(st.NVANOS, 0, MAXVANOS); }
int sectionCount(const Store& st, int i) { return std::clamp(st.NSECC(i), 0, MAXSECC); }

// Self weight of case 1, one stretch per segment; spans not selected weigh nothing.
template <typename Selected>
void selfWeightTable(Store& st, Selected selected) {
  for (int i = 1; i <= spanCount(st); ++i) {
    const int nt = std::clamp(st.NTRAMOS(i), 0, std::min(MAXTRAMOS, MAXTRAMOSCARGA));
    st.ICARGA(i, 1) = 1;
    st.NCARGAS(i, 1) = nt;
    for (int j = 1; j <= nt; ++j) {
      st.XCA(i, j) = j == 1 ? 0.0f : st.XTRAMO(i, j - 1);
      st.XCB(i, j) = st.XTRAMO(i, j);
      st.QCARGA(i, j, 1) =
          selected(i) ? kConcreteWeight * st.AREA(std::clamp(st.ITIPO(i, j), 1, MAXTIPOS)) : 0.0f;
    }
  }
}

// Phase f of stage e that holds global abscissa X: with the start open when the
// cantilever points left (its tip is the phase start), the end open when it points
// right. 0 when no phase of the stage holds it.
int phaseHolding(const Store& st, int e, float X, bool pointsLeft) {
  const int nf = std::clamp(st.NFASES(e), 0, MAXFASES);
  for (int f = 1; f <= nf; ++f) {
    const float a = st.XIFASE(e, f), b = st.XFFASE(e, f);
    if (pointsLeft ? (a < X && X <= b) : (a <= X && X < b)) return f;
  }
  return 0;
}

void storeCantilever(Store& st, int i, int e, const SpanDiagram& d) {
  for (int s = 1; s <= sectionCount(st, i); ++s) {
    st.MCANT(i, s, e) = d.M(s);
    st.VCANT(i, s, e) = d.V(s);
  }
}

// A section cast before the span's left support section belongs to a cantilever that
// hangs from the right support, its tip where the phase that cast it began.
void leftPointingCantilever(Store& st, int i) {
  const int n = sectionCount(st, i);
  const int E1 = st.ETSEC(i, 1);
  for (int k = 2; k <= n - 1; ++k) {
    if (st.ETSEC(i, k) >= E1) continue;
    const int e = st.ETSEC(i, k);
    if (e < 1 || e > MAXETAPAS) return;  // a section no stage casts: nothing hangs
    const float X = st.XORIG(i) + sectionAbscissa(st, i, k);
    const int f = phaseHolding(st, e, X, true);
    if (f == 0) return;
    SpanDiagram d;
    analyseLeftCantilever(st, i, 1, st.XIFASE(e, f) - st.XORIG(i), d);
    storeCantilever(st, i, e, d);
    st.MVOLD(e, i) = d.M(n);
    st.VVOLD(e, i) = d.V(n);
    return;
  }
}

// A section cast after the span's left support section ends a cantilever that hangs
// from the left support, its tip where the phase of the section before it ended.
void rightPointingCantilever(Store& st, int i) {
  const int n = sectionCount(st, i);
  const int E1 = st.ETSEC(i, 1);
  for (int k = 2; k <= n - 1; ++k) {
    if (st.ETSEC(i, k) <= E1) continue;
    const int e = st.ETSEC(i, k - 1);
    if (e < 1 || e > MAXETAPAS) return;
    const float X = st.XORIG(i) + sectionAbscissa(st, i, k - 1);
    const int f = phaseHolding(st, e, X, false);
    if (f == 0) return;
    SpanDiagram d;
    analyseRightCantilever(st, i, 1, st.XFFASE(e, f) - st.XORIG(i), d);
    storeCantilever(st, i, e, d);
    st.MVOLI(e, i) = d.M(1);
    st.VVOLI(e, i) = d.V(1);
    return;
  }
}

// The live-load envelopes become the named load cases 4 to 7.
void copyEnvelopes(Store& st) {
  const int nv = spanCount(st);
  for (int i = 1; i <= nv; ++i) {
    for (int s = 1; s <= sectionCount(st, i); ++s) {
      st.MTOT(i, s, 4) = st.MSCPOS(i, s);
      st.VTOT(i, s, 4) = st.VSCPOS(i, s);
      st.MTOT(i, s, 5) = st.MSCNEG(i, s);
      st.VTOT(i, s, 5) = st.VSCNEG(i, s);
      st.MTOT(i, s, 6) = st.MCARROMAX(i, s);
      st.VTOT(i, s, 6) = st.VCARROMAX(i, s);
      st.MTOT(i, s, 7) = st.MCARROMIN(i, s);
      st.VTOT(i, s, 7) = st.VCARROMIN(i, s);
    }
  }
  for (int j = 1; j <= nv + 1; ++j) {
    st.RTOT(j, 4) = st.RSCPOS(j);
    st.RTOT(j, 5) = st.RSCNEG(j);
    st.RTOT(j, 6) = st.RCARROMAX(j);
    st.RTOT(j, 7) = st.RCARROMIN(j);
  }
}

// Load table of case k; false when the case is not analysed in this stage.
bool setUpCase(Store& st, int k, int e, bool finalSituation) {
  const int nv = spanCount(st);
  if (k == 1) {
    for (int i = 1; i <= nv; ++i) {
      st.REACI(i, 1) = 0.0f;
      st.REACD(i, 1) = 0.0f;
    }
    if (!finalSituation) {
      selfWeightTable(st, [&](int i) { return st.ETVANO(i) == e; });
      for (int i = 1; i <= nv; ++i) st.TGRADK(i, 1) = 0.0f;
    }
    return true;
  }
  if (!finalSituation) return false;
  for (int i = 1; i <= nv; ++i) {
    if (k == 2) {
      st.ICARGA(i, 2) = 1;
      st.NCARGAS(i, 2) = 1;
      st.XCA(i, 1) = 0.0f;
      st.XCB(i, 1) = st.LUZ(i);
      st.QCARGA(i, 1, 2) = st.CMUERTA;
      st.TGRADK(i, 2) = 0.0f;
    } else {
      st.ICARGA(i, 3) = 0;
      st.NCARGAS(i, 3) = 0;
      st.TGRADK(i, 3) = st.GRADT;
    }
  }
  return true;
}

void analyseCase(Run& run, int k, int e, const SectionAbscissae& abscissae) {
  Store& st = run.st;
  const int nv = spanCount(st);
  for (int i = 1; i <= nv; ++i) {
    const int n = sectionCount(st, i);
    const float L = st.LUZ(i);
    // Root actions of the neighbours' cantilevers. A left-pointing cantilever's root
    // shear is dM/dx and so negative; the load it puts on its support is its opposite.
    const float ML = i > 1 ? st.MVOLD(e, i - 1) : 0.0f;
    const float VL = i > 1 ? -st.VVOLD(e, i - 1) : 0.0f;
    const float MR = i < nv ? st.MVOLI(e, i + 1) : 0.0f;
    const float VR = i < nv ? st.VVOLI(e, i + 1) : 0.0f;

    SpanDiagram d;
    if (k > 1 || st.ETVANO(i) == e) {
      analyseSpan(st, i, k, PointLoads{}, ML, MR, VL, VR, d);
      st.REACI(i, k) = d.RL;
      st.REACD(i, k) = d.RR;
    }

    RealT1<MAXSECC> left, right;
    const float* xs = abscissae.x[i];
    const float* fractions = abscissae.fraction[i];
    const auto momk = st.MOMK.row(i, k), cork = st.CORK.row(i, k);
    const auto mcant = st.MCANT.row(i, e), vcant = st.VCANT.row(i, e);
    const auto vsup = st.VSUPSC.row(i), vinf = st.VINFSC.row(i), eisc = st.EISC.row(i);
    const float thermal = st.TGRADK(i, k) * kThermalExpansion;
    // The case's moments and shears, and apart from them the curvature, so that each
    // loop goes four sections at a time (the vectoriser checks the overlap of the
    // tables a loop writes and reads, and a loop with all of them needs too many checks).
    for (int s = 1; s <= n; ++s) {
      momk(s) = mcant(s) + d.M(s);
      cork(s) = vcant(s) + d.V(s);
    }
    for (int s = 1; s <= n; ++s) {
      // The cantilever moments were locked in before the span could rotate as part of
      // the beam: only the span's own moments and the gradient bend it here.
      const float h = vsup(s) - vinf(s);
      const float kappa = -d.M(s) / eisc(s) + thermal / h;
      left(s) = kappa * (1.0f - fractions[s]);
      right(s) = kappa * xs[s] / L;
    }
    if (nv > 1) {
      st.ROTI(i) = simpson(left, L, n);
      st.ROTD(i) = -simpson(right, L, n);
    }
  }

  if (nv > 1) {
    const int nr = nv - 1;
    for (int j = 1; j <= nr; ++j) st.DROT(j) = st.ROTD(j) - st.ROTI(j + 1);
    if (k == 1) {
      // The supports of a span still being cast take no continuity moment.
      for (int i = 1; i <= nv; ++i) {
        if (st.ETVANO(i) <= e) continue;
        if (i - 1 >= 1) st.DROT(i - 1) = 0.0f;
        if (i <= nr) st.DROT(i) = 0.0f;
      }
    }
    buildFlexibility(st, e);
    bandSolve(st, run.res, nr, 1);
    st.MHIPI(1, k) = 0.0f;
    st.MHIPD(nv, k) = 0.0f;
    for (int i = 1; i <= nr; ++i) st.MHIPD(i, k) = st.DROT(i);
    for (int i = 2; i <= nv; ++i) st.MHIPI(i, k) = st.DROT(i - 1);
  }
  superposeOwnCase(st, k, abscissae);
}

}  // namespace

void setUpSelfWeightAndCantilevers(Run& run) {
  Store& st = run.st;
  selfWeightTable(st, [](int) { return true; });
  st.KCASO = 1;
  const int nv = spanCount(st);
  for (int i = 1; i <= nv; ++i) leftPointingCantilever(st, i);
  for (int i = 1; i <= nv; ++i) rightPointingCantilever(st, i);
}

void analysePhase(Run& run) {
  Store& st = run.st;
  const int e = st.IETAPA;
  const bool finalSituation = e == st.NETAPAS + 1;
  const SectionAbscissae abscissae(st);
  if (finalSituation) {
    vehicleEnvelope(run, abscissae);
    uniformLoadEnvelope(run, abscissae);
    copyEnvelopes(st);
  }
  for (int k = 1; k <= 3; ++k) {
    st.KCASO = k;
    if (!setUpCase(st, k, e, finalSituation)) continue;
    analyseCase(run, k, e, abscissae);
  }
}

}  // namespace kavor
