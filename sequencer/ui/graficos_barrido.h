// The sweep charts of Sorvane, built from a sweep's result table: panc, cordones, mapa
// and margen for a design sweep, lambda for a lambda sweep. The charts window shows
// them and sorvane-batch --graficos writes them; both take them from here.
#pragma once

#include <QString>
#include <QStringList>

#include "graficos/grafico.h"
#include "graficos/mapa_celdas.h"
#include "sequencer/sweep/series_barrido.h"
#include "sequencer/sweep/tabla_resultados.h"

namespace graficos {

// A curve chart of the table (every chart but the map): one series per depth.
Grafico graficoBarrido(const Secuenciador::TablaResultados& tabla, Secuenciador::GraficoBarrido cual);

// The map: one column per span, one row per depth, each cell "Cumple" or the first
// check it fails.
MapaCeldas mapaBarrido(const Secuenciador::TablaResultados& tabla);

// The categories of the map, in the order of its legend: "Cumple", then one per check.
inline constexpr int kCategoriaCumple = 0;

// Writes every chart of the table into the folder `carpeta` (made when missing) as
// <name>.png and <name>.svg. False, with a Spanish message, when a file cannot be
// written. `escritos` receives the file names written.
bool exportarBarrido(const Secuenciador::TablaResultados& tabla, const QString& carpeta,
                     QStringList* escritos = nullptr, QString* error = nullptr);

}  // namespace graficos
