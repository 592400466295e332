/*
 * Finds the overall extremes and each section's own pair in a single scan, with strict comparisons
 * so that an equal later value changes nothing.
 */
#include "sequencer/design/envelope.h"

namespace Dimensionado {

Envelope CalcularEnvolvente(const Table3& tabla) {
  Envelope e;
  e.Envolvente = Table3(tabla.spans(), tabla.sections(), 2);
  // An empty table returns zero extremes with positions left at 1, which then point to no cell.
  if (tabla.spans() < 1 || tabla.sections() < 1 || tabla.columns() < 1) return e;
  // Matches the default positions (1, 1, 1).
  e.max = e.min = tabla(1, 1, 1);
  for (int i = 1; i <= tabla.spans(); ++i) {
    for (int j = 1; j <= tabla.sections(); ++j) {
      e.Envolvente(i, j, 1) = e.Envolvente(i, j, 2) = tabla(i, j, 1);
      for (int k = 1; k <= tabla.columns(); ++k) {
        const float v = tabla(i, j, k);
        if (v > e.max) {
          e.max = v;
          e.iMax = i, e.jMax = j, e.kMax = k;
        } else if (v < e.min) {
          e.min = v;
          e.iMin = i, e.jMin = j, e.kMin = k;
        }
        if (k >= 2) {
          if (v > e.Envolvente(i, j, 1))
            e.Envolvente(i, j, 1) = v;
          else if (v < e.Envolvente(i, j, 2))
            e.Envolvente(i, j, 2) = v;
        }
      }
    }
  }
  return e;
}

}  // namespace Dimensionado
