// A graphical option button: a picture above its caption, pressed in while it is the
// chosen one of its group. The menu's section types are offered this way.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace Sorvane {

class OpcionGrafica : public QAbstractButton {
  Q_OBJECT

 public:
  OpcionGrafica(const QString& rotulo, int tipoSeccion, QWidget* padre = nullptr);

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  int tipoSeccion_;
};

}  // namespace Sorvane
