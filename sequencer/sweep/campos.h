// The fields of the sweep window read before a sweep starts: the two ranges, the wait
// and the cross-section. A field that does not allow a sweep is named, so the engineer
// is told before anything is deleted or run.
#pragma once

#include <optional>
#include <string>

#include "sequencer/sections/section.h"
#include "sequencer/sweep/secuenciador.h"
#include "sequencer/sweep/step_values.h"

namespace Secuenciador {

struct CampoErroneo {
  Campo campo;
  std::string texto;  // what is wrong, in the engineer's words
};

struct CamposSweep {
  SweepParameters parametros;
  int nL = 0, nH = 0;  // steps after the first in each direction
  std::optional<CampoErroneo> error;
};

// The six range fields: numbers, positive steps, last values not below the first.
CamposSweep LeerRangos(const Ventana& ventana);

// The wait of TxtDt, s: a number not below 0.
std::optional<double> LeerEspera(const Ventana& ventana, std::optional<CampoErroneo>* error = nullptr);

// B, Bcort, Bv and hh as numbers (the window checks their ranges when they are typed).
std::optional<Secciones::Dimensions> LeerDimensiones(const Ventana& ventana,
                                                     std::optional<CampoErroneo>* error = nullptr);

}  // namespace Secuenciador
