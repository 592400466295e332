/*
 * Builds a plain widget with an explanation, two buttons and a list of folders, and turns what the
 * user does into the signals abrir, nueva and reciente. It opens and checks no folder itself: its
 * owner connects the signals and refills the list through mostrarRecientes.
 */
#include "sequencer/ui/frm_eleccion_carpeta.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Sorvane {

FrmEleccionCarpeta::FrmEleccionCarpeta(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("FrmEleccionCarpeta"));
  setWindowTitle(QStringLiteral("Carpeta de trabajo"));

  auto* texto = new QLabel(
      QStringLiteral("Sorvane trabaja en una carpeta que guarda la plantilla del barrido, KAVOR.DAT, y "
                     "recibe sus resultados en la carpeta Secuencia. La carpeta actual no tiene "
                     "plantilla: abra una carpeta de trabajo o cree una nueva con la plantilla de 1, 2 "
                     "o 3 vanos."),
      this);
  texto->setObjectName(QStringLiteral("LblSinCarpeta"));
  texto->setWordWrap(true);
  auto* abrir = new QPushButton(QStringLiteral("Abrir carpeta de trabajo…"), this);
  abrir->setObjectName(QStringLiteral("CmdAbrirCarpeta"));
  auto* nueva = new QPushButton(QStringLiteral("Nueva carpeta de trabajo…"), this);
  nueva->setObjectName(QStringLiteral("CmdNuevaCarpeta"));
  auto* rotulo = new QLabel(QStringLiteral("Carpetas recientes:"), this);
  recientes_ = new QListWidget(this);
  recientes_->setObjectName(QStringLiteral("LstRecientes"));

  connect(abrir, &QPushButton::clicked, this, &FrmEleccionCarpeta::abrir);
  connect(nueva, &QPushButton::clicked, this, &FrmEleccionCarpeta::nueva);
  // The text of the row is emitted as the folder, so the rows must hold the full path exactly as
  // it is to be opened, never a shortened label.
  connect(recientes_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { emit reciente(item->text()); });

  auto* todo = new QVBoxLayout(this);
  todo->addWidget(texto);
  todo->addWidget(abrir);
  todo->addWidget(nueva);
  todo->addWidget(rotulo);
  // Only the list stretches, so it takes the spare height.
  todo->addWidget(recientes_, 1);
}

void FrmEleccionCarpeta::mostrarRecientes(const QStringList& carpetas) {
  // addItems appends, so without this each refresh would repeat the folders already listed. An
  // empty list just leaves no rows.
  recientes_->clear();
  recientes_->addItems(carpetas);
}

}  // namespace Sorvane
