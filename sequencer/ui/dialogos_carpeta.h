// The questions Sorvane asks about the working folder: an existing folder to open, and
// the folder and template of a new one. They go through `SelectorCarpetas`, so that the
// window tests answer them without a modal dialog; `SelectorDialogos` asks the engineer.
#pragma once

#include <optional>

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;

namespace Sorvane {

struct PeticionNuevaCarpeta {
  QString carpeta;    // the folder to make a working folder
  QString plantilla;  // the template's folder name: "1vano", "2vanos", "3vanos"
};

class SelectorCarpetas {
 public:
  virtual ~SelectorCarpetas() = default;
  // An existing folder, or an empty text when the engineer cancels.
  virtual QString elegirCarpeta(QWidget* padre, const QString& desde) = 0;
  virtual std::optional<PeticionNuevaCarpeta> pedirNuevaCarpeta(QWidget* padre, const QString& propuesta) = 0;
};

// "Nueva carpeta de trabajo": the template chosen by its name and the folder, typed or
// looked for with "Examinar…".
class DlgNuevaCarpeta : public QDialog {
  Q_OBJECT

 public:
  DlgNuevaCarpeta(const QString& propuesta, QWidget* padre = nullptr);
  PeticionNuevaCarpeta peticion() const;

 private:
  QComboBox* plantilla_ = nullptr;
  QLineEdit* carpeta_ = nullptr;
};

class SelectorDialogos : public SelectorCarpetas {
 public:
  QString elegirCarpeta(QWidget* padre, const QString& desde) override;
  std::optional<PeticionNuevaCarpeta> pedirNuevaCarpeta(QWidget* padre, const QString& propuesta) override;
};

}  // namespace Sorvane
