// A chart described as plain data: named series of (x, y) points, axes with titles and
// units, horizontal and vertical reference lines, bands between two lines and marked
// points. The viewer's diagrams and the sweep charts are all built as a `Grafico` and
// turned into a Qt chart by `construirChart`, so that the window, the PDF report and
// the exported files draw the same thing.
#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QString>

class QChart;

namespace graficos {

// A point whose y (or x) is NaN breaks a line: the points after it start a new stretch
// of the same series (a diagram that jumps at a support, tendons of separate spans).
// The legend shows each series with its colour, its line (solid or dashed) and its
// marker.
struct Serie {
  enum class Trazo { Linea, Puntos, LineaYPuntos };
  enum class Forma { Circulo, Cuadrado, Triangulo };
  QString nombre;  // shown in the legend; empty keeps the series out of it
  std::vector<QPointF> puntos;
  Trazo trazo = Trazo::Linea;
  Forma forma = Forma::Circulo;
  QColor color;  // invalid: the next colour of the chart's palette
  double ancho = 1.5;      // line width
  double tamano = 8.0;     // marker size
  bool discontinua = false;
  Qt::PenStyle estilo = Qt::SolidLine;  // the line when not `discontinua`: dotted, dash-dot…
  // A set of curves that can be shown alone ("Sup. corto" of a stress diagram); the
  // series without one are shown in every set.
  QString grupo;
  bool enExtremos = true;  // counts for the largest and smallest value labelled
  // Drawn this far to the side of its abscissae (series side by side at one support);
  // the readout and the labels give the abscissae themselves.
  double desplazamiento = 0.0;
};

// A horizontal line across the whole chart: a stress limit, the zero of an efforts plot.
struct LineaHorizontal {
  QString nombre;
  double y = 0.0;
  QColor color = QColor(200, 30, 30);
  bool discontinua = true;
};

// A vertical line over the whole height: a support, a construction joint.
struct LineaVertical {
  QString nombre;
  double x = 0.0;
  QColor color = QColor(120, 120, 120);
  bool discontinua = true;
};

// The area between two lines over the same abscissae: the elevation of a deck between
// its top and bottom fibres, the band of an envelope.
struct Banda {
  QString nombre;
  std::vector<QPointF> superior;
  std::vector<QPointF> inferior;
  QColor relleno = QColor(200, 200, 200, 120);
  QColor borde = QColor(90, 90, 90);
};

struct Eje {
  QString titulo;  // "Abscisa", "Momento flector"
  QString unidad;  // "m", "T·m"; printed in brackets after the title
  std::optional<double> minimo;  // fixed ends; unset: from the data
  std::optional<double> maximo;
  bool invertido = false;  // values grow downwards (leftwards for x)
  QString sentido;  // which way values are drawn ("positivos hacia abajo"), after the unit
  QString textoTitulo() const;
  // How labels and readouts name a value of this axis: "x" for the abscissa along a
  // deck, else the title in lower case ("luz").
  QString nombreVariable() const;
};

struct Grafico {
  QString titulo;
  Eje x;
  Eje y;
  std::vector<Banda> bandas;  // drawn first, under the lines
  std::vector<Serie> series;
  std::vector<LineaHorizontal> horizontales;
  std::vector<LineaVertical> verticales;
  bool leyenda = true;
  // The largest and the smallest value of the series labelled on the chart with their
  // abscissae.
  bool extremos = true;
  // A sentence on the chart: how it was drawn, or why there is nothing to draw (a chart
  // without data shows it alone, without axes).
  QString nota;
};

// Shorthands for the common cases.
Eje eje(const QString& titulo, const QString& unidad);
Serie linea(const QString& nombre, std::vector<QPointF> puntos, QColor color = QColor());
Serie marcas(const QString& nombre, std::vector<QPointF> puntos, QColor color = QColor(),
             Serie::Forma forma = Serie::Forma::Circulo);

struct Rango {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool vacio = true;
};

// The extent of everything drawn: series, bands, marked lines (a horizontal line
// counts in y only, a vertical one in x only). NaN points are skipped.
Rango rangoDatos(const Grafico& grafico);

// The axis ends the chart uses: the data's extent with a margin, widened to round
// numbers, a flat or empty extent opened to a unit width; fixed ends are kept.
Rango rangoEjes(const Grafico& grafico);

// A new Qt chart for the description, without animations; the caller owns it.
QChart* construirChart(const Grafico& grafico);

bool tieneDatos(const Grafico& grafico);  // a finite point in a series or a band

// The largest and smallest y of the series that count for them (NaN skipped), each at
// the first abscissa where it occurs.
struct Extremo {
  bool hay = false;
  int serie = -1;
  QPointF punto;
};
struct Extremos {
  Extremo maximo, minimo;
};
Extremos extremos(const Grafico& grafico);
// "máx. 450 T·m en x = 7,5 m"
QString textoExtremo(const Grafico& grafico, const Extremo& extremo, bool maximo);

// The sets of curves of the chart in order, and the chart with one of them only (and
// what belongs to none: limits, marked points).
QStringList grupos(const Grafico& grafico);
Grafico soloGrupo(const Grafico& grafico, const QString& grupo);

// A number as the charts print it: Spanish decimal comma, at most `decimales` decimals,
// no trailing zeros.
QString numero(double valor, int decimales = 3);
// A value as a label gives it: more decimals for smaller values, "450,2", "1857,1".
QString numeroRotulo(double valor);

}  // namespace graficos
