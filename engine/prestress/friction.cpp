// Friction between tendon and duct: the share of the anchorage force left at every
// control section (FPRET), from the accumulated angular deviation ALFAC and the
// accumulated length XACUM, and the "FUERZA DE PRETENSADO" block of the report. ALFAC
// and XACUM serve this step only and are worked out group by group, not kept.
#include <cmath>

#include "engine/format/span_rows.h"
#include "engine/store/group_coverage.h"
#include "engine/prestress/tendons.h"

namespace kavor {

// ALFAC and XACUM from the tendon's start. A change of slope across a support adds no
// deviation: each span continues from the last section of the previous one.
TendonPath tendonPath(const Store& st, int g) {
  TendonPath p;
  const int j1 = st.VANOINI(g), j2 = st.VANOFIN(g);
  p.ALFAC(j1, 1) = 0.0f;
  p.XACUM(j1, 1) = 0.0f;
  for (int s = 2; s <= st.NSECC(j1); ++s) {
    if (s <= st.ISECINI(g)) {
      p.ALFAC(j1, s) = 0.0f;
      p.XACUM(j1, s) = 0.0f;
    } else {
      p.ALFAC(j1, s) = p.ALFAC(j1, s - 1) + std::fabs(st.PENDT(j1, s, g) - st.PENDT(j1, s - 1, g));
      p.XACUM(j1, s) = sectionAbscissa(st, j1, s) - st.XINIC(j1, g);
    }
  }
  for (int j = j1 + 1; j <= j2; ++j) {
    p.ALFAC(j, 1) = p.ALFAC(j - 1, st.NSECC(j - 1));
    p.XACUM(j, 1) = p.XACUM(j - 1, st.NSECC(j - 1));
    for (int s = 2; s <= st.NSECC(j); ++s) {
      if (j == j2 && s > st.ISECFIN(g)) break;
      p.ALFAC(j, s) = p.ALFAC(j, s - 1) + std::fabs(st.PENDT(j, s, g) - st.PENDT(j, s - 1, g));
      p.XACUM(j, s) = sectionAbscissa(st, j, s) + p.XACUM(j, 1);
    }
  }
  return p;
}

namespace {

void forceRatio(Store& st, int g, const TendonPath& p) {
  const int j1 = st.VANOINI(g), j2 = st.VANOFIN(g);
  const float totalAngle = p.ALFAC(j2, st.ISECFIN(g));
  const float totalLength = p.XACUM(j2, st.ISECFIN(g));
  for (int j = j1; j <= j2; ++j) {
    for (int s = 1; s <= st.NSECC(j); ++s) {
      if (j == j2 && s > st.ISECFIN(g)) {
        // Beyond the tendon's end there is no tendon: no deviation, no length, no force.
        st.FPRET(j, s, g) = 0.0f;
        continue;
      }
      const float alfa = p.ALFAC(j, s), x = p.XACUM(j, s);
      const float fromOrigin = std::exp(-(st.MU * alfa + st.KROZ * x));
      const float fromEnd = std::exp(-(st.MU * (totalAngle - alfa) + st.KROZ * (totalLength - x)));
      float f;
      if (st.ITESADO(g) == 1) {
        f = fromOrigin;
      } else if (st.ITESADO(g) == 2) {
        f = fromEnd;
      } else {
        // Pulled from both ends, a section takes the force of the end that has lost
        // less to friction on the way to it.
        f = fromEnd > fromOrigin ? fromEnd : fromOrigin;
      }
      st.FPRET(j, s, g) = f;
    }
  }
}

void printBlock(Run& run) {
  const Store& st = run.st;
  run.res.write(R"(/ / "FUERZA DE PRETENSADO" / "====================" / "COEFICIENTE DE ROZAMIENTO EN CURVA (MU)=" F8.4 / "COEFICIENTE DE ROZAMIENTO PARASITO  (K)=" F8.4 / /)"_fmt,
                {st.MU, st.KROZ});
  for (int k = 1; k <= st.NGRUP; ++k) {
    const int g = st.LGRUP(st.IETAPA, k);
    run.res.write(R"("GRUPO DE TENDONES NUMERO" I3 / "---------------------------")"_fmt, {g});
    for (int j = 1; j <= st.NVANOS; ++j) {
      if (j < st.VANOINI(g) || j > st.VANOFIN(g)) continue;
      run.res.write(R"("VANO" I3 / "=======" / 13X "1" 7X "2" 7X "3" 7X "4" 7X "5" 7X "6" 7X "7" 7X "8" 7X "9" 6X "10" 6X "11" / "-----------------------------------------------------------------------------------------------" /)"_fmt,
                    {j});
      ValueRow abscissa, eccentricity, aboveSoffit, ratio;
      for (int s = 1; s <= st.NSECC(j); s += 5) {
        const bool covered = groupCovers(st, g, j, s);
        abscissa.push_back(sectionAbscissa(st, j, s));
        eccentricity.push_back(st.EXCEN(j, s, g));
        const float height = st.EXCEN(j, s, g) - st.VINFSC(j, s);
        aboveSoffit.push_back(covered ? height : 0.0f);
        ratio.push_back(covered ? st.FPRET(j, s, g) : 0.0f);
      }
      run.res.write(R"("ABSCISA " 1X 11(F6.3 2X))"_fmt, abscissa);
      run.res.write(R"("EXCENTR." 1X 11(F6.3 2X))"_fmt, eccentricity);
      run.res.write(R"("D.FONDO " 1X 11(F6.3 2X))"_fmt, aboveSoffit);
      run.res.write(R"("F.PRET. " 1X 11(F6.3 2X) /)"_fmt, ratio);
    }
  }
}

}  // namespace

void computeFriction(Run& run) {
  Store& st = run.st;
  for (int k = 1; k <= st.NGRUP; ++k) {
    const int g = st.LGRUP(st.IETAPA, k);
    forceRatio(st, g, tendonPath(st, g));
  }
  printBlock(run);
}

}  // namespace kavor
