// The frame window of Sorvane: a workspace holding the menu and the sweep window, one at
// a time, each shown maximised. Both are made once and then hidden and shown, so the
// fields keep what the engineer typed. The menu's commands set the number of spans and
// the mode here, where the sweep window reads them.
#pragma once

#include <QMainWindow>

#include "sequencer/ui/estado_menu.h"

class QMdiArea;
class QMdiSubWindow;

namespace Sorvane {

class Avisador;
class FrmMenu;
class Frm_1_Vano;

class FrmPrincipal : public QMainWindow {
  Q_OBJECT

 public:
  explicit FrmPrincipal(Avisador& avisador, QWidget* padre = nullptr);

  const EstadoMenu& estado() const { return estado_; }
  FrmMenu* menu() const { return menu_; }
  Frm_1_Vano* barrido() const { return barrido_; }
  QMdiSubWindow* ventanaMenu() const { return ventanaMenu_; }
  QMdiSubWindow* ventanaBarrido() const { return ventanaBarrido_; }

 public slots:
  void mostrarMenu();
  // A stop signal (Ctrl-C, SIGTERM, SIGHUP): a sweep in progress stops as "Detener"
  // stops it, and then the program ends with 128 + the signal's number (see `salir`).
  void detenerPorSenal(int senal);

 signals:
  // The program is to end now with this exit status.
  void salir(int codigo);

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  void comandoMenu(int numVanos, bool lambda);

  EstadoMenu estado_;
  QMdiArea* area_ = nullptr;
  FrmMenu* menu_ = nullptr;
  Frm_1_Vano* barrido_ = nullptr;
  QMdiSubWindow* ventanaMenu_ = nullptr;
  QMdiSubWindow* ventanaBarrido_ = nullptr;
  bool cerrarAlTerminar_ = false;
  int codigoSalida_ = 0;  // 128 + the stop signal that is ending the program
};

}  // namespace Sorvane
