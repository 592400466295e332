// Simply supported span and the two construction cantilevers, section by section.
#include "engine/analysis/span_statics.h"

#include <algorithm>
#include <cmath>

namespace kavor {
namespace {

struct Stretch {
  float xa, xb, q;
};

// Load stretches of span i in case k, as many as the tables can hold.
int stretchCount(const Store& st, int i, int k) {
  return std::clamp(st.NCARGAS(i, k), 0, MAXTRAMOSCARGA);
}

// A span completed by a phase that begins or ends inside it carries only the part of
// its stretches cast in that phase. The stretch table itself is left untouched, so the
// clipping lasts for this analysis only.
void clipToPhase(const Store& st, int i, Stretch* s, int n) {
  const int e = st.IETAPA, f = st.IFASE;
  if (e < 1 || e > MAXSLOTS || f < 1 || f > MAXFASES) return;
  const float xi = st.XIFASE(e, f), xf = st.XFFASE(e, f);
  const float L = st.LUZ(i);
  if (xf >= st.XFINV(i) && xi > st.XORIG(i)) {
    const float a = xi - st.XORIG(i);
    for (int l = 0; l < n; ++l) {
      if (s[l].xb < a) {
        s[l].xa = 0.0f;
        s[l].xb = 0.0f;
      } else if (s[l].xa < a && a < s[l].xb) {
        s[l].xa = a;
      }
    }
  } else if (xi <= st.XORIG(i) && xf < st.XFINV(i)) {
    const float b = xf - st.XORIG(i);
    for (int l = 0; l < n; ++l) {
      if (s[l].xa > b) {
        s[l].xa = L;
        s[l].xb = L;
      } else if (s[l].xa < b && b < s[l].xb) {
        s[l].xb = b;
      }
    }
  }
}

void clear(SpanDiagram& out) {
  out.M.fill(0.0f);
  out.V.fill(0.0f);
  out.RL = 0.0f;
  out.RR = 0.0f;
}

}  // namespace

bool analyseSpan(const Store& st, int i, int k, const PointLoads& loads, float ML, float MR,
                 float VL, float VR, SpanDiagram& out) {
  const int n = std::min(st.NSECC(i), MAXSECC);
  const SpanAbscissae xAt = spanAbscissae(st, i);
  const float L = xAt.length;
  const bool stretches = st.ICARGA(i, k) != 0;
  const int np = std::clamp(loads.np, 0, 3);

  // A span with no load and no end moments has zero moments and shears everywhere
  // (+0: every term is a zero times a finite abscissa over a positive length), and its
  // reactions are what hangs from its supports. The diagram is not written: the
  // caller takes it as zeros (a vehicle position leaves most spans unloaded, and
  // clears nothing for them).
  if (!stretches && np == 0 && ML == 0.0f && MR == 0.0f && L > 0.0f &&
      std::isfinite(xAt.intervals * L)) {
    out.RL = 0.0f + VL;
    out.RR = -0.0f + VR;
    return true;
  }

  Stretch s[MAXTRAMOSCARGA];
  float W[MAXTRAMOSCARGA], c[MAXTRAMOSCARGA];
  int ns = 0;
  float RA = 0.0f;
  if (stretches) {
    ns = stretchCount(st, i, k);
    for (int l = 0; l < ns; ++l) s[l] = {st.XCA(i, l + 1), st.XCB(i, l + 1), st.QCARGA(i, l + 1, k)};
    clipToPhase(st, i, s, ns);
    for (int l = 0; l < ns; ++l) {
      W[l] = (s[l].xb - s[l].xa) * s[l].q;
      c[l] = (s[l].xa + s[l].xb) / 2.0f;
      RA += W[l] * (L - c[l]) / L;
    }
  }

  // What each point load and the end moments give at every section, the factors that
  // do not depend on the section taken once.
  float a[3], Pb[3], Pa[3], PaL[3];
  for (int l = 0; l < np; ++l) {
    a[l] = loads.a[l];
    const float P = loads.P[l];
    Pb[l] = P * (1.0f - a[l] / L);
    Pa[l] = P * a[l];
    PaL[l] = Pa[l] / L;
  }
  const float dM = MR - ML;
  const float dV = dM / L;

  for (int p = 1; p <= n; ++p) {
    const float x = xAt(p);
    float M = 0.0f, V = 0.0f;
    if (stretches) {
      // The stretches to the left of the section are summed first and their sum taken
      // from the reaction's moment and shear.
      float loadMoment = 0.0f, loadShear = 0.0f;
      for (int l = 0; l < ns; ++l) {
        if (x > s[l].xb) {
          loadMoment += W[l] * (x - c[l]);
          loadShear += W[l];
        } else if (x > s[l].xa) {
          const float d = x - s[l].xa;
          loadMoment += s[l].q * (d * d) / 2.0f;
          loadShear += s[l].q * d;
        }
      }
      M = RA * x - loadMoment;
      V = RA - loadShear;
    }
    for (int l = 0; l < np; ++l) {
      if (x <= a[l]) {
        M += Pb[l] * x;
        V += Pb[l];
      } else {
        M += Pa[l] * (1.0f - x / L);
        V -= PaL[l];
      }
    }
    M += ML + dM * x / L;
    V += dV;
    out.M(p) = M;
    out.V(p) = V;
  }
  for (int p = n + 1; p <= MAXSECC; ++p) {
    out.M(p) = 0.0f;
    out.V(p) = 0.0f;
  }

  out.RL = out.V(1) + VL;
  out.RR = -out.V(n) + VR;
  return false;
}

void analyseRightCantilever(const Store& st, int i, int k, float c, SpanDiagram& out) {
  clear(out);
  const int n = std::min(st.NSECC(i), MAXSECC);
  const int ns = stretchCount(st, i, k);
  for (int p = 1; p <= n; ++p) {
    const float x = sectionAbscissa(st, i, p);
    if (x > c) continue;  // not cast yet
    float M = 0.0f, V = 0.0f;
    for (int l = 1; l <= ns; ++l) {
      const float q = st.QCARGA(i, l, k);
      const float xa = std::min(st.XCA(i, l), c), xb = std::min(st.XCB(i, l), c);
      if (xa <= x && x < xb) {
        M -= q * ((xb - x) * (xb - x)) / 2.0f;
        V += q * (xb - x);
      } else if (x < xa) {
        M -= q * (xb - xa) * ((xa + xb) / 2.0f - x);
        V += q * (xb - xa);
      }
    }
    out.M(p) = M;
    out.V(p) = V;
  }
}

void analyseLeftCantilever(const Store& st, int i, int k, float c, SpanDiagram& out) {
  clear(out);
  const int n = std::min(st.NSECC(i), MAXSECC);
  const int ns = stretchCount(st, i, k);
  for (int p = 1; p <= n; ++p) {
    const float x = sectionAbscissa(st, i, p);
    if (x < c) continue;  // not cast yet
    float M = 0.0f, V = 0.0f;
    for (int l = 1; l <= ns; ++l) {
      const float q = st.QCARGA(i, l, k);
      const float xa = std::max(st.XCA(i, l), c), xb = std::max(st.XCB(i, l), c);
      if (xa <= x && x < xb) {
        M -= q * ((x - xa) * (x - xa)) / 2.0f;
        V -= q * (x - xa);
      } else if (x >= xb) {
        M -= q * (xb - xa) * (x - (xa + xb) / 2.0f);
        V -= q * (xb - xa);
      }
    }
    out.M(p) = M;
    out.V(p) = V;
  }
}

}  // namespace kavor
