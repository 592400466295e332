/*
 * Builds a Qt chart from a plain description of series, bands and reference lines, and answers
 * questions about that description, such as its range, extremes and groups. The data's range is
 * gathered first, a scale for each axis is worked out from it, and the axes are added to the chart
 * before the series that attach to them. Points that are not finite are left out of the range and
 * break a series into separate runs. The labels of an axis come from the same scale that sets its
 * ends, so ticks and range agree.
 */
#include "graficos/grafico.h"

#include <algorithm>
#include <cmath>

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include "graficos/rotulos.h"
#include "graficos/unidades.h"

namespace graficos {

namespace {

// Colours that stay apart on screen and in grey print, in the order series take them.
const QColor kPaleta[] = {QColor(31, 90, 180),  QColor(214, 96, 20),  QColor(30, 140, 60),
                          QColor(160, 40, 150), QColor(20, 150, 160), QColor(140, 100, 30),
                          QColor(90, 90, 90),   QColor(200, 40, 60),  QColor(100, 60, 200),
                          QColor(120, 160, 20)};

bool finito(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Keeps track of both directions separately: a horizontal line alone gives y but no x.
struct Acumulado {
  // `x` uses only its xmin and xmax and `y` only its ymin and ymax, each with its own `vacio`.
  Rango x, y;
  void punto(QPointF p) {
    if (!finito(p)) return;
    marcarX(p.x());
    marcarY(p.y());
  }
  void marcarX(double v) {
    if (!std::isfinite(v)) return;
    // The first value sets both ends, so whatever the range held before does not widen it.
    if (x.vacio) x.xmin = x.xmax = v;
    x.xmin = std::min(x.xmin, v);
    x.xmax = std::max(x.xmax, v);
    x.vacio = false;
  }
  void marcarY(double v) {
    if (!std::isfinite(v)) return;
    if (y.vacio) y.ymin = y.ymax = v;
    y.ymin = std::min(y.ymin, v);
    y.ymax = std::max(y.ymax, v);
    y.vacio = false;
  }
};

// Round axis ends and a round step for about six divisions.
struct Escala {
  double minimo, maximo, paso;
  int decimales;
};

// Rounds a positive step up to 1, 2, 2.5, 5 or 10 times a power of ten. For 18 the power is 10 and
// the factor 1.8, which gives 20. Zero or a negative value has no logarithm to start from.
double pasoRedondo(double bruto) {
  const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
  const double f = bruto / potencia;
  const double redondo = f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 2.5 ? 2.5 : f <= 5.0 ? 5.0 : 10.0;
  return redondo * potencia;
}

int decimalesDe(double paso) {
  int d = 0;
  while (d < 6 && std::fabs(paso * std::pow(10.0, d) - std::round(paso * std::pow(10.0, d))) > 1e-6) ++d;
  return d;
}

// Moves the free ends out to multiples of the step, while fixed ends stay where they were set.
// From 3.2 to 17.5 the raw step is 2.38, rounded to 2.5, and the axis runs from 2.5 to 17.5.
Escala escalaRedonda(double minimo, double maximo, std::optional<double> fijoMin,
                     std::optional<double> fijoMax) {
  if (fijoMin) minimo = *fijoMin;
  if (fijoMax) maximo = *fijoMax;
  // Written as a negation so that NaN enters too. A single value gets a tenth of its size on
  // either side, at least 0.5: 200 gives 180 to 220, and 5 gives 4.5 to 5.5.
  if (!(maximo > minimo)) {
    const double medio = minimo;
    const double media = std::max(0.5, std::fabs(medio) * 0.1);
    if (!fijoMin) minimo = medio - media;
    if (!fijoMax) maximo = medio + media;
    // Fixed ends may still be equal or reversed here. The maximum then gives way, because the step
    // below needs a positive width.
    if (!(maximo > minimo)) maximo = minimo + 1.0;
  }
  const double paso = pasoRedondo((maximo - minimo) / 6.0);
  Escala e{minimo, maximo, paso, decimalesDe(paso)};
  // The 1e-9 keeps an end that already lies on a multiple from being pushed out a whole step by
  // rounding error.
  if (!fijoMin) e.minimo = std::floor(minimo / paso + 1e-9) * paso;
  if (!fijoMax) e.maximo = std::ceil(maximo / paso - 1e-9) * paso;
  return e;
}

// Abscissae keep the data's own ends (a deck's axis ends at its last support), with
// ticks at round values inside; ordinates get a margin and round ends.
Escala escalaAbscisas(const Eje& eje, double minimo, double maximo, bool vacio) {
  if (vacio) {
    minimo = 0.0;
    maximo = 1.0;
  }
  if (eje.minimo) minimo = *eje.minimo;
  if (eje.maximo) maximo = *eje.maximo;
  // Equal ends cannot give a step, so this case takes rounded ends instead. The fixed ends are
  // already in the two values, hence the empty options. With only a horizontal line, x is 0 to 0
  // and the axis becomes -0.6 to 0.6.
  if (!(maximo > minimo)) return escalaRedonda(minimo, maximo, std::nullopt, std::nullopt);
  const double paso = pasoRedondo((maximo - minimo) / 8.0);
  return Escala{minimo, maximo, paso, decimalesDe(paso)};
}

// Data from 0 to 100 are widened to -4 and 104, the step is 20 and the axis runs from -20 to 120.
// With a minimum fixed at 0 it runs from 0 to 120, since the fixed end replaces the widened one.
Escala escalaEje(const Eje& eje, double minimo, double maximo, bool vacio, bool conMargen) {
  if (vacio) {
    minimo = 0.0;
    maximo = 1.0;
  } else if (conMargen && maximo > minimo) {
    // A margin so that extreme values do not sit on the frame.
    const double margen = 0.04 * (maximo - minimo);
    minimo -= margen;
    maximo += margen;
  }
  return escalaRedonda(minimo, maximo, eje.minimo, eje.maximo);
}

// The labels are written here, at the multiples of the step: a tick Qt adds up from
// the axis end would land a hair off zero and read "-0,0".
QValueAxis* ejeQt(const Eje& eje, const Escala& e, Qt::Orientation) {
  auto* a = new QCategoryAxis;
  a->setRange(e.minimo, e.maximo);
  a->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // First and last multiples of the step inside the axis; the tolerance keeps one that falls on an
  // end despite rounding error.
  const long primero = std::lround(std::ceil(e.minimo / e.paso - 1e-9));
  const long ultimo = std::lround(std::floor(e.maximo / e.paso + 1e-9));
  // The first category starts one step below the axis, so a label exactly on the minimum still
  // lies beyond that start.
  a->setStartValue(e.minimo - e.paso);
  for (long k = primero; k <= ultimo && k - primero < 60; ++k) {
    // The tolerance above can admit a multiple a hair outside the axis, which the clamp brings
    // back to its end.
    const double v = std::clamp(double(k) * e.paso, e.minimo, e.maximo);
    a->append(QString::fromStdString(Util::TextoDecimal(v, e.decimales)), v);
  }
  a->setTitleText(eje.textoTitulo());
  a->setReverse(eje.invertido);
  return a;
}

// Splits a series at its non-finite points, so that no line is drawn across a gap. Points a, b,
// NaN, NaN, c give the runs a-b and c. The result has at least one run, which is empty when no
// point is finite.
std::vector<std::vector<QPointF>> tramos(const std::vector<QPointF>& puntos) {
  std::vector<std::vector<QPointF>> resultado(1);
  for (QPointF p : puntos) {
    if (!finito(p)) {
      if (!resultado.back().empty()) resultado.emplace_back();
      continue;
    }
    resultado.back().push_back(p);
  }
  // A gap at the end has opened a run that nothing filled.
  if (resultado.back().empty() && resultado.size() > 1) resultado.pop_back();
  return resultado;
}

// The series must join the chart first: axes attach only to a series already in it, and its legend
// markers do not exist before. Hiding a marker leaves the series itself drawn.
void anadir(QChart* chart, QAbstractSeries* s, QValueAxis* ex, QValueAxis* ey, bool enLeyenda) {
  chart->addSeries(s);
  s->attachAxis(ex);
  s->attachAxis(ey);
  if (!enLeyenda)
    for (QLegendMarker* m : chart->legend()->markers(s)) m->setVisible(false);
}

}  // namespace

// The name used inside a sentence: a title "Canto" becomes "canto", while an empty one or
// "Abscisa" becomes "x".
QString Eje::nombreVariable() const {
  if (titulo.isEmpty() || titulo == QStringLiteral("Abscisa")) return QStringLiteral("x");
  return titulo.left(1).toLower() + titulo.mid(1);
}

QString Eje::textoTitulo() const {
  QString t = unidad.isEmpty() ? titulo
              : titulo.isEmpty() ? QStringLiteral("(%1)").arg(unidad)
                                 : QStringLiteral("%1 (%2)").arg(titulo, unidad);
  if (!sentido.isEmpty()) t += QStringLiteral(", ") + sentido;
  return t;
}

Eje eje(const QString& titulo, const QString& unidad) {
  Eje e;
  e.titulo = titulo;
  e.unidad = unidad;
  return e;
}

Serie linea(const QString& nombre, std::vector<QPointF> puntos, QColor color) {
  Serie s;
  s.nombre = nombre;
  s.puntos = std::move(puntos);
  s.color = color;
  return s;
}

Serie marcas(const QString& nombre, std::vector<QPointF> puntos, QColor color, Serie::Forma forma) {
  Serie s = linea(nombre, std::move(puntos), color);
  s.trazo = Serie::Trazo::Puntos;
  s.forma = forma;
  return s;
}

// Band edges and reference lines count as well as series, so they fall inside automatic axes.
// Series are measured with their horizontal shift, as they are drawn. The result is empty only if
// neither direction has a value.
Rango rangoDatos(const Grafico& g) {
  Acumulado a;
  for (const Serie& s : g.series)
    for (QPointF p : s.puntos) a.punto(p + QPointF(s.desplazamiento, 0.0));
  for (const Banda& b : g.bandas) {
    for (QPointF p : b.superior) a.punto(p);
    for (QPointF p : b.inferior) a.punto(p);
  }
  for (const LineaHorizontal& h : g.horizontales) a.marcarY(h.y);
  for (const LineaVertical& v : g.verticales) a.marcarX(v.x);
  Rango r;
  r.vacio = a.x.vacio && a.y.vacio;
  r.xmin = a.x.xmin;
  r.xmax = a.x.xmax;
  r.ymin = a.y.ymin;
  r.ymax = a.y.ymax;
  // A direction without values becomes 0 to 0, which the scale functions then widen.
  if (a.x.vacio) r.xmin = r.xmax = 0;
  if (a.y.vacio) r.ymin = r.ymax = 0;
  return r;
}

// Must make the same scale calls as construirChart(), or the range given here would not be the one
// drawn.
Rango rangoEjes(const Grafico& g) {
  const Rango d = rangoDatos(g);
  const Escala ex = escalaAbscisas(g.x, d.xmin, d.xmax, d.vacio);
  const Escala ey = escalaEje(g.y, d.ymin, d.ymax, d.vacio, true);
  return Rango{ex.minimo, ex.maximo, ey.minimo, ey.maximo, false};
}

// The chart is returned without a parent, so it belongs to the caller until a scene or another
// owner takes it.
QChart* construirChart(const Grafico& g) {
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setTitle(g.titulo);
  QLocale espanol(QLocale::Spanish, QLocale::Spain);
  espanol.setNumberOptions(QLocale::OmitGroupSeparator);
  chart->setLocale(espanol);
  chart->setLocalizeNumbers(true);
  chart->setBackgroundRoundness(0);
  QFont letraTitulo = chart->titleFont();
  letraTitulo.setBold(true);
  // A font whose size was set in pixels reports a point size of -1, so it is enlarged through its
  // pixel size instead.
  if (letraTitulo.pointSizeF() > 0) letraTitulo.setPointSizeF(letraTitulo.pointSizeF() * 1.15);
  else letraTitulo.setPixelSize(int(std::lround(letraTitulo.pixelSize() * 1.15)));
  chart->setTitleFont(letraTitulo);

  const Rango d = rangoDatos(g);
  const Escala sx = escalaAbscisas(g.x, d.xmin, d.xmax, d.vacio);
  const Escala sy = escalaEje(g.y, d.ymin, d.ymax, d.vacio, true);
  QValueAxis* ex = ejeQt(g.x, sx, Qt::Horizontal);
  QValueAxis* ey = ejeQt(g.y, sy, Qt::Vertical);
  chart->addAxis(ex, Qt::AlignBottom);
  chart->addAxis(ey, Qt::AlignLeft);
  // A chart with nothing to draw shows its note alone.
  if (!tieneDatos(g) && !g.nota.isEmpty()) {
    ex->setVisible(false);
    ey->setVisible(false);
  }

  for (const Banda& b : g.bandas) {
    auto* area = new QAreaSeries;
    // Both edges are children of the area and are freed with it.
    auto* sup = new QLineSeries(area);
    auto* inf = new QLineSeries(area);
    // Unlike a series, a band is not split at a gap: the point is skipped and the edge joins its
    // neighbours.
    for (QPointF p : b.superior)
      if (finito(p)) sup->append(p);
    for (QPointF p : b.inferior)
      if (finito(p)) inf->append(p);
    area->setUpperSeries(sup);
    area->setLowerSeries(inf);
    area->setName(b.nombre);
    area->setBrush(b.relleno);
    area->setPen(lapiz(b.borde, 1.0, false));
    anadir(chart, area, ex, ey, !b.nombre.isEmpty());
  }

  int siguiente = 0;
  std::vector<QColor> colores;
  for (const Serie& s : g.series) {
    // Only series without a colour of their own advance through the palette, which starts again
    // after its last entry.
    const QColor color = s.color.isValid() ? s.color : kPaleta[siguiente++ % std::size(kPaleta)];
    // Kept in step with `g.series`, one colour for each, because the legend is built from both.
    colores.push_back(color);
    bool primero = true;
    std::vector<QPointF> dibujados = s.puntos;
    // The shift is applied to a copy, so the description keeps its true abscissae.
    for (QPointF& p : dibujados) p.rx() += s.desplazamiento;
    for (const auto& tramo : tramos(dibujados)) {
      // A series with gaps becomes several Qt series, and only its first run may appear in the
      // legend.
      const bool enLeyenda = primero && !s.nombre.isEmpty();
      if (s.trazo != Serie::Trazo::Puntos) {
        auto* linea = new QLineSeries;
        for (QPointF p : tramo) linea->append(p);
        linea->setName(s.nombre);
        linea->setPen(lapiz(color, s.ancho, s.discontinua, s.estilo));
        anadir(chart, linea, ex, ey, enLeyenda);
      }
      if (s.trazo != Serie::Trazo::Linea) {
        auto* puntos = new QScatterSeries;
        for (QPointF p : tramo) puntos->append(p);
        puntos->setName(s.nombre);
        puntos->setColor(color);
        puntos->setBorderColor(color.darker(130));
        puntos->setMarkerSize(s.tamano);
        puntos->setMarkerShape(s.forma == Serie::Forma::Cuadrado ? QScatterSeries::MarkerShapeRectangle
                               : s.forma == Serie::Forma::Triangulo ? QScatterSeries::MarkerShapeTriangle
                                                                    : QScatterSeries::MarkerShapeCircle);
        // When a line is drawn too, the line already stands for the series in the legend.
        anadir(chart, puntos, ex, ey, enLeyenda && s.trazo == Serie::Trazo::Puntos);
      }
      primero = false;
    }
  }

  // Reference lines run from one end of the other axis to the other.
  auto recta = [&](QPointF desde, QPointF hasta, const QString& nombre, const QPen& pluma) {
    auto* linea = new QLineSeries;
    linea->append(desde);
    linea->append(hasta);
    linea->setName(nombre);
    linea->setPen(pluma);
    anadir(chart, linea, ex, ey, !nombre.isEmpty());
  };
  // The ends come from the scales rather than the data, so the lines reach the frame across the
  // margins.
  for (const LineaHorizontal& h : g.horizontales)
    recta({sx.minimo, h.y}, {sx.maximo, h.y}, h.nombre, lapiz(h.color, 1.2, h.discontinua));
  for (const LineaVertical& v : g.verticales)
    recta({v.x, sy.minimo}, {v.x, sy.maximo}, v.nombre, lapiz(v.color, 1.0, v.discontinua));
  anadirLeyenda(chart, g, colores);
  anadirRotulos(chart, g);
  return chart;
}

// Reference lines do not count: a chart that has only those is treated as empty, and its axes are
// hidden if it has a note.
bool tieneDatos(const Grafico& g) {
  for (const Serie& s : g.series)
    for (QPointF p : s.puntos)
      if (finito(p)) return true;
  for (const Banda& b : g.bandas)
    for (QPointF p : b.superior)
      if (finito(p)) return true;
  return false;
}

// Gives the highest and lowest finite points with the index of their series in `g.series`.
// Comparisons are strict, so the first of equal values is kept. The points are as given, without
// the series' horizontal shift.
Extremos extremos(const Grafico& g) {
  Extremos e;
  for (int i = 0; i < int(g.series.size()); ++i) {
    const Serie& s = g.series[std::size_t(i)];
    if (!s.enExtremos) continue;
    for (QPointF p : s.puntos) {
      if (!finito(p)) continue;
      if (!e.maximo.hay || p.y() > e.maximo.punto.y()) e.maximo = Extremo{true, i, p};
      if (!e.minimo.hay || p.y() < e.minimo.punto.y()) e.minimo = Extremo{true, i, p};
    }
  }
  return e;
}

QString textoExtremo(const Grafico& g, const Extremo& e, bool maximo) {
  if (!e.hay) return QString();
  QString valor = numeroRotulo(e.punto.y());
  if (!g.y.unidad.isEmpty()) valor += QLatin1Char(' ') + g.y.unidad;
  QString x = numero(e.punto.x());
  if (!g.x.unidad.isEmpty()) x += QLatin1Char(' ') + g.x.unidad;
  return (maximo ? QStringLiteral("máx. ") : QStringLiteral("mín. ")) + valor + QStringLiteral(" en ") +
         g.x.nombreVariable() + QStringLiteral(" = ") + x;
}

// Names come in the order of their first appearance, without repeats.
QStringList grupos(const Grafico& g) {
  QStringList t;
  for (const Serie& s : g.series)
    if (!s.grupo.isEmpty() && !t.contains(s.grupo)) t << s.grupo;
  return t;
}

// Series without a group stay in each selection, as do bands and reference lines, which come with
// the copy. An empty `grupo` keeps just the ungrouped series and leaves the title alone.
Grafico soloGrupo(const Grafico& g, const QString& grupo) {
  Grafico r = g;
  r.series.clear();
  for (const Serie& s : g.series)
    if (s.grupo.isEmpty() || s.grupo == grupo) r.series.push_back(s);
  if (!grupo.isEmpty()) r.titulo += QStringLiteral(": ") + grupo;
  return r;
}

QString numero(double valor, int decimales) {
  return QString::fromStdString(Util::TextoDecimal(valor, decimales, true));
}

QString numeroRotulo(double valor) {
  const double a = std::fabs(valor);
  return numero(valor, a >= 1000 ? 1 : a >= 10 ? 2 : 3);
}

}  // namespace graficos
