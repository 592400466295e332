/*
 * Builds a QChart from a Grafico and answers questions about it: the range of its axes, the point
 * nearest a position and the text for that point. rangoDatos gathers the finite extent of the
 * data, escalaEje turns it into round ends with a step, and construirChart and rangoEjes both go
 * through that pair, so the range reported is the range drawn. Points that are not finite never
 * reach the chart; in a series they cut the line into separate pieces. Numbers follow Spanish
 * conventions, with a decimal comma and no thousands separator.
 */
#include "graficos/grafico.h"

#include <algorithm>
#include <cmath>

#include <QAreaSeries>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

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
  // `x` uses just its horizontal limits and `y` just its vertical ones; each has its own `vacio`.
  Rango x, y;
  void punto(QPointF p) {
    if (!finito(p)) return;
    marcarX(p.x());
    marcarY(p.y());
  }
  void marcarX(double v) {
    if (!std::isfinite(v)) return;
    // The first value sets both limits, so the initial contents of the range never take part in
    // the minimum or maximum.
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

// Rounds up to 1, 2, 2.5, 5 or 10 times a power of ten: 342 is 3.42 * 100 and becomes 500, and
// 0.167 becomes 0.2. `bruto` must be above zero for the logarithm.
double pasoRedondo(double bruto) {
  const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
  const double f = bruto / potencia;
  const double redondo = f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 2.5 ? 2.5 : f <= 5.0 ? 5.0 : 10.0;
  return redondo * potencia;
}

// Finds the fewest decimals that write the step without loss, at most six: 500 needs none, 0.2 one
// and 0.25 two. The tolerance absorbs binary rounding.
int decimalesDe(double paso) {
  int d = 0;
  while (d < 6 && std::fabs(paso * std::pow(10.0, d) - std::round(paso * std::pow(10.0, d))) > 1e-6) ++d;
  return d;
}

// Ends fixed by the caller are used as they are; free ends move outwards to a multiple of the
// step.
Escala escalaRedonda(double minimo, double maximo, std::optional<double> fijoMin,
                     std::optional<double> fijoMax) {
  if (fijoMin) minimo = *fijoMin;
  if (fijoMax) maximo = *fijoMax;
  // Equal ends are opened up around the value by a tenth of it, and by at least 0.5. A lone 3
  // becomes 2.5 to 3.5, with step 0.2, and ends as 2.4 to 3.6. Written as a negation, the test
  // also catches NaN.
  if (!(maximo > minimo)) {
    const double medio = minimo;
    const double media = std::max(0.5, std::fabs(medio) * 0.1);
    if (!fijoMin) minimo = medio - media;
    if (!fijoMax) maximo = medio + media;
    // Reached when fixed ends still leave no width. The maximum gives way, even a fixed one, so
    // that the step below is computed from a positive length.
    if (!(maximo > minimo)) maximo = minimo + 1.0;
  }
  const double paso = pasoRedondo((maximo - minimo) / 6.0);
  Escala e{minimo, maximo, paso, decimalesDe(paso)};
  // The small term keeps a value already on a multiple from moving one step further out: 0.3 / 0.1
  // comes out just under 3 in binary and would otherwise round down to 2.
  if (!fijoMin) e.minimo = std::floor(minimo / paso + 1e-9) * paso;
  if (!fijoMax) e.maximo = std::ceil(maximo / paso - 1e-9) * paso;
  return e;
}

// With data from 8000 to 9900 the margin is 76, which gives 7924 to 9976, a step of 500 and an
// axis from 7500 to 10000. Equal ends get no margin here, since escalaRedonda widens them.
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

QPen lapiz(QColor color, double ancho, bool discontinua) {
  QPen p(color);
  p.setWidthF(ancho);
  if (discontinua) p.setStyle(Qt::DashLine);
  // A flat cap ends the stroke exactly at the last point; Qt's default square cap runs half the
  // width past it.
  p.setCapStyle(Qt::FlatCap);
  return p;
}

QValueAxis* ejeQt(const Eje& eje, const Escala& e, Qt::Orientation) {
  auto* a = new QValueAxis;
  a->setRange(e.minimo, e.maximo);
  // The ends count as ticks, hence the + 1: 7500 to 10000 by 500 gives 6. Qt spaces ticks evenly
  // between the ends, so with a fixed end off the step they do not fall on its multiples. The
  // clamp keeps at least both ends and avoids a crowded axis.
  a->setTickCount(std::clamp(int(std::lround((e.maximo - e.minimo) / e.paso)) + 1, 2, 21));
  // Makes a printf format such as "%.2f": just the %1 is replaced, as "%." is not a placeholder.
  a->setLabelFormat(QStringLiteral("%.%1f").arg(e.decimales));
  a->setTitleText(eje.textoTitulo());
  a->setReverse(eje.invertido);
  return a;
}

// Splits at points that are not finite, and several in a row make one gap: A, NaN, NaN, B gives
// {A} and {B}. The result holds at least one piece, possibly empty, so a named series without
// usable points still gets its legend entry.
std::vector<std::vector<QPointF>> tramos(const std::vector<QPointF>& puntos) {
  std::vector<std::vector<QPointF>> resultado(1);
  for (QPointF p : puntos) {
    if (!finito(p)) {
      if (!resultado.back().empty()) resultado.emplace_back();
      continue;
    }
    resultado.back().push_back(p);
  }
  if (resultado.back().empty() && resultado.size() > 1) resultado.pop_back();
  return resultado;
}

// The order is fixed by Qt: a series must belong to the chart before an axis can be attached, and
// its legend markers do not exist until it has been added. The axes must already be in the chart
// too.
void anadir(QChart* chart, QAbstractSeries* s, QValueAxis* ex, QValueAxis* ey, bool enLeyenda) {
  chart->addSeries(s);
  s->attachAxis(ex);
  s->attachAxis(ey);
  if (!enLeyenda)
    for (QLegendMarker* m : chart->legend()->markers(s)) m->setVisible(false);
}

}  // namespace

QString Eje::textoTitulo() const {
  if (unidad.isEmpty()) return titulo;
  if (titulo.isEmpty()) return QStringLiteral("(%1)").arg(unidad);
  // Passing both texts in one call replaces them together, so a title that itself contains "%2"
  // stays intact.
  return QStringLiteral("%1 (%2)").arg(titulo, unidad);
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

// The range is empty when neither direction has data. If just one lacks it, that one becomes 0 to
// 0 and escalaRedonda widens it: a chart with nothing but a horizontal line gets x from -0.6 to
// 0.6.
Rango rangoDatos(const Grafico& g) {
  Acumulado a;
  for (const Serie& s : g.series)
    for (QPointF p : s.puntos) a.punto(p);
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
  if (a.x.vacio) r.xmin = r.xmax = 0;
  if (a.y.vacio) r.ymin = r.ymax = 0;
  return r;
}

// The margin flags, false for x and true for y, must match those in construirChart, or positions
// computed from this range would drift from the drawn axes.
Rango rangoEjes(const Grafico& g) {
  const Rango d = rangoDatos(g);
  // Abscissae are the deck's own extent: no margin, the ends are its supports.
  const Escala ex = escalaEje(g.x, d.xmin, d.xmax, d.vacio, false);
  const Escala ey = escalaEje(g.y, d.ymin, d.ymax, d.vacio, true);
  return Rango{ex.minimo, ex.maximo, ey.minimo, ey.maximo, false};
}

// The chart is returned without an owner: the caller must delete it or add it to a scene. Axes and
// series given to it are freed with it.
QChart* construirChart(const Grafico& g) {
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setTitle(g.titulo);
  QLocale espanol(QLocale::Spanish, QLocale::Spain);
  espanol.setNumberOptions(QLocale::OmitGroupSeparator);
  chart->setLocale(espanol);
  // Without this the axis labels would ignore the locale set above and show a decimal point.
  chart->setLocalizeNumbers(true);
  chart->legend()->setVisible(g.leyenda);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setBackgroundRoundness(0);
  QFont letraTitulo = chart->titleFont();
  letraTitulo.setBold(true);
  letraTitulo.setPointSizeF(letraTitulo.pointSizeF() * 1.15);
  chart->setTitleFont(letraTitulo);

  const Rango d = rangoDatos(g);
  const Escala sx = escalaEje(g.x, d.xmin, d.xmax, d.vacio, false);
  const Escala sy = escalaEje(g.y, d.ymin, d.ymax, d.vacio, true);
  QValueAxis* ex = ejeQt(g.x, sx, Qt::Horizontal);
  QValueAxis* ey = ejeQt(g.y, sy, Qt::Vertical);
  chart->addAxis(ex, Qt::AlignBottom);
  chart->addAxis(ey, Qt::AlignLeft);

  for (const Banda& b : g.bandas) {
    auto* area = new QAreaSeries;
    // Both edges are children of the area, so they are freed with it. Points that are not finite
    // are skipped and the edge runs straight across, unlike a series, which breaks there.
    auto* sup = new QLineSeries(area);
    auto* inf = new QLineSeries(area);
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
  for (const Serie& s : g.series) {
    // A series with its own colour does not use up a palette entry. After the ten colours the
    // palette starts again.
    const QColor color = s.color.isValid() ? s.color : kPaleta[siguiente++ % std::size(kPaleta)];
    bool primero = true;
    for (const auto& tramo : tramos(s.puntos)) {
      // The pieces of a broken series share its name, so just the first one may show it in the
      // legend.
      const bool enLeyenda = primero && !s.nombre.isEmpty();
      if (s.trazo != Serie::Trazo::Puntos) {
        auto* linea = new QLineSeries;
        for (QPointF p : tramo) linea->append(p);
        linea->setName(s.nombre);
        linea->setPen(lapiz(color, s.ancho, s.discontinua));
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
        // When the series also has a line, the line already holds the legend entry.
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
  // Drawn from the finished axis scales, so these lines span the whole plot without widening it;
  // their own position was already counted by rangoDatos.
  for (const LineaHorizontal& h : g.horizontales)
    recta({sx.minimo, h.y}, {sx.maximo, h.y}, h.nombre, lapiz(h.color, 1.2, h.discontinua));
  for (const LineaVertical& v : g.verticales)
    recta({v.x, sy.minimo}, {v.x, sy.maximo}, v.nombre, lapiz(v.color, 1.0, v.discontinua));
  // Many entries do not fit under the plot without cutting their names: beside it.
  int entradas = 0;
  for (const Banda& b : g.bandas) entradas += !b.nombre.isEmpty();
  for (const Serie& s : g.series) entradas += !s.nombre.isEmpty();
  for (const LineaHorizontal& h : g.horizontales) entradas += !h.nombre.isEmpty();
  for (const LineaVertical& v : g.verticales) entradas += !v.nombre.isEmpty();
  // Named items are counted from the model, not from the chart, where one series may be several Qt
  // series. Six entries stay at the bottom and the seventh moves the legend to the right.
  if (entradas > 6) chart->legend()->setAlignment(Qt::AlignRight);
  return chart;
}

// The scales make the two axes comparable before distances are measured, and `distancia` is in
// those scaled units. On a tie the earlier point wins. Bands and reference lines are not searched,
// and without a finite point `encontrado` is not set.
PuntoCercano puntoCercano(const Grafico& g, QPointF valor, double escalaX, double escalaY) {
  PuntoCercano mejor;
  for (int i = 0; i < int(g.series.size()); ++i) {
    for (QPointF p : g.series[i].puntos) {
      if (!finito(p)) continue;
      const double dx = (p.x() - valor.x()) * escalaX;
      const double dy = (p.y() - valor.y()) * escalaY;
      const double dist = std::hypot(dx, dy);
      if (!mejor.encontrado || dist < mejor.distancia) mejor = PuntoCercano{true, i, p, dist};
    }
  }
  return mejor;
}

QString numero(double valor, int decimales) {
  QLocale espanol(QLocale::Spanish, QLocale::Spain);
  espanol.setNumberOptions(QLocale::OmitGroupSeparator);
  QString t = espanol.toString(valor, 'f', decimales);
  // Zeros are trimmed just after a comma: "20,000" becomes "20", while a plain "20" must keep its
  // zero.
  if (t.contains(QLatin1Char(','))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
  }
  // A small negative value can round to nothing: -0.0001 with three decimals is "-0,000", trimmed
  // to "-0".
  if (t == QLatin1String("-0")) t = QStringLiteral("0");
  return t;
}

QString textoValor(const Grafico& g, const PuntoCercano& c) {
  if (!c.encontrado) return QString();
  auto conUnidad = [](double v, const Eje& e) {
    return e.unidad.isEmpty() ? numero(v) : numero(v) + QLatin1Char(' ') + e.unidad;
  };
  // `serie` indexes g.series, so `c` must come from puntoCercano on the same chart.
  const QString nombre = g.series[c.serie].nombre;
  const QString valores =
      QStringLiteral("x = %1; y = %2").arg(conUnidad(c.punto.x(), g.x), conUnidad(c.punto.y(), g.y));
  return nombre.isEmpty() ? valores : nombre + QStringLiteral(": ") + valores;
}

}  // namespace graficos
