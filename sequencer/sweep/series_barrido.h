// What the sweep charts show, taken from the result table: which charts a table has,
// their titles and axes, the curves of one value against the span (one curve per
// depth) and the cells of the check map (span × depth). Plain values, standard library
// only: the drawing is done by the chart library.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sequencer/sweep/tabla_resultados.h"

namespace Secuenciador {

enum class GraficoBarrido {
  Panc,      // anchorage force against span
  Cordones,  // 0.6" strands against span
  Mapa,      // span × depth: passes, or the first failing check
  Margen,    // Mu / MAXMOM against span, with a line at 1
  Lambda,    // lambda mode: the hyperstatic value against span
};

// The charts of a table: panc, cordones, mapa and margen for a design sweep, lambda
// alone for a lambda sweep.
std::vector<GraficoBarrido> GraficosDeTabla(const TablaResultados& tabla);

struct TextosGrafico {
  const char* archivo;  // file name without extension: "panc"
  const char* titulo;
  const char* ejeX;     // axis title; the unit goes apart
  const char* unidadX;
  const char* ejeY;
  const char* unidadY;
};
TextosGrafico Textos(GraficoBarrido grafico);

// One curve: the rows of one depth, in sweep order (growing span).
struct Serie {
  float canto = 0;  // m
  std::vector<std::pair<float, float>> puntos;  // (span, value)
};

// The curves of a chart against the span, one per depth in growing depth. A row whose
// margin has no meaning (MAXMOM ≤ 0: no sagging moment to resist) gives no point.
// Empty for the map.
std::vector<Serie> SeriesPorCanto(const TablaResultados& tabla, GraficoBarrido grafico);

// The check map: the spans and depths of the sweep in growing order, and for every
// row its cell with the first failing check (VT, VC, ST, SC, ELU), empty when it passes.
struct CeldaMapa {
  int luz = 0, canto = 0;  // indexes into luces and cantos
  std::string fallo;
};
struct Mapa {
  std::vector<float> luces, cantos;
  std::vector<CeldaMapa> celdas;
};
Mapa CeldasMapa(const TablaResultados& tabla);

}  // namespace Secuenciador
