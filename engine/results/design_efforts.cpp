// Design efforts for the check and sizing of the sections at failure.
//
// Every load case of a hypothesis is weighted by a partial factor that depends on the
// sign of its effect: 1.5 where it acts with the envelope sought, 0.9 for a permanent
// action against it (it is there, but may weigh less), 0 for a variable action against
// it (it may be absent). The case tables hold the increments of the stage slot, so each
// increment is weighted by its own sign and the design values per hypothesis add up
// over the run.
#include "engine/results/design_efforts.h"

#include <bit>
#include <cassert>

#include "engine/format/span_rows.h"
#include "engine/store/group_coverage.h"
#include "engine/format/report_rows.h"

namespace kavor {
namespace {

// The hypotheses combine load cases 1 to 7: self weight, dead load, temperature and the
// live-load envelopes.
constexpr int kCombinedCases = 7;

bool isPermanent(int c) { return c == 1 || c == 2; }

// Factor of effect x of case c for the positive design value.
float positiveFactor(float x, int c) {
  if (x >= 0.0f) return 1.5f;
  return isPermanent(c) ? 0.9f : 0.0f;
}

// Factor of effect x of case c for the negative design value.
float negativeFactor(float x, int c) {
  if (x <= 0.0f) return 1.5f;
  return isPermanent(c) ? 0.9f : 0.0f;
}

// The initial hyperstatic effect of prestress where it has the sign of the design
// value, the deferred one otherwise.
void addHyperstatic(float& design, float initial, float deferred) {
  if (design * initial >= 0.0f) {
    design = design + initial;
  } else {
    design = design + deferred;
  }
}

}  // namespace

void designEfforts(Run& run) {
  Store& st = run.st;
  // The design values of the hypotheses start from zero in the first stage slot. They
  // are set so before the sections are read: a page of the store that is read first and
  // written after is taken from the system twice.
  if (st.IETAPA == 1) {
    st.MDPOSH.fill(0.0f);
    st.MDNEGH.fill(0.0f);
    st.QDPOSH.fill(0.0f);
    st.QDNEGH.fill(0.0f);
  }
  st.MDPOS.fill(0.0f);
  st.MDNEG.fill(0.0f);
  st.QDPOS.fill(0.0f);
  st.QDNEG.fill(0.0f);
  // The cases of every hypothesis, read once for the whole deck, as a set: bit c for
  // case c. The combination step lists them in increasing order, the order in which
  // the set is gone through.
  const int nhip = st.NHIP;
  unsigned casesOf[MAXHIP + 1] = {};
  for (int h = 1; h <= nhip; ++h) {
    for (int idx = 1; idx <= st.NCASOSHIP(h); ++idx) {
      const int c = st.HIPCASO(h, idx);
      assert(casesOf[h] >> c == 0);  // increasing order
      casesOf[h] |= 1u << c;
    }
  }
  // Without prestress results the hyperstatic totals are never formed: their zeros
  // would leave the design values as they are (see the cases below), and are not read.
  const bool withHyperstatics = st.IETAPA != st.NETAPAS && runsPrestressResults(st);
  for (int j = 1; j <= st.NVANOS; ++j) {
    for (int n = 1; n <= st.NSECC(j); ++n) {
      // Sections are cast in order along the deck: the first one not cast yet ends
      // the work for this slot, and everything beyond it stays 0.
      if (st.ETSEC(j, n) > st.IETAPA) return;
      // The design values serve the report alone, which shows every fifth section: they
      // are worked out there only, and the sections between are only looked at for
      // the first one not cast.
      // A run that writes SECCIONES.TXT works them out at every section, and keeps
      // those of the hypotheses in the tables of every section.
      const bool reported = reportedSection(n);
      if (!reported && !st.COMPLETO) continue;
      // The weighted effect of a load case depends on the case and the section only,
      // so it is the same term in every hypothesis that lists the case. A case whose
      // moment and shear are both zero (in a construction stage, every case but the
      // self weight) is left out: its terms are zeros, and adding a zero leaves every
      // design value as it is, bit for bit, because the values start from +0 and only
      // ever add, so that none of them is ever -0.
      float mPos[kCombinedCases + 1], mNeg[kCombinedCases + 1];
      float vPos[kCombinedCases + 1], vNeg[kCombinedCases + 1];
      unsigned acting = 0;
      for (int c = 1; c <= kCombinedCases; ++c) {
        const float M = st.MTOT(j, n, c);
        const float V = st.VTOT(j, n, c);
        if (M == 0.0f && V == 0.0f) continue;
        acting |= 1u << c;
        mPos[c] = positiveFactor(M, c) * M;
        mNeg[c] = negativeFactor(M, c) * M;
        vPos[c] = positiveFactor(V, c) * V;
        vNeg[c] = negativeFactor(V, c) * V;
      }
      // The hyperstatic effects of prestress at the section; where the initial and the
      // deferred one are both zero they would add a zero, and are left out as well.
      float mh0 = 0.0f, mhd = 0.0f, vh0 = 0.0f, vhd = 0.0f;
      if (withHyperstatics) {
        mh0 = st.MHT0(j, n);
        mhd = st.MHTD(j, n);
        vh0 = st.VHT0(j, n);
        vhd = st.VHTD(j, n);
      }
      const bool momentHyperstatics = mh0 != 0.0f || mhd != 0.0f;
      const bool shearHyperstatics = vh0 != 0.0f || vhd != 0.0f;
      float mdposMax = 0.0f, mdnegMin = 0.0f, qdposMax = 0.0f, qdnegMin = 0.0f;
      for (int h = 1; h <= nhip; ++h) {
        // Summed in registers and stored once: the same additions in the same order.
        float mdpos = st.COMPLETO ? st.all.MDPOSH(j, n, h) : st.MDPOSH(j, n, h);
        float mdneg = st.COMPLETO ? st.all.MDNEGH(j, n, h) : st.MDNEGH(j, n, h);
        float qdpos = st.COMPLETO ? st.all.QDPOSH(j, n, h) : st.QDPOSH(j, n, h);
        float qdneg = st.COMPLETO ? st.all.QDNEGH(j, n, h) : st.QDNEGH(j, n, h);
        for (unsigned terms = casesOf[h] & acting; terms != 0; terms &= terms - 1) {
          const int c = std::countr_zero(terms);
          mdpos = mdpos + mPos[c];
          mdneg = mdneg + mNeg[c];
          qdpos = qdpos + vPos[c];
          qdneg = qdneg + vNeg[c];
        }
        if (momentHyperstatics) {
          addHyperstatic(mdpos, mh0, mhd);
          addHyperstatic(mdneg, mh0, mhd);
        }
        if (shearHyperstatics) {
          addHyperstatic(qdpos, vh0, vhd);
          addHyperstatic(qdneg, vh0, vhd);
        }
        if (st.COMPLETO) {
          st.all.MDPOSH(j, n, h) = mdpos;
          st.all.MDNEGH(j, n, h) = mdneg;
          st.all.QDPOSH(j, n, h) = qdpos;
          st.all.QDNEGH(j, n, h) = qdneg;
        }
        if (reported) {
          st.MDPOSH(j, n, h) = mdpos;
          st.MDNEGH(j, n, h) = mdneg;
          st.QDPOSH(j, n, h) = qdpos;
          st.QDNEGH(j, n, h) = qdneg;
        }
        if (mdpos >= mdposMax) mdposMax = mdpos;
        if (mdneg <= mdnegMin) mdnegMin = mdneg;
        if (qdpos >= qdposMax) qdposMax = qdpos;
        if (qdneg <= qdnegMin) qdnegMin = qdneg;
      }
      st.MDPOS(j, n) = mdposMax;
      st.MDNEG(j, n) = mdnegMin;
      st.QDPOS(j, n) = qdposMax;
      st.QDNEG(j, n) = qdnegMin;
    }
  }
}

void printDesignEfforts(Run& run) {
  const Store& st = run.st;
  run.res.write(R"(/ / / / "========================================" / "ESFUERZOS DE CALCULO PARA COMPROBACION Y" / "DIMENSIONAMIENTO DE LA SECCION EN ROTURA" / "========================================" /)"_fmt);
  for (int j = 1; j <= st.NVANOS; ++j) {
    const int N = st.NSECC(j);
    run.res.write(R"("VANO" I2 5X "1" 7X "2" 7X "3" 7X "4" 7X "5" 7X "6" 7X "7" 7X "8" 7X "9" 6X "10" 6X "11")"_fmt,
                  {j});
    run.res.write(R"("Md POS" 11(F8.2))"_fmt, everyFifthSection(st.MDPOS, j, N));
    run.res.write(R"("Md NEG" 11(F8.2))"_fmt, everyFifthSection(st.MDNEG, j, N));
    run.res.write(R"("Qd POS" 11(F8.2))"_fmt, everyFifthSection(st.QDPOS, j, N));
    run.res.write(R"("Qd NEG" 11(F8.2) /)"_fmt, everyFifthSection(st.QDNEG, j, N));
  }
}

}  // namespace kavor
