// Continuous-beam solution of one live-load case and the span rows of the envelope blocks.
#include "engine/liveload/live_case.h"

#include <cmath>

#include "engine/format/span_rows.h"

namespace kavor {
namespace {

// A span without moments (most spans at most vehicle positions) rotates by +0 at both
// ends: every ordinate of the integration is a signed zero and every Simpson sum starts
// from +0, so the integral is +0, as long as the stiffness turns no ordinate into a NaN
// (a zero EI or EI·L) and the abscissae are finite.
// The span's length and stiffness let an unloaded span turn by exactly zero at its
// ends: a positive finite length, at least three sections, no zero or NaN stiffness.
bool regularSpan(TableRow<const float> eisc, int N, const SpanAbscissae& xAt) {
  const float L = xAt.length;
  if (N < 3 || N > MAXSECC || !(L > 0.0f) || !std::isfinite(xAt.intervals * L)) return false;
  for (int s = 1; s <= N; ++s) {
    const float EI = eisc(s);
    if (EI == 0.0f || EI * L == 0.0f || std::isnan(EI)) return false;
  }
  return true;
}

bool unloadedSpan(TableRow<const float> m0, TableRow<const float> eisc, int N,
                  const SpanAbscissae& xAt) {
  if (N < 1 || N > MAXSECC) return false;
  for (int s = 1; s <= N; ++s)
    if (!(m0(s) == 0.0f)) return false;
  return regularSpan(eisc, N, xAt);
}

}  // namespace

void analyseLiveLoadSpan(Store& st, int j, int k, const PointLoads& loads, SpanDiagram& span,
                         SectionTable& M0, SectionTable& V0, UnloadedSpans* unloaded) {
  const bool zero = analyseSpan(st, j, k, loads, 0.0f, 0.0f, 0.0f, 0.0f, span);
  if (unloaded != nullptr) unloaded->zero[j] = zero;
  st.REACI(j, k) = span.RL;
  st.REACD(j, k) = span.RR;
  const auto m0 = M0.row(j), v0 = V0.row(j);
  const int n = st.NSECC(j);
  if (zero) {  // the diagram is +0 everywhere
    for (int s = 1; s <= n; ++s) m0(s) = 0.0f;
    for (int s = 1; s <= n; ++s) v0(s) = 0.0f;
    return;
  }
  for (int s = 1; s <= n; ++s) {
    m0(s) = span.M(s);
    v0(s) = span.V(s);
  }
}

void solveOnContinuousBeam(Run& run, int k, const SectionTable& M0, const SectionTable& V0,
                           int solveMode, const SectionAbscissae& abscissae,
                           UnloadedSpans* unloaded) {
  Store& st = run.st;
  const int nvanos = st.NVANOS;
  if (unloaded != nullptr && !unloaded->regularKnown && nvanos > 1) {
    for (int j = 1; j <= nvanos; ++j)
      unloaded->regular[j] = regularSpan(st.EISC.row(j), st.NSECC(j), spanAbscissae(st, j));
    unloaded->regularKnown = true;
  }
  st.MHIPI(1, k) = 0.0f;
  st.MHIPD(nvanos, k) = 0.0f;
  if (nvanos > 1) {
    // End rotations of the simply supported spans under the case (curvature -M/EI).
    for (int j = 1; j <= nvanos; ++j) {
      const SpanAbscissae xAt = spanAbscissae(st, j);
      const float L = xAt.length;
      const int N = st.NSECC(j);
      const auto m0 = M0.row(j);
      const auto eisc = st.EISC.row(j);
      const bool zero = unloaded != nullptr && unloaded->zero[j];
      if (zero ? unloaded->regular[j] : unloadedSpan(m0, eisc, N, xAt)) {
        st.ROTI(j) = 0.0f;
        st.ROTD(j) = 0.0f;
        continue;
      }
      RealT1<MAXSECC> f1, f2;
      const float* xs = abscissae.x[j];
      const float* fractions = abscissae.fraction[j];
      for (int s = 1; s <= N; ++s) {
        const float x = xs[s];
        const float M = m0(s);
        const float EI = eisc(s);
        f1(s) = -(1.0f - fractions[s]) * M / EI;
        f2(s) = x * M / (EI * L);
      }
      st.ROTI(j) = simpson(f1, L, N);
      st.ROTD(j) = simpson(f2, L, N);
    }
    const int n = nvanos - 1;
    for (int m = 1; m <= n; ++m) st.DROT(m) = st.ROTD(m) - st.ROTI(m + 1);
    bandSolve(st, run.res, n, solveMode);
    for (int m = 1; m <= n; ++m) {
      st.MHIPD(m, k) = st.DROT(m);
      st.MHIPI(m + 1, k) = st.DROT(m);
    }
  }
  superpose(st, k, M0, V0, abscissae);
}

void printEnvelopeRows(Run& run, const SectionTable& mpos, const SectionTable& mneg,
                       const SectionTable& vpos, const SectionTable& vneg) {
  const Store& st = run.st;
  for (int j = 1; j <= st.NVANOS; ++j) {
    const int N = st.NSECC(j);
    run.res.write(R"(/ "VANO" I2 5X "1" 7X "2" 7X "3" 7X "4" 7X "5" 7X "6" 7X "7" 7X "8" 7X "9" 6X "10" 6X "11" / "======" /)"_fmt,
                  {j});
    run.res.write(R"("M POS " 11(F8.2))"_fmt, everyFifthSection(mpos, j, N));
    run.res.write(R"("M NEG " 11(F8.2))"_fmt, everyFifthSection(mneg, j, N));
    run.res.write(R"("Q POS " 11(F8.2))"_fmt, everyFifthSection(vpos, j, N));
    run.res.write(R"("Q NEG " 11(F8.2) /)"_fmt, everyFifthSection(vneg, j, N));
  }
}

}  // namespace kavor
