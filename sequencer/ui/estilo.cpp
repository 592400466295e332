#include "sequencer/ui/estilo.h"

#include <QApplication>
#include <QFont>

namespace Sorvane {

void aplicarEstilo(QApplication& aplicacion) {
  QFont letra = QApplication::font();
  letra.setPixelSize(11);
  // Narrow letters, so that a two-word label fits its 33-pixel width in two lines.
  letra.setStretch(QFont::SemiCondensed);
  aplicacion.setFont(letra);
}

}  // namespace Sorvane
