#include "sequencer/ui/avisos.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace Sorvane {

QString tituloPrograma() { return QStringLiteral("Sorvane"); }

void AvisadorModal::avisar(QWidget* padre, const QString& titulo, const QString& texto) {
  QMessageBox caja(QMessageBox::Warning, titulo, texto, QMessageBox::Ok, padre);
  // The button speaks Spanish also where the toolkit's translation is not installed.
  caja.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
  caja.exec();
  // Back to the window the box came from, so that the focus is where the caller puts it,
  // also on a desktop whose window manager does not hand it back.
  if (padre) padre->window()->activateWindow();
}

}  // namespace Sorvane
