// The fields of the sweep window read before a sweep starts: the two ranges, the wait
// and the cross-section. A field that does not allow a sweep is named, so the engineer
// is told before anything is deleted or run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The six range fields: numbers, first values (spans, depths) and steps positive, last
// values not below the first.
CamposSweep LeerRangos(const Ventana& ventana);

// The wait of TxtDt, s: a number not below 0.
std::optional<double> LeerEspera(const Ventana& ventana, std::optional<CampoErroneo>* error = nullptr);

// B, Bcort, Bv and hh as numbers (their ranges: ComprobarBarrido).
std::optional<Secciones::Dimensions> LeerDimensiones(const Ventana& ventana,
                                                     std::optional<CampoErroneo>* error = nullptr);

// The values of the section fields that hold a number.
struct ValoresSeccion {
  std::optional<float> B, Bcort, Bv, H, hh;
};

// The check of a section field made when the engineer leaves it ("TxtB", "TxtBcort",
// "TxtBv", "TxtH", "Txthh"): nothing when the value is accepted, else the field's
// message. A field that holds no number fails its own check; a bound taken from another
// field that holds none is left to that field's own check.
std::optional<std::string> FalloCampoSeccion(std::string_view campo, const ValoresSeccion& valores);

// The same check told with the value given and the range it must lie in, m (a decimal
// comma): the console's message, where no field keeps the value to look at. Nothing is
// clamped: a value out of its range allows no sweep.
std::optional<std::string> FalloCampoSeccionConLimites(std::string_view campo, const ValoresSeccion& valores);

// What a sweep checks of its section before anything is touched: the checks of B,
// Bcort, Bv and h, h below the smallest depth of the range, and a section that exists
// (a positive bottom width b) at every depth of the range.
std::optional<CampoErroneo> ComprobarBarrido(const Ventana& ventana, const CamposSweep& campos,
                                             const Secciones::Dimensions& d);

// Sweeps of more steps than this ask first (the window) or need --si (the console):
// their step copies take about kBytesPorPaso each.
inline constexpr long long kPasosSinPreguntar = 5000;
inline constexpr long long kBytesPorPaso = 100 * 1000;

// The question asked before a sweep of `pasos` steps, more than kPasosSinPreguntar.
std::string PreguntaBarridoGrande(long long pasos);

}  // namespace Secuenciador
