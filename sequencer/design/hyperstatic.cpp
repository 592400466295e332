/*
 * Scans the leading span 1 rows once, overwriting the value at each, so the one left at the end
 * belongs to the span's last section; the counts checked afterwards decide whether ok is set, and
 * on failure lambda may hold a partial value.
 */
#include "sequencer/design/hyperstatic.h"

namespace Dimensionado {

LambdaValue lambdaAtFirstSupport(const std::vector<HyperRow>& rows, int expectedSections) {
  LambdaValue result;
  int lastSection = 0;
  for (const HyperRow& row : rows) {
    if (row.span != 1) break;  // rows are span by span: span 1 comes first
    // Starting from 0 forces the first row to be section 1; sections 1, 2, 4 fail at 4, and a
    // repeated section fails too.
    if (row.section != lastSection + 1) {
      result.error = "HIPRET.TXT: las secciones del vano 1 no van seguidas (fila de la sección " +
                     std::to_string(row.section) + " tras la " + std::to_string(lastSection) + ")";
      return result;
    }
    lastSection = row.section;
    result.lambda = row.MOMHIPINI;
  }
  // Also catches an empty table or one that starts with another span, where the count is still 0.
  if (lastSection < 2) {
    result.error = "HIPRET.TXT no contiene las secciones de control del vano 1";
    return result;
  }
  if (expectedSections > 0 && lastSection != expectedSections) {
    result.error = "HIPRET.TXT tiene " + std::to_string(lastSection) +
                   " secciones en el vano 1 y se esperaban " + std::to_string(expectedSections);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace Dimensionado
