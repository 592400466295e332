// Span lengths and depths of the steps of a sweep: the ranges typed in the window, each
// walked from its first to its last value by its step.
#pragma once

#include <optional>

namespace Secuenciador {

// The ranges, in single precision as read from the fields.
struct SweepParameters {
  float LuzIni = 20.0f, LuzFin = 30.0f, PasoLuz = 1.0f;  // span length L, m
  float Hini = 0.8f, Hfin = 1.5f, PasoH = 0.05f;         // deck depth H, m
};

// Number of steps after the first, (fin - ini)/paso rounded to the nearest whole number
// (a half to the even one). Nothing when the range cannot be walked: a step that is not
// positive, a last value below the first, or a count beyond any sweep.
std::optional<int> ContarPasos(float ini, float fin, float paso);

// L(i) = LuzIni + (i - 1)·PasoLuz and H(j) = Hini + (j - 1)·PasoH, rounded to 3
// decimals; H is held in single precision.
double LuzPaso(const SweepParameters& parametros, int i);
float CantoPaso(const SweepParameters& parametros, int j);

}  // namespace Secuenciador
