// The 14 service combinations of the design, per span and control section, from the
// seven moments of MOMENTAC.TXT and the combination coefficients PSI1 and PSI2. The
// thermal moment T joins the live-load combinations only with the sign that worsens
// them.
#pragma once

#include "sequencer/design/tables.h"

namespace Dimensionado {

// Combinaciones(i, j, 1..14) from Momentos(i, j, 1..7).
Table3 CalcularCombinaciones(const Table3& momentos, float PSI1, float PSI2);

}  // namespace Dimensionado
