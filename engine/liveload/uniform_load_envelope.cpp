// Envelope of the uniform live load of the final situation.
//
// One scratch load case per span, the span loaded alone over its whole length and the
// deck width of each segment's section type, added to the envelope as it is solved.
// Summing the positive contributions of all cases at a section, and separately the
// negative ones, gives the worst arrangement of loaded whole spans for that section.
// The flexibility matrix arrives factorised by the vehicle envelope, so every case only
// substitutes.
#include "engine/liveload/envelopes.h"
#include "engine/liveload/live_case.h"

namespace kavor {
namespace {

void solveCase(Run& run, int k, const SectionAbscissae& abscissae) {
  Store& st = run.st;
  const int nvanos = st.NVANOS;
  const int c = kLiveLoadCase;
  st.KCASO = k;
  for (int j = 1; j <= nvanos; ++j) {
    st.ICARGA(j, c) = 0;
    st.NCARGAS(j, c) = 0;
    for (int l = 1; l <= st.NTRAMOS(j); ++l) st.QCARGA(j, l, c) = 0.0f;
  }
  st.ICARGA(k, c) = 1;
  st.NCARGAS(k, c) = st.NTRAMOS(k);
  for (int l = 1; l <= st.NTRAMOS(k); ++l) {
    st.XCA(k, l) = l == 1 ? 0.0f : st.XTRAMO(k, l - 1);
    st.XCB(k, l) = st.XTRAMO(k, l);
    // Live load per metre follows the deck width; the transverse distribution
    // coefficient belongs to the vehicle only.
    st.QCARGA(k, l, c) = st.SOBREC * st.ANCHO(st.ITIPO(k, l));
  }

  OwnTable<SectionTable> M0, V0;
  SpanDiagram span;
  for (int j = 1; j <= nvanos; ++j) analyseLiveLoadSpan(st, j, c, PointLoads{}, span, M0, V0);
  solveOnContinuousBeam(run, c, M0, V0, 2, abscissae);

  // A zero contribution goes to both sums and changes neither.
  for (int j = 1; j <= nvanos; ++j) {
    const auto mtot = st.MTOT.row(j, c), vtot = st.VTOT.row(j, c);
    const auto mpos = st.MSCPOS.row(j), mneg = st.MSCNEG.row(j);
    const auto vpos = st.VSCPOS.row(j), vneg = st.VSCNEG.row(j);
    for (int n = 1; n <= st.NSECC(j); ++n) {
      const float M = mtot(n);
      const float V = vtot(n);
      if (M >= 0.0f) mpos(n) = mpos(n) + M;
      if (M <= 0.0f) mneg(n) = mneg(n) + M;
      if (V >= 0.0f) vpos(n) = vpos(n) + V;
      if (V <= 0.0f) vneg(n) = vneg(n) + V;
    }
  }
  for (int m = 1; m <= nvanos + 1; ++m) {
    const float R = st.RTOT(m, c);
    if (R >= 0.0f) {
      st.RSCPOS(m) = st.RSCPOS(m) + R;
    } else {
      st.RSCNEG(m) = st.RSCNEG(m) + R;
    }
  }
}

}  // namespace

void solveUniformLoadCase(Run& run, int k) { solveCase(run, k, SectionAbscissae(run.st)); }

void uniformLoadEnvelope(Run& run, const SectionAbscissae& abscissae) {
  Store& st = run.st;
  // The envelope arrays are zero at the start of the run and this runs once, in the
  // final situation.
  for (int k = 1; k <= st.NVANOS; ++k) solveCase(run, k, abscissae);

  run.res.write(R"(/ / / / "ENVOLVENTE DE ESFUERZOS DE LA SOBRECARGA" / "========================================")"_fmt);
  printEnvelopeRows(run, st.MSCPOS, st.MSCNEG, st.VSCPOS, st.VSCNEG);
}

}  // namespace kavor
