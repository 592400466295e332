// Places and sizes of the sequencer's controls are drawn up in twips, the unit of the
// window designer the layout comes from: 1440 to the inch, so 15 to a pixel at 96 dpi.
#pragma once

#include <QRect>
#include <QWidget>

namespace Sorvane {

constexpr int pixeles(int twips) { return (twips + 7) / 15; }

inline QRect rectTwips(int x, int y, int ancho, int alto) {
  return QRect(pixeles(x), pixeles(y), pixeles(ancho), pixeles(alto));
}

inline void colocar(QWidget* control, int x, int y, int ancho, int alto) {
  control->setGeometry(rectTwips(x, y, ancho, alto));
}

}  // namespace Sorvane
