// The results model as JSON (UTF-8), standard library only. The schema is described
// in docs/json.md; every number is written with the digits the file printed.
#pragma once

#include <ostream>

#include "visor/modelo/model.h"

namespace kavor::modelo {

void writeJson(const Model& model, std::ostream& out);

}  // namespace kavor::modelo
