// Drawing a chart or a cell map with any painter (a window, an image, a PDF page) and
// exporting it to a file whose extension chooses the format: .png, .svg or .pdf. Works
// on the offscreen platform, with no display; it needs a QApplication (charts are
// graphics widgets).
#pragma once

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

#include "graficos/grafico.h"
#include "graficos/mapa_celdas.h"

namespace graficos {

// The size exports and the PDF report lay a chart out at, in pixels: fonts and lines
// keep their proportion to it whatever the size of the target.
inline constexpr QSize kTamanoExportacion{1000, 620};

// Draws the chart laid out at `logico` pixels, scaled into `destino`.
void dibujar(const Grafico& grafico, QPainter& pintor, const QRectF& destino,
             QSize logico = kTamanoExportacion);
void dibujar(const MapaCeldas& mapa, QPainter& pintor, const QRectF& destino,
             QSize logico = kTamanoExportacion);

enum class Formato { Desconocido, Png, Svg, Pdf };
Formato formatoDeArchivo(const QString& archivo);  // by extension, in any case

// Writes the file; false with a Spanish message in `error` when the extension is not one
// of the three or the file cannot be written.
bool exportar(const Grafico& grafico, const QString& archivo, QSize tamano = kTamanoExportacion,
              QString* error = nullptr);
bool exportar(const MapaCeldas& mapa, const QString& archivo, QSize tamano = kTamanoExportacion,
              QString* error = nullptr);

// The bytes exportar() would write as `archivo` (its extension chooses the format), for
// a caller that writes the file itself.
bool codificar(const Grafico& grafico, const QString& archivo, QByteArray& bytes,
               QSize tamano = kTamanoExportacion, QString* error = nullptr);
bool codificar(const MapaCeldas& mapa, const QString& archivo, QByteArray& bytes,
               QSize tamano = kTamanoExportacion, QString* error = nullptr);

}  // namespace graficos
