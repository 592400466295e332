// Combination of the load cases of a stage slot into the service hypotheses.
//
// Two sets of combined values are kept. The accumulated ones (MCOMB, VCOMB, RCOMB)
// add the increments of every stage slot, a variable action only where it has the sign
// of what is accumulated so far; the required prestress works with them (each is
// formed only where a later step reads it). The largest
// and smallest values (MSMAX, MSMIN, VSMAX, VSMIN) are rebuilt at every call from the
// accumulated permanent values and the current case values; the stresses and the
// service-effort tables work with them. The two sets give hypotheses 5 and 6 their
// coefficients in opposite roles, and each is kept as the design tables use it.
#include "engine/results/combinations.h"

#include <array>
#include <vector>

#include "engine/format/report_rows.h"
#include "engine/store/group_coverage.h"
#include "engine/store/span_values.h"

namespace kavor {
namespace {

constexpr int kSelfWeight = 1, kDeadLoad = 2, kTemperature = 3;

// Load cases of every hypothesis, in the order in which they are added.
void buildHypotheses(Store& st) {
  static constexpr int kCases[MAXHIP][7] = {
      {1}, {1, 2}, {1, 2, 4, 5, 6, 7}, {1, 2, 3}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}};
  static constexpr int kCount[MAXHIP] = {1, 2, 6, 3, 7, 7};
  // Without a thermal gradient the hypotheses with temperature do not exist.
  st.NHIP = st.GRADT != 0.0f ? 6 : 3;
  st.HIPCASO.fill(0);
  st.NCASOSHIP.fill(0);
  for (int h = 1; h <= st.NHIP; ++h) {
    st.NCASOSHIP(h) = kCount[h - 1];
    for (int idx = 1; idx <= kCount[h - 1]; ++idx) st.HIPCASO(h, idx) = kCases[h - 1][idx - 1];
  }
}

// MOMENTAC.TXT, read by the sequencer item by item. Moments in T·m times 10 (kN·m);
// the self-weight column is what earlier stage slots accumulated, the others are the
// cases of this slot. Every stage slot writes it anew and the last one's stays: its
// values are taken now and the table is put together when it goes out.
void writeMomentTable(Run& run, float psi1, float psi2) {
  const Store& st = run.st;
  std::vector<float> lengths;
  for (int j = 1; j <= st.NVANOS; ++j) lengths.push_back(st.LUZ(j));
  SpanValues<7> moments(st, [&](int j, int n) {
    return std::array{10.0f * st.MCOMB(j, n, kSelfWeight), 10.0f * st.MTOT(j, n, 2), 10.0f * st.MTOT(j, n, 3),
                      10.0f * st.MTOT(j, n, 4),             10.0f * st.MTOT(j, n, 5), 10.0f * st.MTOT(j, n, 6),
                      10.0f * st.MTOT(j, n, 7)};
  });
  run.folder.createLater("MOMENTAC.TXT", [psi1, psi2, spans = st.NVANOS, sections = st.NSECC(1),
                                          lengths = std::move(lengths),
                                          moments = std::move(moments)](TextWriter& file) {
    file.freeForm({"PSI1"});
    file.freeForm({psi1});
    file.freeForm({"PSI2"});
    file.freeForm({psi2});
    file.freeForm({"VANOS"});
    file.freeForm({spans});
    for (const float L : lengths) file.freeForm({L});
    file.freeForm({"SECCIONES DE CONTROL"});
    file.freeForm({sections});
    file.line("Vano, Sec.Control, PP, CM, T, SC+, SC-, Carro+, Carro-");
    moments.forEach([&](int j, int n, const std::array<float, 7>& m) {
      file.write(R"(I3 1X I3 1X 7(1X F11.3))"_fmt, {j, n, m[0], m[1], m[2], m[3], m[4], m[5], m[6]});
    });
  });
}

// Coefficient of load case c in the accumulated value of hypothesis h.
float accumulationCoefficient(int h, int c, float psi1, float psi2) {
  if (c == kTemperature) return h <= 5 ? psi1 : psi2;
  return h == 5 ? psi2 : psi1;  // live loads: hypotheses 3, 5 and 6
}

// Permanent loads always add; a variable action only where it has the sign of the
// value accumulated so far, or where that value is still exactly zero.
void accumulate(float& S, float x, int c, float coefficient) {
  if (c == kSelfWeight || c == kDeadLoad) {
    S = S + x;
  } else if (S * x >= 0.0f) {
    S = S + coefficient * x;
  }
}

// One load case added into the accumulated values of hypothesis h, section by section.
// The first case of the first stage slot adds to zero, the value nothing has been
// accumulated into yet, and writes the table before it is read (a page of the store
// that is read first and written after is taken from the system twice).
// A zero case value is passed over: it would add a zero, which leaves the accumulated
// value as it is, bit for bit, since the accumulated values start from +0 and only ever
// add, so that none of them is ever -0. In a construction stage every case but the self
// weight is zero.
template <bool kFromZero>
void accumulateCaseInto(const Store& st, RealT3<MAXVANOS, MAXSECC, MAXHIP>& S,
                        const RealT3<MAXVANOS, MAXSECC, MAXCASOS>& x, int h, int c,
                        float coefficient, int step) {
  for (int j = 1; j <= st.NVANOS; ++j) {
    const auto xj = x.row(j, c);
    const auto Sj = S.row(j, h);
    for (int n = 1; n <= st.NSECC(j); n += step) {
      const float increment = xj(n);
      if (increment == 0.0f) continue;
      float value = kFromZero ? 0.0f : Sj(n);
      accumulate(value, increment, c, coefficient);
      Sj(n) = value;
    }
  }
}

// Every section, or every step-th one from the first.
void accumulateCase(const Store& st, RealT3<MAXVANOS, MAXSECC, MAXHIP>& S,
                    const RealT3<MAXVANOS, MAXSECC, MAXCASOS>& x, int h, int c, float coefficient,
                    bool fromZero, int step) {
  if (fromZero) {
    accumulateCaseInto<true>(st, S, x, h, c, coefficient, step);
  } else {
    accumulateCaseInto<false>(st, S, x, h, c, coefficient, step);
  }
}

// Only the accumulated values that later steps read are formed. The deflections, the
// losses and MOMENTAC.TXT take the moments of hypotheses 1 and 2 (the permanent loads),
// the service extremes (formed with the prestress results only) their moments and
// shears, the shears at the sections the report shows; the moments of the other
// hypotheses serve the required prestress alone (a prestressed deck under options 2
// and 3), their shears nothing. The reactions of every hypothesis go to the report.
void accumulateHypotheses(Store& st, float psi1, float psi2) {
  const bool requiredForce = st.CLASE != 0 && st.OPCION != 4;
  const bool extremes = runsPrestressResults(st);
  for (int h = 1; h <= st.NHIP; ++h) {
    const bool permanent = h <= 2;
    for (int idx = 1; idx <= st.NCASOSHIP(h); ++idx) {
      const int c = st.HIPCASO(h, idx);
      const float coefficient = accumulationCoefficient(h, c, psi1, psi2);
      const bool fromZero = st.IETAPA == 1 && idx == 1;
      if (permanent || requiredForce)
        accumulateCase(st, st.MCOMB, st.MTOT, h, c, coefficient, fromZero, 1);
      if (permanent && (extremes || st.COMPLETO))
        accumulateCase(st, st.VCOMB, st.VTOT, h, c, coefficient, fromZero, formedSectionStep(st));
      for (int m = 1; m <= st.NVANOS + 1; ++m) {
        const float increment = st.RTOT(m, c);
        if (increment == 0.0f) continue;  // adds nothing, as for the sections
        float value = fromZero ? 0.0f : st.RCOMB(m, h);
        accumulate(value, increment, c, coefficient);
        st.RCOMB(m, h) = value;
      }
    }
  }
}

// Largest and smallest service value of every hypothesis at one section, from the
// accumulated permanent values of hypotheses 1 and 2 and the case values x[1..7].
void serviceExtremes(int nhip, float psi1, float psi2, float comb1, float comb2, const float x[8],
                     float mx[MAXHIP + 1], float mn[MAXHIP + 1]) {
  mx[1] = mn[1] = comb1;
  mx[2] = mn[2] = comb2;
  mx[3] = mx[2] + psi1 * (x[4] + x[6]);
  mn[3] = mn[2] + psi1 * (x[5] + x[7]);
  if (nhip < 6) return;
  const bool warm = x[3] >= 0.0f;
  if (warm) {
    mx[4] = mx[2] + psi1 * x[3];
    mn[4] = mn[2];
    mx[5] = mx[3] + psi2 * x[3];
    mn[5] = mn[3];
    mx[6] = mx[2] + psi1 * x[3] + psi2 * (x[4] + x[6]);
    mn[6] = mn[2] + psi2 * (x[5] + x[7]);
  } else {
    mx[4] = mx[2];
    mn[4] = mn[2] + psi1 * x[3];
    mx[5] = mx[3];
    mn[5] = mn[3] + psi2 * x[3];
    mx[6] = mx[2] + psi2 * (x[4] + x[6]);
    mn[6] = mn[2] + psi1 * x[3] + psi2 * (x[5] + x[7]);
  }
}

// The largest and smallest service values are read by the prestress results alone,
// for the hypotheses they report (a construction stage: the self weight, whose service
// value is its accumulated one); a deck without them (reinforced, or option 2) forms
// none. The stress checks take the largest moments at every section; the smallest
// moments and the shears serve the report rows alone, at the sections they show.
//
// A run that writes SECCIONES.TXT forms them for every deck and at every section, the
// shown-only ones into the tables of every section as well.
void recomputeExtremes(Store& st, float psi1, float psi2) {
  if (!runsPrestressResults(st) && !st.COMPLETO) return;
  const int formed = reportedHypotheses(st);
  auto keepEverywhere = [&st](int j, int n, int h, float mn, float vx, float vn) {
    st.all.MSMIN(j, n, h) = mn;
    st.all.VSMAX(j, n, h) = vx;
    st.all.VSMIN(j, n, h) = vn;
  };
  for (int j = 1; j <= st.NVANOS; ++j) {
    for (int n = 1; n <= st.NSECC(j); ++n) {
      const bool reported = reportedSection(n);
      if (formed == 1) {
        st.MSMAX(j, n, 1) = st.MCOMB(j, n, 1);
        if (st.COMPLETO) keepEverywhere(j, n, 1, st.MCOMB(j, n, 1), st.VCOMB(j, n, 1), st.VCOMB(j, n, 1));
        if (!reported) continue;
        st.MSMIN(j, n, 1) = st.MCOMB(j, n, 1);
        st.VSMAX(j, n, 1) = st.VSMIN(j, n, 1) = st.VCOMB(j, n, 1);
        continue;
      }
      float M[8];
      for (int c = 1; c <= 7; ++c) M[c] = st.MTOT(j, n, c);
      M[0] = 0.0f;
      float mx[MAXHIP + 1], mn[MAXHIP + 1];
      serviceExtremes(formed, psi1, psi2, st.MCOMB(j, n, 1), st.MCOMB(j, n, 2), M, mx, mn);
      for (int h = 1; h <= formed; ++h) st.MSMAX(j, n, h) = mx[h];
      if (!reported && !st.COMPLETO) continue;
      float V[8];
      for (int c = 1; c <= 7; ++c) V[c] = st.VTOT(j, n, c);
      V[0] = 0.0f;
      float vx[MAXHIP + 1], vn[MAXHIP + 1];
      serviceExtremes(formed, psi1, psi2, st.VCOMB(j, n, 1), st.VCOMB(j, n, 2), V, vx, vn);
      if (st.COMPLETO)
        for (int h = 1; h <= formed; ++h) keepEverywhere(j, n, h, mn[h], vx[h], vn[h]);
      if (!reported) continue;
      for (int h = 1; h <= formed; ++h) {
        st.MSMIN(j, n, h) = mn[h];
        st.VSMAX(j, n, h) = vx[h];
        st.VSMIN(j, n, h) = vn[h];
      }
    }
  }
}

}  // namespace

void combineActions(Run& run, float /*coef1: read and echoed only*/, float psi1, float psi2) {
  Store& st = run.st;
  buildHypotheses(st);
  writeMomentTable(run, psi1, psi2);
  accumulateHypotheses(st, psi1, psi2);
  recomputeExtremes(st, psi1, psi2);
}

}  // namespace kavor
