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
  QString textoTitulo() const;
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

// The data point nearest to a position given in chart values, measured with the
// scales `escalaX`, `escalaY` (pixels per unit) so that both directions weigh alike.
struct PuntoCercano {
  bool encontrado = false;
  int serie = -1;  // index into Grafico::series
  QPointF punto;
  double distancia = 0;  // in pixels
};
PuntoCercano puntoCercano(const Grafico& grafico, QPointF valor, double escalaX, double escalaY);

// "Momento PP: x = 12,50 m; y = -345,2 T·m" for the value under the pointer.
QString textoValor(const Grafico& grafico, const PuntoCercano& cercano);

// A number as the charts print it: Spanish decimal comma, at most `decimales` decimals,
// no trailing zeros.
QString numero(double valor, int decimales = 3);

}  // namespace graficos
