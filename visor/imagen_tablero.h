// The drawing of a deck (visor/tablero) as a picture: rendered by Qt Svg into an image,
// onto a painter (the cover of the PDF report), or saved as an SVG or PNG file.
#pragma once

#include <string>

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace visor {

// The drawing's own size, in its pixels.
QSizeF tamanoTablero(const std::string& svg);

// The SVG rendered at `escala` times its own size, on white.
QImage imagenTablero(const std::string& svg, double escala = 2.0);

// The SVG drawn into `destino`, keeping its proportions (centred in it).
void pintarTablero(QPainter& pintor, const std::string& svg, const QRectF& destino);

// Saves the drawing as `archivo`: SVG text when it ends in .svg, a PNG picture when it
// ends in .png (any case). The file is replaced as a whole, or left as it was with the
// reason in `error`.
bool guardarTablero(const std::string& svg, const QString& archivo, QString& error);

// The same from a console program that has no Qt application of its own: one is made
// for the rendering, on the offscreen platform unless QT_QPA_PLATFORM names another.
bool guardarTableroDesdeConsola(const std::string& svg, const std::string& archivo, std::string& error);

}  // namespace visor
