#include "sequencer/ui/boton_comando.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace Sorvane {

BotonComando::BotonComando(const QString& rotulo, QWidget* padre) : QPushButton(rotulo, padre) {}

void BotonComando::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  QStyleOptionButton opcion;
  initStyleOption(&opcion);
  opcion.text.clear();  // the frame and the focus mark from the style, the caption here
  style()->drawControl(QStyle::CE_PushButton, &opcion, &pintor, this);
  pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                QPalette::ButtonText));
  pintor.drawText(rect().adjusted(3, 1, -3, -1), Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace Sorvane
