/*
 * Paints an exclusive, checkable push button with the section drawing of its type above the
 * caption. Qt owns the checked, pressed and focus state; each paint reads it afresh and lays
 * everything out from the current size, so nothing is cached.
 */
#include "sequencer/ui/opcion_grafica.h"

#include <QPainter>
#include <QStyleOptionButton>

#include "sequencer/ui/section_pictures.h"

namespace Sorvane {

OpcionGrafica::OpcionGrafica(const QString& rotulo, int tipoSeccion, QWidget* padre)
    : QAbstractButton(padre), tipoSeccion_(tipoSeccion) {
  setText(rotulo);
  setCheckable(true);
  // Checking one button unchecks its siblings under the same parent, so each group needs its own
  // parent widget.
  setAutoExclusive(true);
  setFocusPolicy(Qt::StrongFocus);
}

void OpcionGrafica::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  QStyleOptionButton marco;
  marco.initFrom(this);
  marco.state |= (isChecked() || isDown()) ? QStyle::State_Sunken | QStyle::State_On
                                           : QStyle::State_Raised;
  style()->drawControl(QStyle::CE_PushButtonBevel, &marco, &pintor, this);

  // The picture takes the upper part, the caption (wrapped if need be) the rest.
  const QRect interior = rect().adjusted(4, 3, -4, -2);
  // Integer arithmetic keeps the drawing's 100:36 grid unstretched: an interior 60 high gives a
  // picture 33 high and 91 wide, leaving 26 for the caption.
  const int altoDibujo = interior.height() * 11 / 20;
  const QSize tamanoDibujo(altoDibujo * 100 / 36, altoDibujo);
  const QPoint origen(interior.center().x() - tamanoDibujo.width() / 2, interior.top());
  pintor.drawPixmap(origen, dibujoSeccionTipo(tipoSeccion_, tamanoDibujo, isEnabled()));

  const QRect zonaRotulo(interior.left(), interior.top() + altoDibujo + 1, interior.width(),
                         interior.height() - altoDibujo - 1);
  pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                QPalette::ButtonText));
  pintor.drawText(zonaRotulo, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, text());
  if (hasFocus()) {
    pintor.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    pintor.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's right and bottom, so -3 there
    // matches the margin of 2 opposite.
    pintor.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

}  // namespace Sorvane
