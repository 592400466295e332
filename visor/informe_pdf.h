// The calculation report of a run as an A4 PDF: a cover with the deck's data, a one-page
// summary (governing efforts, forces and tendons, elongations, every stress check with
// its limit and verdict, the largest deflection), then every stage slot with its
// diagrams and key tables; every page numbered "Página N de M".
#pragma once

#include <QString>

#include "visor/diagramas.h"

namespace visor {

// False with a Spanish message in `error` when the file cannot be written.
bool escribirInforme(const Resultados& resultados, const QString& archivo, QString* error = nullptr);

}  // namespace visor
