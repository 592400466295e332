// Design efforts for the check and sizing of the sections at failure.
//
// Every load case of a hypothesis is weighted by a partial factor that depends on the
// sign of its effect: 1.5 where it acts with the envelope sought, 0.9 for a permanent
// action against it (it is there, but may weigh less), 0 for a variable action against
// it (it may be absent). The case tables hold the increments of the stage slot, so each
// increment is weighted by its own sign and the design values per hypothesis add up
// over the run.
#include "engine/results/design_efforts.h"

#include "engine/format/span_rows.h"

namespace kavor {
namespace {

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
  st.MDPOS.fill(0.0f);
  st.MDNEG.fill(0.0f);
  st.QDPOS.fill(0.0f);
  st.QDNEG.fill(0.0f);
  for (int j = 1; j <= st.NVANOS; ++j) {
    for (int n = 1; n <= st.NSECC(j); ++n) {
      // Sections are cast in order along the deck: the first one not cast yet ends
      // the work for this slot, and everything beyond it stays 0.
      if (st.ETSEC(j, n) > st.IETAPA) return;
      for (int h = 1; h <= st.NHIP; ++h) {
        // Summed in registers and stored once: the same additions in the same order.
        float mdpos = st.MDPOSH(j, n, h);
        float mdneg = st.MDNEGH(j, n, h);
        float qdpos = st.QDPOSH(j, n, h);
        float qdneg = st.QDNEGH(j, n, h);
        const int cases = st.NCASOSHIP(h);
        for (int idx = 1; idx <= cases; ++idx) {
          const int c = st.HIPCASO(h, idx);
          const float M = st.MTOT(j, n, c);
          const float V = st.VTOT(j, n, c);
          mdpos = mdpos + positiveFactor(M, c) * M;
          mdneg = mdneg + negativeFactor(M, c) * M;
          qdpos = qdpos + positiveFactor(V, c) * V;
          qdneg = qdneg + negativeFactor(V, c) * V;
        }
        if (st.IETAPA != st.NETAPAS) {
          addHyperstatic(mdpos, st.MHT0(j, n), st.MHTD(j, n));
          addHyperstatic(mdneg, st.MHT0(j, n), st.MHTD(j, n));
          addHyperstatic(qdpos, st.VHT0(j, n), st.VHTD(j, n));
          addHyperstatic(qdneg, st.VHT0(j, n), st.VHTD(j, n));
        }
        st.MDPOSH(j, n, h) = mdpos;
        st.MDNEGH(j, n, h) = mdneg;
        st.QDPOSH(j, n, h) = qdpos;
        st.QDNEGH(j, n, h) = qdneg;
        if (mdpos >= st.MDPOS(j, n)) st.MDPOS(j, n) = mdpos;
        if (mdneg <= st.MDNEG(j, n)) st.MDNEG(j, n) = mdneg;
        if (qdpos >= st.QDPOS(j, n)) st.QDPOS(j, n) = qdpos;
        if (qdneg <= st.QDNEG(j, n)) st.QDNEG(j, n) = qdneg;
      }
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
