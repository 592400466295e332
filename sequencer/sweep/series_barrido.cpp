/*
 * Turns the rows of a result table into chart data, keeping nothing between calls. The table's
 * lambda flag picks the charts in GraficosDeTabla, and SeriesPorCanto and CeldasMapa test it
 * again, so a chart that does not belong to the table comes back empty. Both group rows by the
 * rounded depth and keep depths sorted by inserting each new one at its binary search position.
 */
#include "sequencer/sweep/series_barrido.h"

#include <algorithm>

#include "sequencer/sweep/resumen.h"
#include "sequencer/util/number_text.h"

namespace Secuenciador {

namespace {

// The depth of a row as a key: CANTO comes from the section's fibres to 4 decimals, so
// one depth of the sweep is one value.
float claveCanto(float canto) { return static_cast<float>(Util::roundDecimals(canto, 4)); }

// Index of `v` in the sorted `valores`, inserting it when new.
int indice(std::vector<float>& valores, float v) {
  // The match is exact, so depths must pass through claveCanto first. An insertion moves the later
  // indexes: adding 0.9 to {0.8, 1.0} returns 1 and pushes 1.0 from 1 to 2.
  auto it = std::lower_bound(valores.begin(), valores.end(), v);
  if (it == valores.end() || *it != v) it = valores.insert(it, v);
  return static_cast<int>(it - valores.begin());
}

}  // namespace

std::vector<GraficoBarrido> GraficosDeTabla(const TablaResultados& tabla) {
  if (tabla.lambda) return {GraficoBarrido::Lambda};
  return {GraficoBarrido::Panc, GraficoBarrido::Cordones, GraficoBarrido::Mapa, GraficoBarrido::Margen};
}

TextosGrafico Textos(GraficoBarrido grafico) {
  switch (grafico) {
    case GraficoBarrido::Panc:
      return {"panc", "Fuerza de anclaje Panc según la luz, una curva por canto (m)", "Luz", "m", "Panc", "kN"};
    case GraficoBarrido::Cordones:
      return {"cordones", "Cordones de 0,6\" según la luz, una curva por canto (m)", "Luz", "m", "Cordones 0,6\"", "nº"};
    case GraficoBarrido::Mapa:
      return {"mapa", "Comprobaciones de cada diseño (luz × canto)", "Luz", "m", "Canto", "m"};
    case GraficoBarrido::Margen:
      return {"margen", "Margen a flexión en ELU, Mu / MAXMOM, según la luz, una curva por canto (m)", "Luz", "m", "Mu / MAXMOM", ""};
    case GraficoBarrido::Lambda:
      return {"lambda", "Lambda, hiperestático en el apoyo central, según la luz, una curva por canto (m)", "Luz", "m", "Lambda", "m"};
  }
  return {"", "", "", "", "", ""};
}

std::vector<Serie> SeriesPorCanto(const TablaResultados& tabla, GraficoBarrido grafico) {
  std::vector<Serie> series;
  // Tested before any row is read, because lambda rows have their own, shorter layout and the
  // design columns would lie past their end.
  if (grafico == GraficoBarrido::Mapa || tabla.lambda != (grafico == GraficoBarrido::Lambda)) return series;
  for (const std::vector<float>& fila : tabla.filas) {
    float valor = 0;
    switch (grafico) {
      case GraficoBarrido::Panc: valor = fila[kPanc]; break;
      case GraficoBarrido::Cordones: valor = fila[kCordones]; break;
      case GraficoBarrido::Margen:
        // Written as a negation so that NaN is dropped too. The row is left before its depth is
        // looked up, so a depth with no valid margin gets no curve at all.
        if (!(fila[kMAXMOM] > 0)) continue;
        valor = fila[kMu] / fila[kMAXMOM];
        break;
      case GraficoBarrido::Lambda: valor = fila[kLambda]; break;
      case GraficoBarrido::Mapa: break;
    }
    const float canto = claveCanto(fila[kCanto]);
    auto it = std::lower_bound(series.begin(), series.end(), canto,
                               [](const Serie& s, float c) { return s.canto < c; });
    if (it == series.end() || it->canto != canto) it = series.insert(it, Serie{canto, {}});
    // Points keep the order of the rows; they are not sorted by span here.
    it->puntos.emplace_back(fila[kLuz], valor);
  }
  return series;
}

Mapa CeldasMapa(const TablaResultados& tabla) {
  Mapa m;
  if (tabla.lambda) return m;
  // Both axes are completed before any cell is made, since a value inserted later would shift
  // indexes already stored in cells.
  for (const std::vector<float>& fila : tabla.filas) {
    indice(m.luces, fila[kLuz]);
    indice(m.cantos, claveCanto(fila[kCanto]));
  }
  for (const std::vector<float>& fila : tabla.filas) {
    CeldaMapa c;
    c.luz = indice(m.luces, fila[kLuz]);
    c.canto = indice(m.cantos, claveCanto(fila[kCanto]));
    c.fallo = PrimerFallo(fila);
    m.celdas.push_back(std::move(c));
  }
  return m;
}

}  // namespace Secuenciador
