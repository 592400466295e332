// The one-screen Spanish summary of a run that kavor-resumen prints.
#pragma once

#include <string>

#include "graficos/unidades.h"
#include "visor/modelo/model.h"

namespace kavor::modelo {

// Numbers with a decimal comma, forces and stresses in the chosen system, deflections
// in mm.
std::string summary(const Model& model, Util::SistemaUnidades unidades = Util::SistemaUnidades::Toneladas);

}  // namespace kavor::modelo
