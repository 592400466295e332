// The one-screen Spanish summary of a run that kavor-resumen prints.
#pragma once

#include <string>

#include "visor/modelo/model.h"

namespace kavor::modelo {

std::string summary(const Model& model);

}  // namespace kavor::modelo
