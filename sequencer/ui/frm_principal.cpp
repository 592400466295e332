#include "sequencer/ui/frm_principal.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "sequencer/sweep/stop_signals.h"
#include "sequencer/ui/frm_1_vano.h"
#include "sequencer/ui/frm_menu.h"

namespace Sorvane {

namespace {

QMdiSubWindow* hija(QMdiArea* area, QWidget* contenido) {
  // A title and no buttons: the child windows are left only through their commands, so
  // none is ever closed and made again.
  QMdiSubWindow* ventana =
      area->addSubWindow(contenido, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ventana->setAttribute(Qt::WA_DeleteOnClose, false);
  ventana->setObjectName(contenido->objectName() + QStringLiteral("_ventana"));
  ventana->setWindowTitle(contenido->windowTitle());
  ventana->hide();
  return ventana;
}

}  // namespace

FrmPrincipal::FrmPrincipal(Avisador& avisador, QWidget* padre) : QMainWindow(padre) {
  setObjectName(QStringLiteral("FrmPrincipal"));
  setWindowTitle(QStringLiteral("Programa Secuenciador de archivos KAVOR"));

  area_ = new QMdiArea(this);
  area_->setObjectName(QStringLiteral("AreaTrabajo"));
  // The toolkit's dark shade is its application-workspace colour.
  area_->setBackground(palette().brush(QPalette::Dark));
  setCentralWidget(area_);

  menu_ = new FrmMenu;
  barrido_ = new Frm_1_Vano(estado_, avisador);
  ventanaMenu_ = hija(area_, menu_);
  ventanaBarrido_ = hija(area_, barrido_);

  connect(menu_, &FrmMenu::comando, this, &FrmPrincipal::comandoMenu);
  connect(barrido_, &Frm_1_Vano::volverAlMenu, this, &FrmPrincipal::mostrarMenu);
  connect(barrido_, &QWidget::windowTitleChanged, ventanaBarrido_, &QWidget::setWindowTitle);
  connect(barrido_, &Frm_1_Vano::secuenciaTerminada, this, [this] {
    if (!cerrarAlTerminar_) return;
    close();
    if (codigoSalida_ != 0) emit salir(codigoSalida_);
  });

  mostrarMenu();
}

void FrmPrincipal::mostrarMenu() {
  ventanaBarrido_->hide();
  ventanaMenu_->showMaximized();
  area_->setActiveSubWindow(ventanaMenu_);
}

void FrmPrincipal::comandoMenu(int numVanos, bool lambda) {
  ventanaMenu_->hide();
  estado_.NumVanos = numVanos;
  // Any design command leaves lambda mode, so that it never yields Lambda.txt.
  estado_.ModoLambda = lambda;
  // The sweep window's caption names the mode in force: the caption of the command.
  const char* titulo = lambda ? "Lambda 2 vanos" : numVanos == 1 ? "1 Vano" : numVanos == 2 ? "2 Vanos" : "3 Vanos";
  barrido_->setWindowTitle(QString::fromUtf8(titulo));
  ventanaBarrido_->showMaximized();
  area_->setActiveSubWindow(ventanaBarrido_);
}

void FrmPrincipal::detenerPorSenal(int senal) {
  codigoSalida_ = Secuenciador::SenalesDeParada::estadoDeSalida(senal);
  if (barrido_->enSecuencia()) {
    // The program ends once the sweep has stopped and put the template back.
    cerrarAlTerminar_ = true;
    barrido_->pedirDetencion();
    return;
  }
  close();
  emit salir(codigoSalida_);
}

void FrmPrincipal::closeEvent(QCloseEvent* evento) {
  // A sweep stops at once (the engine run in progress is ended), the template is put
  // back, and the program ends then.
  if (barrido_->enSecuencia()) {
    cerrarAlTerminar_ = true;
    barrido_->pedirDetencion();
    evento->ignore();
    return;
  }
  QMainWindow::closeEvent(evento);
}

}  // namespace Sorvane
