// The reading of a chart at one abscissa: the value of every named series there, as
// the pointer readout lists it. Diagrams along a deck share their abscissae (the
// control sections), so the pointer snaps to the nearest abscissa of the data and every
// curve is read at that one; a curve without a point there is read between its two
// neighbours, and a series of marks only where it has a mark within reach.
#pragma once

#include <vector>

#include <QString>

#include "graficos/grafico.h"

namespace graficos {

struct ValorSerie {
  int serie = -1;               // index into Grafico::series
  std::vector<QPointF> puntos;  // two where a diagram jumps (a shear at a support)
};

struct Lectura {
  bool encontrada = false;
  double x = 0;
  std::vector<ValorSerie> valores;
};

// `alcance` is how far from `x` (in abscissa units) a data abscissa or a mark may be.
Lectura lecturaEn(const Grafico& grafico, double x, double alcance);

// "x = 7,5 m" ("luz = 25 m" on a sweep chart) then one entry per series, "H1 máx.: 450 T·m", "V: izq. 120 / der. -130 T".
QString textoAbscisa(const Grafico& grafico, const Lectura& lectura);
QStringList textosValores(const Grafico& grafico, const Lectura& lectura);
// All of it on one line, for a status bar: "x = 7,5 m · H1 máx.: 450 T·m · …".
QString textoLectura(const Grafico& grafico, const Lectura& lectura);

}  // namespace graficos
