// Deflection table of the stage's final results: the deflections of every span
// completed by now under the permanent loads and the prestress, and the long-term
// deflection with creep.
#include "engine/results/deflection_table.h"

#include <string>

namespace kavor {

DeflectionColumns deflectionColumns(const Store& st, int j, int n) {
  const float selfWeight = st.FLEH1(j, n);
  const float permanent = st.FLEH2(j, n);
  const float initialPrestress = st.FLEP0(j, n);
  // Creep multiplies the deflection under the permanent loads and the mean of the
  // initial and the final prestress.
  const float longTerm = (1.0f + st.FLUENC) * (permanent + (initialPrestress + st.FLEPD(j, n)) / 2.0f);
  return {selfWeight, permanent, initialPrestress, initialPrestress + selfWeight, initialPrestress + permanent,
          longTerm};
}

void printDeflectionTable(Run& run) {
  const Store& st = run.st;
  run.res.write(R"(/ / / / "DEFORMADA DE LA ESTRUCTURA" / "==========================" / "VANO" 1X "SECCION" 1X "PESO PROPIO" 1X "P.P+C.MUERTA" 1X "PRET.INICIAL" 1X "P.P+PR.INIC." 1X "P.P+C.M+PR.INIC." 1X "FLECHA DIFERIDA")"_fmt);
  for (int j = 1; j <= st.NVANOS; ++j) {
    if (st.ETVANO(j) > st.IETAPA) continue;  // not completed yet: no deflection of its own
    run.res.line(std::string(96, '_'));
    for (int n = 1; n <= st.NSECC(j); n += 5) {
      const DeflectionColumns d = deflectionColumns(st, j, n);
      run.res.write(R"(I3 I6 4X 6(F10.5 3X))"_fmt, {j, n, d[0], d[1], d[2], d[3], d[4], d[5]});
    }
  }
}

}  // namespace kavor
