// What a sweep leaves for the engineer to read at its end: where the results are and,
// in design mode, which designs pass every check and, for each span, the passing design
// with the smallest anchorage force. Computed from the result table alone, so the window
// and the console say the same. Standard library only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sequencer/sweep/tabla_resultados.h"

namespace Secuenciador {

// The checks of a design row, in the order in which a failing one is named: the four
// stress verdicts of FALLO.TXT and the ultimate bending check.
inline constexpr const char* kComprobaciones[] = {"VT", "VC", "ST", "SC", "ELU"};

// The first check the design row fails, in the order above; empty when it passes all.
std::string PrimerFallo(const std::vector<float>& fila);
inline bool CumpleTodo(const std::vector<float>& fila) { return PrimerFallo(fila).empty(); }

// For one span of the sweep, the row of its passing design with the smallest Panc (the
// smallest depth on a tie), or -1 when none of its designs passes.
struct EleccionLuz {
  float luz = 0;
  int fila = -1;
};
// One entry per span, in sweep order.
std::vector<EleccionLuz> ElegirPorLuz(const TablaResultados& tabla);
int ContarQueCumplen(const TablaResultados& tabla);

// The summary text, a line each (UTF-8, '\n'): `secuencia` is the folder of the
// results, `pasosTotal` the steps the sweep was to run (more than the rows when it
// stopped early).
std::string TextoResumen(const TablaResultados& tabla, const std::filesystem::path& secuencia,
                         int pasosTotal);

}  // namespace Secuenciador
