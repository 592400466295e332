// The calculation report of a run as an A4 PDF: a cover with the deck's data, a one-page
// summary (governing efforts, forces and tendons, elongations, every stress check with
// its limit and verdict, the largest deflection), then every stage slot with its
// diagrams and key tables; every page numbered "Página N de M".
#pragma once

#include <QString>

#include "visor/convenciones.h"
#include "visor/diagramas.h"

namespace visor {

// False with a Spanish message in `error` when the file cannot be written. Numbers take
// a decimal comma; forces, moments and stresses are in the units of `convenciones`,
// deflections in mm; moment diagrams are drawn on the side it says.
bool escribirInforme(const Resultados& resultados, const QString& archivo, QString* error = nullptr,
                     const Convenciones& convenciones = {});

}  // namespace visor
