// The window shown when Sorvane starts without a working folder: it says why and offers
// to open a folder, to make a new one from a template, or to take a recent one.
#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;

namespace Sorvane {

class FrmEleccionCarpeta : public QWidget {
  Q_OBJECT

 public:
  explicit FrmEleccionCarpeta(QWidget* padre = nullptr);
  // The recent folders that still hold a template.
  void mostrarRecientes(const QStringList& carpetas);

 signals:
  void abrir();
  void nueva();
  void reciente(const QString& carpeta);

 private:
  QListWidget* recientes_ = nullptr;
};

}  // namespace Sorvane
