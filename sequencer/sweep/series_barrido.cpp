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
  auto it = std::lower_bound(valores.begin(), valores.end(), v);
  if (it == valores.end() || *it != v) it = valores.insert(it, v);
  return static_cast<int>(it - valores.begin());
}

}  // namespace

std::vector<Grafico> GraficosDeTabla(const TablaResultados& tabla) {
  if (tabla.lambda) return {Grafico::Lambda};
  return {Grafico::Panc, Grafico::Cordones, Grafico::Mapa, Grafico::Margen};
}

TextosGrafico Textos(Grafico grafico) {
  switch (grafico) {
    case Grafico::Panc:
      return {"panc", "Fuerza de anclaje Panc según la luz", "Luz", "m", "Panc", "kN"};
    case Grafico::Cordones:
      return {"cordones", "Cordones de 0,6\" según la luz", "Luz", "m", "Cordones 0,6\"", "nº"};
    case Grafico::Mapa:
      return {"mapa", "Comprobaciones de cada diseño (luz × canto)", "Luz", "m", "Canto", "m"};
    case Grafico::Margen:
      return {"margen", "Margen a flexión en ELU, Mu / MAXMOM, según la luz", "Luz", "m", "Mu / MAXMOM", "-"};
    case Grafico::Lambda:
      return {"lambda", "Lambda (hiperestático en el apoyo central) según la luz", "Luz", "m", "Lambda", "m"};
  }
  return {"", "", "", "", "", ""};
}

std::vector<Serie> SeriesPorCanto(const TablaResultados& tabla, Grafico grafico) {
  std::vector<Serie> series;
  if (grafico == Grafico::Mapa || tabla.lambda != (grafico == Grafico::Lambda)) return series;
  for (const std::vector<float>& fila : tabla.filas) {
    float valor = 0;
    switch (grafico) {
      case Grafico::Panc: valor = fila[kPanc]; break;
      case Grafico::Cordones: valor = fila[kCordones]; break;
      case Grafico::Margen:
        if (!(fila[kMAXMOM] > 0)) continue;
        valor = fila[kMu] / fila[kMAXMOM];
        break;
      case Grafico::Lambda: valor = fila[kLambda]; break;
      case Grafico::Mapa: break;
    }
    const float canto = claveCanto(fila[kCanto]);
    auto it = std::lower_bound(series.begin(), series.end(), canto,
                               [](const Serie& s, float c) { return s.canto < c; });
    if (it == series.end() || it->canto != canto) it = series.insert(it, Serie{canto, {}});
    it->puntos.emplace_back(fila[kLuz], valor);
  }
  return series;
}

Mapa CeldasMapa(const TablaResultados& tabla) {
  Mapa m;
  if (tabla.lambda) return m;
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
