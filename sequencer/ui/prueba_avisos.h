// For the window tests: an `Avisador` that records every box instead of showing it, so
// that no test waits for a click.
#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "sequencer/ui/avisos.h"

namespace Sorvane {

struct AvisoRecibido {
  QString titulo, texto;
  QString focoAlAbrir;  // the control that had the focus when the box opened
};

class AvisadorGrabador : public Avisador {
 public:
  void avisar(QWidget*, const QString& titulo, const QString& texto) override {
    QWidget* foco = QApplication::focusWidget();
    avisos.append({titulo, texto, foco ? foco->objectName() : QString()});
  }
  bool preguntar(QWidget*, const QString& titulo, const QString& texto) override {
    preguntas.append({titulo, texto, QString()});
    return respuesta;
  }
  QList<AvisoRecibido> avisos, preguntas;
  bool respuesta = true;  // to every question
};

}  // namespace Sorvane
