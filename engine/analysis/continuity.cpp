// Force method over the interior supports: the redundants are the support moments,
// the flexibility matrix holds the end rotations of the spans under unit end moments,
// and the solved moments are laid over the simply supported results.
#include "engine/analysis/continuity.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace kavor {

float simpson(const RealT1<MAXSECC>& f, float L, int N) {
  N = std::min(N, MAXSECC);
  if (N < 2) return 0.0f;
  const float h = L / static_cast<float>(N - 1);
  if (N == 2) return h / 2.0f * (f(1) + f(2));
  // An even count leaves one interval over: Simpson up to the last but one section and
  // the trapezoid on the last interval.
  const int last = (N % 2 == 1) ? N : N - 1;
  // Ordinates 2, 4, ..., last-1 and 3, 5, ..., last-2, each sum in its own order, taken
  // in pairs in one pass.
  float weight4 = 0.0f, weight2 = 0.0f;
  int s = 2;
  for (; s <= last - 3; s += 2) {
    weight4 += f(s);
    weight2 += f(s + 1);
  }
  weight4 += f(s);  // s == last - 1
  float integral = h / 3.0f * (f(1) + f(last) + 4.0f * weight4 + 2.0f * weight2);
  if (last < N) integral += h / 2.0f * (f(last) + f(N));
  return integral;
}

namespace {

// Rotations of each simply supported span under unit end moments. They depend on the
// span's length, sections and stiffness alone, which stay as the deck was discretised
// for the whole run, while the flexibility matrix is built again for every stage and
// every own load case (the solver factorises it in place): the rotations are kept
// with the spans' data they were worked out from, and worked out again only when that
// data differs, compared bit for bit.
struct SpanRotations {
  int spans = 0;
  float length[MAXVANOS + 1];
  int sections[MAXVANOS + 1];
  float stiffness[MAXVANOS + 1][MAXSECC + 1];
  float D[MAXVANOS + 1], B[MAXVANOS + 1], C[MAXVANOS + 1];

  static bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  }

  bool workedOutFor(const Store& st, int nv) const {
    if (spans != nv) return false;
    for (int i = 1; i <= nv; ++i) {
      if (!sameBits(length[i], st.LUZ(i)) || sections[i] != st.NSECC(i)) return false;
      const int N = std::min(st.NSECC(i), MAXSECC);
      const auto eisc = st.EISC.row(i);
      for (int s = 1; s <= N; ++s)
        if (!sameBits(stiffness[i][s], eisc(s))) return false;
    }
    return true;
  }

  void workOut(const Store& st, int nv) {
    spans = nv;
    for (int i = 1; i <= nv; ++i) {
      const int N = std::min(st.NSECC(i), MAXSECC);
      const SpanAbscissae xAt = spanAbscissae(st, i);
      const float L = xAt.length;
      const auto eisc = st.EISC.row(i);
      length[i] = st.LUZ(i);
      sections[i] = st.NSECC(i);
      RealT1<MAXSECC> fd, fb, fc;
      for (int s = 1; s <= N; ++s) {
        const float xi = xAt(s) / L;
        const float EI = eisc(s);
        stiffness[i][s] = EI;
        // A section without stiffness adds nothing rather than an infinite term.
        if (EI == 0.0f) continue;
        fd(s) = (1.0f - xi) * (1.0f - xi) / EI;
        fb(s) = xi * xi / EI;
        fc(s) = xi * (1.0f - xi) / EI;
      }
      D[i] = simpson(fd, L, N);
      B[i] = simpson(fb, L, N);
      C[i] = simpson(fc, L, N);
    }
  }
};

}  // namespace

void buildFlexibility(Store& st, int stage) {
  const int nv = std::min(st.NVANOS, MAXVANOS);
  const int n = nv - 1;
  if (n < 1) return;

  static SpanRotations rotations;
  if (!rotations.workedOutFor(st, nv)) rotations.workOut(st, nv);
  const float* D = rotations.D;
  const float* B = rotations.B;
  const float* C = rotations.C;

  // Redundant m sits over support m+1, between spans m and m+1; its coupling with the
  // next redundant is carried by span m+1.
  for (int m = 1; m <= n; ++m) {
    st.FLEX(m, 1) = D[m + 1] + B[m];
    st.FLEX(m, 2) = C[m + 1];
  }

  // While a span is still being cast it cannot carry a moment across its supports:
  // its end supports are uncoupled from their neighbours.
  if (stage != st.NETAPAS + 1) {
    for (int i = 1; i <= nv; ++i) {
      if (st.ETVANO(i) <= stage) continue;
      // Couplings F(i-1,i), F(i,i+1), F(i+1,i+2) sit at band rows i-2, i-1, i.
      for (int m = i - 2; m <= i; ++m) {
        if (m >= 1 && m <= n) st.FLEX(m, 2) = 0.0f;
      }
    }
  }
}

void bandSolve(Store& st, TextWriter& res, int n, int mode) {
  n = std::min(n, MAXREDUND);
  if (n < 1) return;
  if (mode != 2) {
    for (int m = 1; m <= n; ++m) {
      const float c = st.FLEX(m, 2) / st.FLEX(m, 1);
      if (m + 1 <= n) st.FLEX(m + 1, 1) -= c * st.FLEX(m, 2);
      st.FLEX(m, 2) = c;
    }
    for (int m = 1; m <= n; ++m) {
      if (st.FLEX(m, 1) <= 0.0f) {
        res.write(R"(/ / 5X "***NON POSITIVE STIFFNESS MATRIX**" / 5X "DEGREE OF FREEDOM (DOF)=" I5 / 5X "DIAGONAL MATRIX TERM   =" E15.6)"_fmt,
                  {m, st.FLEX(m, 1)});
        break;
      }
    }
  }
  for (int m = 1; m <= n; ++m) {
    if (m + 1 <= n) st.DROT(m + 1) -= st.FLEX(m, 2) * st.DROT(m);
    st.DROT(m) = st.DROT(m) / st.FLEX(m, 1);
  }
  for (int m = n - 1; m >= 1; --m) st.DROT(m) -= st.FLEX(m, 2) * st.DROT(m + 1);
}

SectionAbscissae::SectionAbscissae(const Store& st) {
  const int nv = std::min(st.NVANOS, MAXVANOS);
  for (int i = 1; i <= nv; ++i) {
    const SpanAbscissae xAt = spanAbscissae(st, i);
    const int N = std::min(st.NSECC(i), MAXSECC);
    for (int s = 1; s <= N; ++s) {
      x[i][s] = xAt(s);
      fraction[i][s] = x[i][s] / xAt.length;
    }
  }
}

void superpose(Store& st, int k, const SectionTable& M0, const SectionTable& V0,
               const SectionAbscissae& abscissae) {
  const int nv = std::min(st.NVANOS, MAXVANOS);
  if (nv < 1) return;
  float VH[MAXVANOS + 1] = {};
  for (int i = 1; i <= nv; ++i) {
    const float L = st.LUZ(i);
    const float MI = st.MHIPI(i, k), MD = st.MHIPD(i, k);
    VH[i] = (MI - MD) / L;
    const float vh = VH[i];
    const int N = std::min(st.NSECC(i), MAXSECC);
    const auto m0 = M0.row(i), v0 = V0.row(i);
    const auto mtot = st.MTOT.row(i, k), vtot = st.VTOT.row(i, k);
    const float* xs = abscissae.x[i];
    const float* fractions = abscissae.fraction[i];
    for (int s = 1; s <= N; ++s) {
      const float x = xs[s];
      // The solved redundants carry the sign opposite to the bending moment they cause.
      const float MH = -MI * (1.0f - fractions[s]) - MD * x / L;
      mtot(s) = m0(s) + MH;
      vtot(s) = v0(s) + vh;
    }
  }
  st.RTOT(1, k) = VH[1] + st.REACI(1, k);
  for (int j = 2; j <= nv; ++j) {
    st.RTOT(j, k) = -VH[j - 1] + st.REACD(j - 1, k) + VH[j] + st.REACI(j, k);
  }
  st.RTOT(nv + 1, k) = -VH[nv] + st.REACD(nv, k);
}

void superposeOwnCase(Store& st, int k, const SectionAbscissae& abscissae) {
  OwnTable<SectionTable> M0, V0;
  const int nv = std::min(st.NVANOS, MAXVANOS);
  for (int i = 1; i <= nv; ++i) {
    const int N = std::min(st.NSECC(i), MAXSECC);
    // The span's rows of the case, copied whole: the rows of a span lie side by side.
    std::copy_n(&st.MOMK(i, 1, k), N, &M0(i, 1));
    std::copy_n(&st.CORK(i, 1, k), N, &V0(i, 1));
  }
  superpose(st, k, M0, V0, abscissae);
}

}  // namespace kavor
