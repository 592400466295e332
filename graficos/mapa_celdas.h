// A categorical map: a grid of cells, one row per value of one parameter and one column
// per value of the other (depth against span in a sweep), each cell coloured by the
// category it falls in ("Cumple", "Falla tracción", …). Drawn with a painter, so it
// exports the same way as a chart.
#pragma once

#include <vector>

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace graficos {

struct Categoria {
  QString nombre;
  QColor color;
};

struct MapaCeldas {
  QString titulo;
  QString tituloColumnas;  // under the columns, with its unit: "Luz (m)"
  QString tituloFilas;     // beside the rows: "Canto (m)"
  std::vector<QString> columnas;  // labels, left to right
  std::vector<QString> filas;     // labels, bottom to top
  std::vector<Categoria> categorias;
  // Category index of every cell, row by row from the bottom row: celdas[f * columnas + c].
  // -1 (or any index outside `categorias`) leaves the cell blank.
  std::vector<int> celdas;
  int categoria(int fila, int columna) const;
};

// Where the grid falls inside `area` once the titles, labels and legend have their room.
QRectF rectanguloCeldas(const MapaCeldas& mapa, const QRectF& area, const QFontMetricsF& letra);

// The cell under a point of `area`: false outside the grid.
bool celdaEn(const MapaCeldas& mapa, const QRectF& area, const QFontMetricsF& letra, QPointF punto,
             int& fila, int& columna);

// "Luz (m) = 25; Canto (m) = 1,2: Cumple"
QString textoCelda(const MapaCeldas& mapa, int fila, int columna);

void dibujarMapa(const MapaCeldas& mapa, QPainter& pintor, const QRectF& area);

}  // namespace graficos
