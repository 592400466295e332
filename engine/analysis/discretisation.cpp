// Control sections: the section type over each of them, its properties and GEOM.TXT,
// then the construction process laid over the sections to find when each is cast and
// when each span is complete.
#include "engine/analysis/discretisation.h"

#include <algorithm>

namespace kavor {
namespace {

// Type of the segment that covers local abscissa x of span i; a section exactly on a
// segment joint belongs to the segment that ends there. Beyond the last segment end
// the previous section's type carries on.
int sectionType(const Store& st, int i, float x, int previous) {
  const int nt = std::min(st.NTRAMOS(i), MAXTRAMOS);
  if (nt < 1) return previous;
  if (x <= st.XTRAMO(i, 1)) return st.ITIPO(i, 1);
  for (int j = 2; j <= nt; ++j) {
    if (st.XTRAMO(i, j - 1) < x && x <= st.XTRAMO(i, j)) return st.ITIPO(i, j);
  }
  return previous;
}

void sectionProperties(Run& run) {
  Store& st = run.st;
  const int nv = std::min(st.NVANOS, MAXVANOS);
  auto geom = run.folder.create("GEOM.TXT");
  geom->line(" VANO, SECCION, AREA, INERCIA, VSUP, VINF");
  int type = nv >= 1 ? st.ITIPO(1, 1) : 1;
  for (int i = 1; i <= nv; ++i) {
    const int n = std::min(st.NSECC(i), MAXSECC);
    for (int s = 1; s <= n; ++s) {
      type = sectionType(st, i, sectionAbscissa(st, i, s), type);
      const int t = std::clamp(type, 1, MAXTIPOS);
      st.EI(t) = st.EMOD * st.INERCIA(t);
      st.EISC(i, s) = st.EI(t);
      st.ASC(i, s) = st.AREA(t);
      st.ISC(i, s) = st.INERCIA(t);
      st.VSUPSC(i, s) = st.VSUP(t);
      st.VINFSC(i, s) = st.VINF(t);
      st.RGSC(i, s) = st.RGIRO(t);
      geom->write("2(I3 1X) 4(F11.4 1X)"_fmt,
                  {i, s, st.ASC(i, s), st.ISC(i, s), st.VSUPSC(i, s), -st.VINFSC(i, s)});
    }
  }
  geom->close();
}

// Global abscissa of a control section, compared with the phase ends: formed in one
// expression from the span origin and rounded to single precision once, not built on
// the rounded local abscissa.
float globalAbscissa(const Store& st, int i, int s) {
  return static_cast<float>(static_cast<double>(st.XORIG(i)) +
                            static_cast<double>(s - 1) * static_cast<double>(st.LUZ(i)) /
                                static_cast<double>(st.NSECC(i) - 1));
}

void constructionStages(Store& st) {
  const int nv = std::min(st.NVANOS, MAXVANOS);
  st.ETVANO.fill(0);
  st.ETSEC.fill(0);
  const int ne = std::min(st.NETAPAS, MAXETAPAS);
  for (int e = 1; e <= ne; ++e) {
    const int nf = std::min(st.NFASES(e), MAXFASES);
    for (int f = 1; f <= nf; ++f) {
      const float a = st.XIFASE(e, f), b = st.XFFASE(e, f);
      for (int i = 1; i <= nv; ++i) {
        if (st.ETVANO(i) != 0) continue;  // a complete span keeps its stages
        const int n = std::min(st.NSECC(i), MAXSECC);
        // A section on a joint goes to the later stage while its span is incomplete.
        for (int s = 1; s <= n; ++s) {
          const float X = globalAbscissa(st, i, s);
          if (a <= X && X <= b) st.ETSEC(i, s) = e;
        }
        int latest = 0;
        bool allCast = true;
        for (int s = 1; s <= n; ++s) {
          if (st.ETSEC(i, s) == 0) allCast = false;
          latest = std::max(latest, st.ETSEC(i, s));
        }
        if (allCast) st.ETVANO(i) = latest;
      }
    }
  }
}

}  // namespace

void discretiseDeck(Run& run) {
  sectionProperties(run);
  constructionStages(run.st);
  Store& st = run.st;
  run.res.write(R"(/ / "ETAPA EN LA QUE SE COMPLETA CADA VANO" / "*************************************" /)"_fmt);
  const int nv = std::min(st.NVANOS, MAXVANOS);
  for (int i = 1; i <= nv; ++i) {
    run.res.write(R"("VANO" I5 8X "ETAPA" I5)"_fmt, {i, st.ETVANO(i)});
  }
}

}  // namespace kavor
