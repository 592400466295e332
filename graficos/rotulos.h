// What a chart shows over Qt Charts' own drawing: the legend, with each series' colour,
// line (solid or dashed) and marker; a label on the largest and the smallest value; the
// chart's note; and the box of the pointer readout. Used by `construirChart` and the
// chart view.
#pragma once

#include <vector>

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QPen>
#include <QStringList>

#include "graficos/grafico.h"

class QChart;

namespace graficos {

// The pen of a series or a reference line, the same in the plot and in the legend:
// dashed when `discontinua`, else in `estilo`.
QPen lapiz(QColor color, double ancho, bool discontinua, Qt::PenStyle estilo = Qt::SolidLine);

// A box of text lines with a white ground, drawn over the plot.
class Rotulo : public QGraphicsItem {
 public:
  explicit Rotulo(QGraphicsItem* padre = nullptr);
  void setLineas(const QStringList& lineas);
  const QStringList& lineas() const { return lineas_; }
  void setFuente(const QFont& fuente);
  void setItalica(bool italica);
  QRectF boundingRect() const override;
  void paint(QPainter* pintor, const QStyleOptionGraphicsItem*, QWidget*) override;
  // Places the box beside `ancla` toward the inside of `zona` (`otroLado`: the other
  // side horizontally), never across its edges.
  void colocar(QPointF ancla, const QRectF& zona, bool otroLado = false);

 private:
  QStringList lineas_;
  QFont fuente_;
  bool italica_ = false;
};

// The legend under the plot, in rows as wide as the chart, and the margin it takes.
// `colores` holds the colour each series is drawn with.
void anadirLeyenda(QChart* chart, const Grafico& grafico, const std::vector<QColor>& colores);
// The labels of the extremes and the note, kept in place when the plot moves.
void anadirRotulos(QChart* chart, const Grafico& grafico);

}  // namespace graficos
