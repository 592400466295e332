// The frame window of Sorvane: a workspace holding the menu and the sweep window, one at
// a time, each shown maximised. Both are made once and then hidden and shown, so the
// fields keep what the engineer typed. The menu's commands set the number of spans and
// the mode here, where the sweep window reads them.
//
// The menu bar holds the working folder ("Archivo": open one, make a new one from a
// bundled template, the recent ones, "Salir") and the help ("Ayuda": the guide and the
// version). Without a working folder the frame shows the choice of one instead of the
// menu window.
#pragma once

#include <memory>

#include <QMainWindow>
#include <QString>

#include "sequencer/ui/estado_menu.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QSettings;

namespace Sorvane {

class Avisador;
class FrmEleccionCarpeta;
class FrmMenu;
class Frm_1_Vano;
class SelectorCarpetas;

class FrmPrincipal : public QMainWindow {
  Q_OBJECT

 public:
  // `selector` answers the questions about folders (the dialogs when none is given).
  explicit FrmPrincipal(Avisador& avisador, SelectorCarpetas* selector = nullptr, QWidget* padre = nullptr);
  ~FrmPrincipal() override;

  // At start: the current folder when it holds a template, else the last folder used
  // when it still holds one, else the choice of a folder.
  void iniciar(const QString& carpetaActual);
  // Makes `carpeta` the working folder when it holds a template (else says so and keeps
  // the one there was). Not during a sweep.
  bool abrirCarpeta(const QString& carpeta);
  // The working folder; empty until one is opened (the sweep then uses the current one).
  QString carpeta() const { return carpeta_; }

  const EstadoMenu& estado() const { return estado_; }
  FrmMenu* menu() const { return menu_; }
  Frm_1_Vano* barrido() const { return barrido_; }
  QMdiSubWindow* ventanaMenu() const { return ventanaMenu_; }
  QMdiSubWindow* ventanaBarrido() const { return ventanaBarrido_; }
  QMdiSubWindow* ventanaEleccion() const { return ventanaEleccion_; }
  QMenuBar* barraMenus() const { return barraMenus_; }

 public slots:
  void mostrarMenu();
  void mostrarEleccion();
  // The commands of the menu bar.
  void elegirCarpeta();
  void nuevaCarpeta();
  void mostrarGuia();
  void acercaDe();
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
  void crearMenus();
  void actualizarRecientes();
  bool barridoEnCurso();

  EstadoMenu estado_;
  Avisador& avisador_;
  std::unique_ptr<SelectorCarpetas> selectorPropio_;
  SelectorCarpetas* selector_ = nullptr;
  QSettings* ajustes_ = nullptr;
  QString carpeta_;
  QMenuBar* barraMenus_ = nullptr;
  QMenu* menuRecientes_ = nullptr;
  QLabel* lblCarpeta_ = nullptr;
  FrmEleccionCarpeta* eleccion_ = nullptr;
  QMdiSubWindow* ventanaEleccion_ = nullptr;
  QMdiArea* area_ = nullptr;
  FrmMenu* menu_ = nullptr;
  Frm_1_Vano* barrido_ = nullptr;
  QMdiSubWindow* ventanaMenu_ = nullptr;
  QMdiSubWindow* ventanaBarrido_ = nullptr;
  bool cerrarAlTerminar_ = false;
  int codigoSalida_ = 0;  // 128 + the stop signal that is ending the program
};

}  // namespace Sorvane
