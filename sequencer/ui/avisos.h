// Every message box of the sequencer goes through `Avisador`: the windows hand it the
// title and text, and it shows a modal box with one button, "Aceptar". Tests put a recorder in
// its place, so that no box ever waits for a click.
#pragma once

#include <QString>

class QWidget;

namespace Sorvane {

// The title of every box: the program's name.
QString tituloPrograma();

class Avisador {
 public:
  virtual ~Avisador() = default;
  // Returns once the engineer has closed the box.
  virtual void avisar(QWidget* padre, const QString& titulo, const QString& texto) = 0;
  // A question with the buttons "Sí" and "No": true for "Sí".
  virtual bool preguntar(QWidget* padre, const QString& titulo, const QString& texto) = 0;
};

// The modal box of the toolkit.
class AvisadorModal : public Avisador {
 public:
  void avisar(QWidget* padre, const QString& titulo, const QString& texto) override;
  bool preguntar(QWidget* padre, const QString& titulo, const QString& texto) override;
};

}  // namespace Sorvane
