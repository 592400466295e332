#include "sequencer/ui/section_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace Sorvane {

namespace {

// Every shape is laid out on a 100 × 36 grid, the top fibre at y = 4.
QPainterPath contorno(int tipo) {
  QPainterPath p;
  const auto poligono = [&p](std::initializer_list<QPointF> puntos) {
    p.addPolygon(QPolygonF(QList<QPointF>(puntos)));
    p.closeSubpath();
  };
  switch (tipo) {
    case 0:  // solid slab, concentrated inertia: long cantilevers, narrow body
    case 2:
      poligono({{4, 4}, {96, 4}, {96, 8}, {72, 12}, {62, 32}, {38, 32}, {28, 12}, {4, 8}});
      break;
    case 1:  // solid slab, distributed inertia: short cantilevers, wide body
    case 3:
      poligono({{4, 4}, {96, 4}, {96, 8}, {86, 11}, {80, 32}, {20, 32}, {14, 11}, {4, 8}});
      break;
    case 4:  // box girder: a top slab with cantilevers, two inclined webs, a bottom slab
      poligono({{4, 4}, {96, 4}, {96, 8}, {74, 10}, {66, 32}, {34, 32}, {26, 10}, {4, 8}});
      break;
    case 5:  // pi: a top slab on two webs
      poligono({{4, 4}, {96, 4}, {96, 9}, {72, 9}, {72, 32}, {64, 32}, {64, 9}, {36, 9},
                {36, 32}, {28, 32}, {28, 9}, {4, 9}});
      break;
    case 6:  // T: a top slab on one web
    default:
      poligono({{10, 4}, {90, 4}, {90, 9}, {55, 9}, {55, 32}, {45, 32}, {45, 9}, {10, 9}});
      break;
  }
  // Voids of the voided slabs and the cell of the box.
  QPainterPath huecos;
  if (tipo == 2) {
    for (double x : {42.0, 58.0}) huecos.addEllipse(QPointF(x, 20), 5, 5);
  } else if (tipo == 3) {
    for (double x : {30.0, 43.0, 57.0, 70.0}) huecos.addEllipse(QPointF(x, 20), 5, 5);
  } else if (tipo == 4) {
    huecos.addPolygon(QPolygonF(QList<QPointF>{{32, 10}, {68, 10}, {62, 27}, {38, 27}}));
    huecos.closeSubpath();
  }
  return huecos.isEmpty() ? p : p.subtracted(huecos);
}

}  // namespace

QPixmap dibujoSeccionTipo(int tipo, QSize tamano, bool activa) {
  QPixmap dibujo(tamano);
  dibujo.fill(Qt::transparent);
  QPainter pintor(&dibujo);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.scale(tamano.width() / 100.0, tamano.height() / 36.0);
  const QColor hormigon = activa ? QColor(160, 160, 160) : QColor(215, 215, 215);
  const QColor borde = activa ? QColor(40, 40, 40) : QColor(165, 165, 165);
  QPen pluma(borde, 0);  // cosmetic: one pixel at any scale
  pintor.setPen(pluma);
  pintor.setBrush(hormigon);
  pintor.drawPath(contorno(tipo));
  return dibujo;
}

}  // namespace Sorvane
