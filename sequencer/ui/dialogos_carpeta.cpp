/*
 * Asks the engineer for a folder with modal dialogs and hands the answer back as plain values.
 * SelectorDialogos runs the system's folder dialog or a DlgNuevaCarpeta, whose peticion turns the
 * fields into a request. The request is not checked here: the folder may be empty or unsuitable,
 * and the template is not yet copied.
 */
#include "sequencer/ui/dialogos_carpeta.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "sequencer/ui/carpeta_trabajo.h"

namespace Sorvane {

DlgNuevaCarpeta::DlgNuevaCarpeta(const QString& propuesta, QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("DlgNuevaCarpeta"));
  setWindowTitle(QStringLiteral("Nueva carpeta de trabajo"));

  plantilla_ = new QComboBox(this);
  plantilla_->setObjectName(QStringLiteral("CboPlantilla"));
  // The list shows the name and carries the folder name as item data: choosing "2 vanos" yields
  // "2vanos".
  for (const Plantilla& p : Plantillas()) plantilla_->addItem(p.nombre, p.carpeta);

  carpeta_ = new QLineEdit(propuesta, this);
  carpeta_->setObjectName(QStringLiteral("TxtCarpeta"));
  carpeta_->setMinimumWidth(360);
  auto* examinar = new QPushButton(QStringLiteral("Examinar…"), this);
  examinar->setObjectName(QStringLiteral("CmdExaminar"));
  connect(examinar, &QPushButton::clicked, this, [this] {
    const QString elegida = QFileDialog::getExistingDirectory(this, QStringLiteral("Carpeta de trabajo"),
                                                              carpeta_->text());
    // Cancelling the browse dialog gives an empty text, which must not wipe out what was typed.
    if (!elegida.isEmpty()) carpeta_->setText(elegida);
  });
  auto* filaCarpeta = new QHBoxLayout;
  filaCarpeta->addWidget(carpeta_);
  filaCarpeta->addWidget(examinar);

  auto* formulario = new QFormLayout;
  formulario->addRow(QStringLiteral("Plantilla:"), plantilla_);
  formulario->addRow(QStringLiteral("Carpeta:"), filaCarpeta);

  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  botones->setObjectName(QStringLiteral("Botones"));
  // Only the captions change; the buttons keep their roles, so accepted and rejected still fire.
  botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
  botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* aviso = new QLabel(QStringLiteral("La carpeta recibe una copia de la plantilla KAVOR.DAT del "
                                          "número de vanos elegido; si no existe, se crea."),
                           this);
  aviso->setWordWrap(true);
  // Built on the dialog, this layout becomes its own and takes over the nested ones added below.
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(formulario);
  todo->addWidget(aviso);
  todo->addWidget(botones);
}

PeticionNuevaCarpeta DlgNuevaCarpeta::peticion() const {
  // Spaces around a typed or pasted path are dropped, so a field with only spaces gives an empty
  // folder.
  return {carpeta_->text().trimmed(), plantilla_->currentData().toString()};
}

QString SelectorDialogos::elegirCarpeta(QWidget* padre, const QString& desde) {
  return QFileDialog::getExistingDirectory(padre, QStringLiteral("Abrir carpeta de trabajo"), desde);
}

std::optional<PeticionNuevaCarpeta> SelectorDialogos::pedirNuevaCarpeta(QWidget* padre,
                                                                       const QString& propuesta) {
  DlgNuevaCarpeta dialogo(propuesta, padre);
  // nullopt marks a cancelled dialog and keeps it apart from one accepted with an empty folder,
  // which still returns a request. The dialog lives on the stack, so its fields are read before it
  // goes.
  if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
  return dialogo.peticion();
}

}  // namespace Sorvane
