// A command button whose caption wraps onto a second line when the button is too narrow
// for it, as the captions of the layout's 81-pixel buttons ("Comprobar sección") need.
#pragma once

#include <QPushButton>

namespace Sorvane {

class BotonComando : public QPushButton {
  Q_OBJECT

 public:
  BotonComando(const QString& rotulo, QWidget* padre = nullptr);

 protected:
  void paintEvent(QPaintEvent* evento) override;
};

}  // namespace Sorvane
