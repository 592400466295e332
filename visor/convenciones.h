// How the viewer and its PDF report draw what the diagrams hold: the unit system (the
// report's T, T·m, T/m² or kN, kN·m, MPa) and the side bending moments are drawn on.
// The diagrams are built in the report's units with its signs (sagging positive); these
// conventions are applied last, to a copy, so that a change of choice redraws without
// reading the folder again.
#pragma once

#include <vector>

#include "graficos/unidades.h"
#include "visor/diagramas.h"

class QSettings;

namespace visor {

struct Convenciones {
  Util::SistemaUnidades unidades = Util::SistemaUnidades::Toneladas;
  // Bending moments on the tension side, as engineers draw them: sagging (positive)
  // below the axis. False draws sagging above.
  bool momentosDelLadoTraccionado = true;
};

// The diagram in the chosen units, with the moment axis turned when moments go on the
// tension side and the axis saying which way positive moments are drawn.
graficos::Grafico aplicar(const graficos::Grafico& grafico, const Convenciones& convenciones);
std::vector<DiagramasEtapa> aplicar(const std::vector<DiagramasEtapa>& etapas, const Convenciones& convenciones);

// The choice kept between sessions (QSettings of kavor-visor).
Convenciones leerConvenciones(const QSettings& ajustes);
void guardarConvenciones(QSettings& ajustes, const Convenciones& convenciones);

}  // namespace visor
