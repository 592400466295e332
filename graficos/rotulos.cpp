/*
 * Lays a legend and text labels over a chart as graphics items that are children of that chart.
 * Both entry points work in two stages: they build the items once from the chart's description,
 * then connect a lambda to a signal of the chart that positions them whenever its size or plot
 * area changes. Nothing has its final place until that signal arrives. The legend also enlarges
 * the chart's bottom margin to make its own room, while the labels are kept inside the plot area.
 */
#include "graficos/rotulos.h"

#include <algorithm>
#include <cmath>

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QLegend>
#include <QPainter>
#include <QPainterPath>

namespace graficos {

namespace {

constexpr double kMuestra = 36.0;  // length of the line drawn for a series in the legend
// Separates a sample from its name in the legend, and also a label from the point it is anchored
// to.
constexpr double kHueco = 6.0;

// Letters sized in the chart's own pixels: drawn on a PDF or an image the chart is laid
// out at a screen size and scaled, and a size in points would be taken at the target's
// resolution instead.
QFont enPixeles(QFont f) {
  // A font set in points reports a pixel size of -1, so it is converted at 96 dpi: 10 pt gives
  // 13.33, hence 13 px. The floor of 1 is there because Qt rejects a pixel size of 0.
  if (f.pixelSize() <= 0) f.setPixelSize(std::max(1, int(std::lround(f.pointSizeF() * 96.0 / 72.0))));
  return f;
}

// The figure fills a square of side `tamano` around `centro`. The triangle points up because y
// grows downward.
QPainterPath forma(Serie::Forma f, QPointF centro, double tamano) {
  QPainterPath p;
  const double r = tamano / 2.0;
  switch (f) {
    case Serie::Forma::Circulo:
      p.addEllipse(centro, r, r);
      break;
    case Serie::Forma::Cuadrado:
      p.addRect(QRectF(centro.x() - r, centro.y() - r, tamano, tamano));
      break;
    case Serie::Forma::Triangulo:
      p.moveTo(centro.x(), centro.y() - r);
      p.lineTo(centro.x() + r, centro.y() + r);
      p.lineTo(centro.x() - r, centro.y() + r);
      p.closeSubpath();
      break;
  }
  return p;
}

// One legend entry. `banda` takes precedence: when set, `linea` and `marca` are not looked at. The
// defaults describe a plain line, which reference lines rely on.
struct Entrada {
  QString nombre;
  QPen pluma;
  bool linea = true;
  bool marca = false;
  Serie::Forma forma = Serie::Forma::Circulo;
  double tamano = 8;
  QColor color;
  bool banda = false;
  QColor relleno;
};

// `maquetar` must run before anything shows: until then there are no positions and the bounding
// rectangle is empty.
class Leyenda : public QGraphicsItem {
 public:
  Leyenda(std::vector<Entrada> entradas, QFont fuente, QGraphicsItem* padre)
      : QGraphicsItem(padre), entradas_(std::move(entradas)), fuente_(enPixeles(std::move(fuente))) {
    setZValue(50);
  }

  // Lays the entries out in rows no wider than `ancho`; returns the height.
  double maquetar(double ancho) {
    // Must come before `ancho_` and `alto_` change, since `boundingRect` returns them and the
    // scene would otherwise keep a stale area.
    prepareGeometryChange();
    const QFontMetricsF m(fuente_);
    alto_ = 0;
    posiciones_.clear();
    double x = 0, y = 0;
    const double fila = m.height() + 4;
    for (const Entrada& e : entradas_) {
      const double w = kMuestra + kHueco + m.horizontalAdvance(e.nombre) + 18;
      // With 300 available and entries 120 wide, the third would end at 360 and goes to a new row.
      // The test `x > 0` keeps an entry wider than the whole row from leaving an empty row above
      // it.
      if (x > 0 && x + w > ancho) {
        x = 0;
        y += fila;
      }
      posiciones_.emplace_back(x, y);
      x += w;
    }
    ancho_ = ancho;
    alto_ = entradas_.empty() ? 0 : y + fila;
    fila_ = fila;
    return alto_;
  }

  QRectF boundingRect() const override { return QRectF(0, 0, ancho_, alto_); }

  void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setFont(fuente_);
    const QFontMetricsF m(fuente_);
    for (std::size_t i = 0; i < entradas_.size() && i < posiciones_.size(); ++i) {
      const Entrada& e = entradas_[i];
      const QPointF o = posiciones_[i];
      const double medio = o.y() + fila_ / 2.0;
      if (e.banda) {
        p->setPen(QPen(e.pluma.color(), 1.0));
        p->setBrush(e.relleno);
        p->drawRect(QRectF(o.x() + 2, medio - 5, kMuestra - 4, 10));
      } else {
        if (e.linea) {
          p->setPen(e.pluma);
          p->drawLine(QPointF(o.x(), medio), QPointF(o.x() + kMuestra, medio));
        }
        if (e.marca) {
          p->setPen(QPen(e.color.darker(130), 1.0));
          p->setBrush(e.color);
          // The size is capped at 10 so that a large mark of the plot does not outgrow its legend
          // row.
          p->drawPath(forma(e.forma, QPointF(o.x() + kMuestra / 2.0, medio), std::min(e.tamano, 10.0)));
        }
      }
      p->setPen(QColor(30, 30, 30));
      // `drawText` takes the baseline, so it is set about half an ascent below the row's middle to
      // centre the letters on the sample.
      p->drawText(QPointF(o.x() + kMuestra + kHueco, medio + m.ascent() / 2.0 - 1), e.nombre);
    }
    p->restore();
  }

 private:
  std::vector<Entrada> entradas_;
  QFont fuente_;
  std::vector<QPointF> posiciones_;
  double ancho_ = 0, alto_ = 0, fila_ = 0;
};

}  // namespace

QPen lapiz(QColor color, double ancho, bool discontinua, Qt::PenStyle estilo) {
  QPen p(color);
  p.setWidthF(ancho);
  p.setStyle(discontinua ? Qt::DashLine : estilo);
  // Qt's default square cap lengthens each end by half the width, which would eat into the gaps of
  // a dashed line.
  p.setCapStyle(Qt::FlatCap);
  return p;
}

Rotulo::Rotulo(QGraphicsItem* padre) : QGraphicsItem(padre) { setZValue(60); }

void Rotulo::setLineas(const QStringList& lineas) {
  prepareGeometryChange();
  lineas_ = lineas;
  update();
}

void Rotulo::setFuente(const QFont& fuente) {
  prepareGeometryChange();
  fuente_ = enPixeles(fuente);
  // The incoming font brings its own slant, so the stored one is applied again. This lets
  // `setFuente` and `setItalica` be called in either order.
  fuente_.setItalic(italica_);
}

void Rotulo::setItalica(bool italica) {
  prepareGeometryChange();
  italica_ = italica;
  fuente_.setItalic(italica);
}

// The widest line plus 4 pixels at each side, and 2 above and below the text. `paint` starts its
// text at that same (4, 2) offset, so the two must change together.
QRectF Rotulo::boundingRect() const {
  const QFontMetricsF m(fuente_);
  double ancho = 0;
  for (const QString& l : lineas_) ancho = std::max(ancho, m.horizontalAdvance(l));
  return QRectF(0, 0, ancho + 8, m.height() * lineas_.size() + 4);
}

void Rotulo::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
  if (lineas_.isEmpty()) return;
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  p->setPen(QPen(QColor(150, 150, 150), 0.8));
  p->setBrush(QColor(255, 255, 255, 225));
  // The half-pixel inset keeps the whole 0.8 stroke within the bounding rectangle, so no trace is
  // left when the box moves.
  p->drawRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5));
  p->setFont(fuente_);
  p->setPen(italica_ ? QColor(70, 70, 70) : QColor(20, 20, 20));
  const QFontMetricsF m(fuente_);
  for (int i = 0; i < lineas_.size(); ++i) p->drawText(QPointF(4, 2 + m.ascent() + i * m.height()), lineas_[i]);
  p->restore();
}

// In a zone from 0 to 400, an anchor at x = 300 lies right of the centre, so a box 80 wide starts
// at 300 - 6 - 80 = 214; with `otroLado` it starts at 306. Vertically it goes below an anchor in
// the upper half and above one in the lower half.
void Rotulo::colocar(QPointF ancla, const QRectF& zona, bool otroLado) {
  const QRectF r = boundingRect();
  double x = (ancla.x() > zona.center().x()) != otroLado ? ancla.x() - kHueco - r.width() : ancla.x() + kHueco;
  double y = ancla.y() < zona.center().y() ? ancla.y() + kHueco : ancla.y() - kHueco - r.height();
  // The inner `max` keeps the upper limit from falling below the lower one, which `std::clamp`
  // does not allow. A box too large for the zone is then held at its left or top edge.
  x = std::clamp(x, zona.left() + 2, std::max(zona.left() + 2, zona.right() - r.width() - 2));
  y = std::clamp(y, zona.top() + 2, std::max(zona.top() + 2, zona.bottom() - r.height() - 2));
  setPos(x, y);
}

// Entries keep a fixed order: bands, series, horizontal lines, vertical lines; those without a
// name are left out. Qt's own legend is hidden even when no replacement is drawn, but its font is
// still used.
void anadirLeyenda(QChart* chart, const Grafico& g, const std::vector<QColor>& colores) {
  chart->legend()->setVisible(false);
  if (!g.leyenda) return;
  std::vector<Entrada> entradas;
  for (const Banda& b : g.bandas) {
    if (b.nombre.isEmpty()) continue;
    Entrada e;
    e.nombre = b.nombre;
    e.banda = true;
    e.pluma = QPen(b.borde);
    e.relleno = b.relleno;
    entradas.push_back(e);
  }
  for (std::size_t i = 0; i < g.series.size(); ++i) {
    const Serie& s = g.series[i];
    if (s.nombre.isEmpty()) continue;
    Entrada e;
    e.nombre = s.nombre;
    e.color = i < colores.size() ? colores[i] : QColor(Qt::black);
    e.pluma = lapiz(e.color, s.ancho, s.discontinua, s.estilo);
    e.linea = s.trazo != Serie::Trazo::Puntos;
    e.marca = s.trazo != Serie::Trazo::Linea;
    e.forma = s.forma;
    e.tamano = s.tamano;
    entradas.push_back(e);
  }
  auto recta = [&](const QString& nombre, QPen pluma) {
    Entrada e;
    e.nombre = nombre;
    e.pluma = pluma;
    entradas.push_back(e);
  };
  for (const LineaHorizontal& h : g.horizontales)
    if (!h.nombre.isEmpty()) recta(h.nombre, lapiz(h.color, 1.2, h.discontinua));
  for (const LineaVertical& v : g.verticales)
    if (!v.nombre.isEmpty()) recta(v.nombre, lapiz(v.color, 1.0, v.discontinua));
  if (entradas.empty()) return;
  auto* leyenda = new Leyenda(std::move(entradas), chart->legend()->font(), chart);
  // The margins are taken once, before the legend adds to them. Each resize starts again from
  // these: with a bottom of 10 and a legend 40 high the margin is 54 every time, instead of
  // growing at each signal.
  const QMargins base = chart->margins();
  QObject::connect(chart, &QGraphicsWidget::geometryChanged, chart, [chart, leyenda, base] {
    const QSizeF t = chart->size();
    if (t.width() <= 0) return;
    const double alto = leyenda->maquetar(t.width() - base.left() - base.right());
    chart->setMargins(QMargins(base.left(), base.top(), base.right(), base.bottom() + int(std::ceil(alto)) + 4));
    leyenda->setPos(base.left(), t.height() - base.bottom() / 2.0 - alto);
  });
}

void anadirRotulos(QChart* chart, const Grafico& g) {
  QFont letra = chart->legend()->font();
  struct Marcado {
    QGraphicsEllipseItem* anillo;
    Rotulo* rotulo;
    QPointF punto;
  };
  std::vector<Marcado> marcados;
  if (g.extremos && tieneDatos(g)) {
    const Extremos e = extremos(g);
    for (const Extremo* x : {&e.maximo, &e.minimo}) {
      if (!x->hay) continue;
      // When both extremes are the same point, as can happen with a single value, only the maximum
      // is labelled.
      if (x == &e.minimo && e.maximo.hay && e.maximo.punto == e.minimo.punto) continue;
      // The ellipse is centred on its own origin, so `setPos` puts its centre on the point.
      auto* anillo = new QGraphicsEllipseItem(-4.5, -4.5, 9, 9, chart);
      anillo->setPen(QPen(QColor(20, 20, 20), 1.6));
      anillo->setBrush(Qt::NoBrush);
      anillo->setZValue(55);
      auto* rotulo = new Rotulo(chart);
      rotulo->setFuente(letra);
      rotulo->setLineas({textoExtremo(g, *x, x == &e.maximo)});
      // The point is kept in data coordinates, with the series' horizontal shift added, and is
      // converted to pixels at each plot area change.
      marcados.push_back({anillo, rotulo, x->punto + QPointF(g.series[std::size_t(x->serie)].desplazamiento, 0)});
    }
  }
  Rotulo* nota = nullptr;
  if (!g.nota.isEmpty()) {
    nota = new Rotulo(chart);
    QFont f = enPixeles(letra);
    if (!tieneDatos(g)) f.setPixelSize(int(f.pixelSize() * 1.3));
    nota->setFuente(f);
    nota->setItalica(true);
    nota->setLineas(g.nota.split(QLatin1Char('\n')));
  }
  const bool sinDatos = !tieneDatos(g);
  // The captured pointers stay valid because the items are children of `chart`, which is also the
  // connection's context: both end with it.
  QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart, marcados, nota, sinDatos](const QRectF& zona) {
    for (const Marcado& m : marcados) {
      const QPointF p = chart->mapToPosition(m.punto);
      m.anillo->setPos(p);
      m.rotulo->colocar(p, zona);
    }
    // Two extremes close together: the second label goes to the other side of its point.
    if (marcados.size() == 2 && marcados[0].rotulo->sceneBoundingRect().intersects(marcados[1].rotulo->sceneBoundingRect()))
      marcados[1].rotulo->colocar(chart->mapToPosition(marcados[1].punto), zona, true);
    if (nota && sinDatos) {
      const QRectF r = nota->boundingRect();
      nota->setPos(zona.center() - QPointF(r.width() / 2.0, r.height() / 2.0));
    } else if (nota) {
      // Anchored at the top right corner, `colocar` turns the box left and down, so it sits just
      // inside that corner.
      nota->colocar(QPointF(zona.right(), zona.top()), zona);
    }
  });
}

}  // namespace graficos
