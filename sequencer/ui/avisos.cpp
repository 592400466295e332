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

bool AvisadorModal::preguntar(QWidget* padre, const QString& titulo, const QString& texto) {
  QMessageBox caja(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No, padre);
  caja.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
  caja.button(QMessageBox::No)->setText(QStringLiteral("No"));
  caja.setDefaultButton(QMessageBox::No);
  const bool si = caja.exec() == QMessageBox::Yes;
  if (padre) padre->window()->activateWindow();
  return si;
}

}  // namespace Sorvane
