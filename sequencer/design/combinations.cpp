/*
 * Fills one row of 14 columns per span and section. Columns 1 to 8 come straight from the moments;
 * columns 9 to 14 start from columns 3 to 6 and add the thermal term by its sign, so those four
 * must be stored first.
 */
#include "sequencer/design/combinations.h"

namespace Dimensionado {

Table3 CalcularCombinaciones(const Table3& M, float PSI1, float PSI2) {
  Table3 C(M.spans(), M.sections(), 14);
  const double psi1 = PSI1, psi2 = PSI2;
  for (int i = 1; i <= M.spans(); ++i) {
    for (int j = 1; j <= M.sections(); ++j) {
      const double PP = M(i, j, 1), CM = M(i, j, 2), T = M(i, j, 3);
      const double SCmas = M(i, j, 4), SCmenos = M(i, j, 5);
      const double carroMas = M(i, j, 6), carroMenos = M(i, j, 7);
      // Sums are formed in double, but G is rounded to float here and columns 3 to 8 build on the
      // rounded value.
      const float G = static_cast<float>(PP + CM);
      C(i, j, 1) = static_cast<float>(PP);
      C(i, j, 2) = G;
      C(i, j, 3) = static_cast<float>(G + psi1 * (SCmas + carroMas));
      C(i, j, 4) = static_cast<float>(G + psi2 * (SCmas + carroMas));
      C(i, j, 5) = static_cast<float>(G + psi1 * (SCmenos + carroMenos));
      C(i, j, 6) = static_cast<float>(G + psi2 * (SCmenos + carroMenos));
      C(i, j, 7) = static_cast<float>(G + psi1 * T);
      C(i, j, 8) = static_cast<float>(G + psi2 * T);
      // A sagging thermal moment adds to the sagging live-load combinations, a hogging
      // one to the hogging ones.
      const bool sagging = T > 0;
      // Read back after rounding to float. T = 0 counts as hogging, which adds zero, so columns 9
      // to 14 then repeat columns 3, 4, 4, 5, 6, 6.
      const double c3 = C(i, j, 3), c4 = C(i, j, 4), c5 = C(i, j, 5), c6 = C(i, j, 6);
      C(i, j, 9) = sagging ? static_cast<float>(c3 + psi2 * T) : C(i, j, 3);
      C(i, j, 10) = sagging ? static_cast<float>(c4 + psi1 * T) : C(i, j, 4);
      C(i, j, 11) = sagging ? static_cast<float>(c4 + psi2 * T) : C(i, j, 4);
      C(i, j, 12) = sagging ? C(i, j, 5) : static_cast<float>(c5 + psi2 * T);
      C(i, j, 13) = sagging ? C(i, j, 6) : static_cast<float>(c6 + psi1 * T);
      C(i, j, 14) = sagging ? C(i, j, 6) : static_cast<float>(c6 + psi2 * T);
    }
  }
  return C;
}

}  // namespace Dimensionado
