// Envelope of a combination table: the largest and smallest value of every control
// section over its columns, and the overall extremes of the table with their span,
// section and column. Ties keep the value met first (span, then section, then column).
#pragma once

#include "sequencer/design/tables.h"

namespace Dimensionado {

struct Envelope {
  Table3 Envolvente;  // (i, j, 1) largest, (i, j, 2) smallest
  float max = 0;
  int iMax = 1, jMax = 1, kMax = 1;
  float min = 0;
  int iMin = 1, jMin = 1, kMin = 1;
};

// Over all columns of `tabla`.
Envelope CalcularEnvolvente(const Table3& tabla);

}  // namespace Dimensionado
