// Envelope of the three-axle vehicle moved over the deck of the final situation.
//
// The vehicle advances in 80 equal steps from one step onto the deck until its last
// axle stands at the right end. Every position is a scratch load case solved on the
// continuous beam and folded into the envelope at once; the flexibility matrix is
// factorised at the first position and the other 79 only substitute with its factors,
// which the uniform live load reuses.
#include "engine/liveload/envelopes.h"
#include "engine/liveload/live_case.h"

namespace kavor {
namespace {

constexpr int kPositions = 80;
constexpr float kAxleOffset[3] = {0.0f, 1.5f, 3.0f};  // behind the first axle, m
constexpr float kVehicleLength = 3.0f;

// Scratch of the positions: the simply supported results of every span.
struct PositionScratch {
  explicit PositionScratch(const SectionAbscissae& abscissae) : abscissae(abscissae) {}
  OwnTable<SectionTable> M0, V0;
  SpanDiagram span;
  UnloadedSpans unloaded;  // the spans' stiffness is found once for all positions
  const SectionAbscissae& abscissae;
};

void solvePosition(Run& run, int p, int solveMode, PositionScratch& scratch) {
  SectionTable& M0 = scratch.M0;
  SectionTable& V0 = scratch.V0;
  SpanDiagram& span = scratch.span;
  Store& st = run.st;
  const int nvanos = st.NVANOS;
  const int k = kLiveLoadCase;
  st.KCASO = p;

  // Length of the deck, the span lengths added in order: the step of the vehicle.
  float deckLength = 0.0f;
  for (int j = 1; j <= nvanos; ++j) deckLength = deckLength + st.LUZ(j);
  const float step = (deckLength + kVehicleLength) / static_cast<float>(kPositions);
  float axle[3];
  const float front = static_cast<float>(p) * step;
  for (int a = 0; a < 3; ++a) axle[a] = front - kAxleOffset[a];

  float spanEnd = 0.0f;  // right end of span j, accumulated as the span lengths are added
  for (int j = 1; j <= nvanos; ++j) {
    const float L = st.LUZ(j);
    spanEnd = spanEnd + L;
    const float spanStart = spanEnd - L;
    // An axle on the support between two spans loads both: at the end of the left
    // span it gives nothing, at the start of the right span its whole load goes to
    // the support, so the reaction counts it once.
    PointLoads loads;
    st.NPUNT(j, k) = 0;
    for (int a = 0; a < 3; ++a) {
      const float local = axle[a] - spanStart;
      if (local >= 0.0f && local <= L) {
        st.NPUNT(j, k) += 1;
        st.XPUNT(a + 1) = local;
        loads.a[loads.np] = local;
        loads.P[loads.np] = st.CARRO(a + 1);
        ++loads.np;
      }
    }
    st.ICARGA(j, k) = 0;
    analyseLiveLoadSpan(st, j, k, loads, span, M0, V0, &scratch.unloaded);
  }
  solveOnContinuousBeam(run, k, M0, V0, solveMode, scratch.abscissae, &scratch.unloaded);

  // Moments and shears are distributed transversally by CREPARTO; the reactions are
  // the whole vehicle's. The largest and smallest of each are taken into the envelope.
  // Every envelope value is written back, the new one where it is larger (smaller):
  // which position raises a section's envelope follows no pattern, and as a select
  // rather than a branch, moments and shears each in a loop of their own, the sections
  // go four at a time.
  const float creparto = st.CREPARTO;
  auto envelope = [creparto](int sections, TableRow<float> total, TableRow<float> largest,
                             TableRow<float> smallest) {
    for (int n = 1; n <= sections; ++n) {
      const float value = total(n) * creparto;
      total(n) = value;
      largest(n) = value >= largest(n) ? value : largest(n);
      smallest(n) = value <= smallest(n) ? value : smallest(n);
    }
  };
  for (int j = 1; j <= nvanos; ++j) {
    envelope(st.NSECC(j), st.MTOT.row(j, k), st.MCARROMAX.row(j), st.MCARROMIN.row(j));
    envelope(st.NSECC(j), st.VTOT.row(j, k), st.VCARROMAX.row(j), st.VCARROMIN.row(j));
  }
  for (int m = 1; m <= nvanos + 1; ++m) {
    const float R = st.RTOT(m, k);
    if (R >= st.RCARROMAX(m)) st.RCARROMAX(m) = R;
    if (R < st.RCARROMIN(m)) st.RCARROMIN(m) = R;
  }
}

}  // namespace

void solveVehiclePosition(Run& run, int p, int solveMode) {
  const SectionAbscissae abscissae(run.st);
  PositionScratch scratch(abscissae);
  solvePosition(run, p, solveMode, scratch);
}

void vehicleEnvelope(Run& run, const SectionAbscissae& abscissae) {
  Store& st = run.st;
  st.MCARROMAX.fill(0.0f);
  st.MCARROMIN.fill(0.0f);
  st.VCARROMAX.fill(0.0f);
  st.VCARROMIN.fill(0.0f);
  st.RCARROMAX.fill(0.0f);
  st.RCARROMIN.fill(0.0f);  // every envelope includes 0
  // One scratch for all positions: every position writes what it reads of it.
  PositionScratch scratch(abscissae);
  for (int p = 1; p <= kPositions; ++p) solvePosition(run, p, p == 1 ? 1 : 2, scratch);

  run.res.write(R"(/ / / / "ENVOLVENTE DE ESFUERZOS DEL CARRO" / "=================================")"_fmt);
  printEnvelopeRows(run, st.MCARROMAX, st.MCARROMIN, st.VCARROMAX, st.VCARROMIN);

  // Later load cases start without point loads.
  st.NPUNT.fill(0);
}

}  // namespace kavor
