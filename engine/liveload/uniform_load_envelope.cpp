// Envelope of the uniform live load of the final situation.
//
// One scratch load case per span, the span loaded alone over its whole length and the
// deck width of each segment's section type. Summing the positive contributions of all
// cases at a section, and separately the negative ones, gives the worst arrangement of
// loaded whole spans for that section. The flexibility matrix arrives factorised by
// the vehicle envelope, so every case only substitutes.
#include "engine/analysis/span_statics.h"
#include "engine/liveload/envelopes.h"
#include "engine/liveload/live_case.h"

namespace kavor {

void uniformLoadEnvelope(Run& run) {
  Store& st = run.st;
  const int nvanos = st.NVANOS;

  SectionTable M0, V0;
  for (int k = 1; k <= nvanos; ++k) {
    st.KCASO = k;
    for (int j = 1; j <= nvanos; ++j) {
      st.ICARGA(j, k) = 0;
      st.NCARGAS(j, k) = 0;
      for (int l = 1; l <= st.NTRAMOS(j); ++l) st.QCARGA(j, l, k) = 0.0f;
    }
    st.ICARGA(k, k) = 1;
    st.NCARGAS(k, k) = st.NTRAMOS(k);
    for (int l = 1; l <= st.NTRAMOS(k); ++l) {
      st.XCA(k, l) = l == 1 ? 0.0f : st.XTRAMO(k, l - 1);
      st.XCB(k, l) = st.XTRAMO(k, l);
      // Live load per metre follows the deck width; the transverse distribution
      // coefficient belongs to the vehicle only.
      st.QCARGA(k, l, k) = st.SOBREC * st.ANCHO(st.ITIPO(k, l));
    }

    for (int j = 1; j <= nvanos; ++j) {
      SpanDiagram span;
      analyseSpan(st, j, k, PointLoads{}, 0.0f, 0.0f, 0.0f, 0.0f, span);
      st.REACI(j, k) = span.RL;
      st.REACD(j, k) = span.RR;
      for (int s = 1; s <= st.NSECC(j); ++s) {
        M0(j, s) = span.M(s);
        V0(j, s) = span.V(s);
      }
    }
    solveOnContinuousBeam(run, k, M0, V0, 2);
  }

  // The envelope arrays are zero at the start of the run and this runs once, in the
  // final situation. A zero contribution goes to both sums and changes neither.
  for (int k = 1; k <= nvanos; ++k) {
    for (int j = 1; j <= nvanos; ++j) {
      for (int n = 1; n <= st.NSECC(j); ++n) {
        const float M = st.MTOT(j, n, k);
        const float V = st.VTOT(j, n, k);
        if (M >= 0.0f) st.MSCPOS(j, n) = st.MSCPOS(j, n) + M;
        if (M <= 0.0f) st.MSCNEG(j, n) = st.MSCNEG(j, n) + M;
        if (V >= 0.0f) st.VSCPOS(j, n) = st.VSCPOS(j, n) + V;
        if (V <= 0.0f) st.VSCNEG(j, n) = st.VSCNEG(j, n) + V;
      }
    }
    for (int m = 1; m <= nvanos + 1; ++m) {
      const float R = st.RTOT(m, k);
      if (R >= 0.0f) {
        st.RSCPOS(m) = st.RSCPOS(m) + R;
      } else {
        st.RSCNEG(m) = st.RSCNEG(m) + R;
      }
    }
  }

  run.res.write(R"(/ / / / "ENVOLVENTE DE ESFUERZOS DE LA SOBRECARGA" / "========================================")"_fmt);
  printEnvelopeRows(run, st.MSCPOS, st.MSCNEG, st.VSCPOS, st.VSCNEG);
}

}  // namespace kavor
