/*
 * Runs the main window: a menu bar over a workspace whose three child windows (folder choice, menu
 * and sweep) take turns on view. Folders from the start-up, the dialogs and the recent lists all
 * end in abrirCarpeta, which checks for the template before handing the folder to the sweep
 * window. A menu command writes the span count and the mode into estado_, the state given to the
 * sweep window, and brings that window up. Closing and stop signals never cut a running sweep
 * short by themselves: they ask it to stop, and the handler of secuenciaTerminada ends the
 * program.
 */
#include "sequencer/ui/frm_principal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "sequencer/sweep/senales_de_parada.h"
#include "sequencer/ui/avisos.h"
#include "sequencer/ui/carpeta_trabajo.h"
#include "sequencer/ui/dialogos_carpeta.h"
#include "sequencer/ui/frm_1_vano.h"
#include "sequencer/ui/frm_eleccion_carpeta.h"
#include "sequencer/ui/frm_menu.h"

namespace Sorvane {

namespace {

// Wraps contenido in a child window that takes its name and title and starts hidden; the mostrar
// methods and comandoMenu bring it up maximised.
QMdiSubWindow* hija(QMdiArea* area, QWidget* contenido) {
  // A title and no buttons: the child windows are left only through their commands, so
  // none is ever closed and made again.
  QMdiSubWindow* ventana =
      area->addSubWindow(contenido, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // addSubWindow turns this attribute on for the windows it makes. Left on, a close would destroy
  // a window whose pointer the main window still keeps.
  ventana->setAttribute(Qt::WA_DeleteOnClose, false);
  ventana->setObjectName(contenido->objectName() + QStringLiteral("_ventana"));
  ventana->setWindowTitle(contenido->windowTitle());
  ventana->hide();
  return ventana;
}

}  // namespace

FrmPrincipal::FrmPrincipal(Avisador& avisador, SelectorCarpetas* selector, QWidget* padre)
    : QMainWindow(padre), avisador_(avisador) {
  // Without a selector from the caller, selectorPropio_ owns the real dialogs. A selector that is
  // passed in is only pointed to, so it must outlive this window.
  if (selector == nullptr) {
    selectorPropio_ = std::make_unique<SelectorDialogos>();
    selector = selectorPropio_.get();
  }
  selector_ = selector;
  ajustes_ = AbrirAjustes(this);
  setObjectName(QStringLiteral("FrmPrincipal"));
  setWindowTitle(QStringLiteral("Programa Secuenciador de archivos KAVOR"));

  area_ = new QMdiArea(this);
  area_->setObjectName(QStringLiteral("AreaTrabajo"));
  // The toolkit's dark shade is its application-workspace colour.
  area_->setBackground(palette().brush(QPalette::Dark));
  // The menu bar stands above the workspace rather than as the frame's own menu bar: on
  // the frame, the toolkit would fold the maximised child window's title bar into it.
  barraMenus_ = new QMenuBar;
  barraMenus_->setObjectName(QStringLiteral("BarraMenus"));
  auto* centro = new QWidget(this);
  auto* columna = new QVBoxLayout(centro);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);
  columna->addWidget(barraMenus_);
  columna->addWidget(area_, 1);
  setCentralWidget(centro);

  // The contents are made without a parent; the child window that hija puts around each one
  // becomes its owner.
  menu_ = new FrmMenu;
  barrido_ = new Frm_1_Vano(estado_, avisador);
  ventanaMenu_ = hija(area_, menu_);
  ventanaBarrido_ = hija(area_, barrido_);
  eleccion_ = new FrmEleccionCarpeta;
  ventanaEleccion_ = hija(area_, eleccion_);
  connect(eleccion_, &FrmEleccionCarpeta::abrir, this, &FrmPrincipal::elegirCarpeta);
  connect(eleccion_, &FrmEleccionCarpeta::nueva, this, &FrmPrincipal::nuevaCarpeta);
  connect(eleccion_, &FrmEleccionCarpeta::reciente, this, &FrmPrincipal::abrirCarpeta);

  lblCarpeta_ = new QLabel(this);
  lblCarpeta_->setObjectName(QStringLiteral("LblCarpeta"));
  statusBar()->addWidget(lblCarpeta_, 1);
  // Has to follow the settings, barrido_ and eleccion_: it connects an action to the sweep window
  // and ends in actualizarRecientes, which reads the settings and fills the choice window.
  crearMenus();

  connect(menu_, &FrmMenu::comando, this, &FrmPrincipal::comandoMenu);
  connect(barrido_, &Frm_1_Vano::volverAlMenu, this, &FrmPrincipal::mostrarMenu);
  // comandoMenu changes the caption of the contents, and this carries it to the frame around them.
  connect(barrido_, &QWidget::windowTitleChanged, ventanaBarrido_, &QWidget::setWindowTitle);
  // After an ordinary sweep the flag is false and the window stays. Otherwise close() passes
  // through closeEvent again, which accepts only if enSecuencia() is already false when this
  // signal arrives. salir goes out only with a nonzero code, the one detenerPorSenal stored.
  connect(barrido_, &Frm_1_Vano::secuenciaTerminada, this, [this] {
    if (!cerrarAlTerminar_) return;
    close();
    if (codigoSalida_ != 0) emit salir(codigoSalida_);
  });

  mostrarMenu();
}

// Defined here, where the type held by selectorPropio_ is complete, as unique_ptr needs in order
// to delete it.
FrmPrincipal::~FrmPrincipal() = default;

void FrmPrincipal::crearMenus() {
  QMenu* archivo = barraMenus_->addMenu(QStringLiteral("&Archivo"));
  archivo->setObjectName(QStringLiteral("MnuArchivo"));
  QAction* abrir = archivo->addAction(QStringLiteral("&Abrir carpeta de trabajo…"), this,
                                      &FrmPrincipal::elegirCarpeta);
  abrir->setObjectName(QStringLiteral("AccAbrirCarpeta"));
  abrir->setShortcut(QKeySequence::Open);
  QAction* nueva = archivo->addAction(QStringLiteral("&Nueva carpeta de trabajo…"), this,
                                      &FrmPrincipal::nuevaCarpeta);
  nueva->setObjectName(QStringLiteral("AccNuevaCarpeta"));
  nueva->setShortcut(QKeySequence::New);
  menuRecientes_ = archivo->addMenu(QStringLiteral("Carpetas &recientes"));
  menuRecientes_->setObjectName(QStringLiteral("MnuRecientes"));
  archivo->addSeparator();
  QAction* salir = archivo->addAction(QStringLiteral("&Salir"), this, &QWidget::close);
  salir->setObjectName(QStringLiteral("AccSalir"));
  salir->setShortcut(QKeySequence::Quit);
  // The folder stays what it is while a sweep runs in it.
  connect(archivo, &QMenu::aboutToShow, this, [this, abrir, nueva] {
    // This runs only when the menu opens, while a shortcut can arrive without it, so the folder
    // commands also call barridoEnCurso themselves.
    const bool libre = !barrido_->enSecuencia();
    abrir->setEnabled(libre);
    nueva->setEnabled(libre);
    menuRecientes_->setEnabled(libre && !menuRecientes_->isEmpty());
  });

  // The charts of the last sweep (or of the table already in Secuencia), as the sweep
  // window's command "Gráficos".
  QMenu* resultados = barraMenus_->addMenu(QStringLiteral("&Resultados"));
  resultados->setObjectName(QStringLiteral("MnuResultados"));
  QAction* graficos = resultados->addAction(QStringLiteral("&Gráficos del barrido"), barrido_, &Frm_1_Vano::abrirGraficos);
  graficos->setObjectName(QStringLiteral("AccGraficos"));
  graficos->setToolTip(QStringLiteral("Los gráficos, la tabla y la leyenda del último barrido"));
  connect(resultados, &QMenu::aboutToShow, this, [this, graficos] { graficos->setEnabled(!barrido_->enSecuencia()); });

  QMenu* ayuda = barraMenus_->addMenu(QStringLiteral("A&yuda"));
  ayuda->setObjectName(QStringLiteral("MnuAyuda"));
  ayuda->addAction(QStringLiteral("&Guía de Sorvane"), this, &FrmPrincipal::mostrarGuia)
      ->setObjectName(QStringLiteral("AccGuia"));
  ayuda->addAction(QStringLiteral("&Acerca de Sorvane"), this, &FrmPrincipal::acercaDe)
      ->setObjectName(QStringLiteral("AccAcercaDe"));
  actualizarRecientes();
}

// The menu lists every remembered folder, the choice window only those that still hold a template.
// Taking one without a template from the menu ends in the warning of abrirCarpeta.
void FrmPrincipal::actualizarRecientes() {
  menuRecientes_->clear();
  QStringList conPlantilla;
  for (const QString& c : CarpetasRecientes(*ajustes_)) {
    // The action keeps its own copy of the path, since c is gone once the loop moves on.
    menuRecientes_->addAction(c, this, [this, c] { abrirCarpeta(c); });
    if (TienePlantilla(c)) conPlantilla << c;
  }
  menuRecientes_->setEnabled(!menuRecientes_->isEmpty());
  eleccion_->mostrarRecientes(conPlantilla);
}

// Tells the user as well as answering, so a caller that gets true has only to return.
bool FrmPrincipal::barridoEnCurso() {
  if (!barrido_->enSecuencia()) return false;
  avisador_.avisar(this, tituloPrograma(),
                   QStringLiteral("Hay un barrido en curso: la carpeta de trabajo no cambia hasta que termine."));
  return true;
}

// Meant to follow the constructor, which leaves the menu on view: a usable folder keeps it there,
// and an empty answer replaces it with the choice window.
void FrmPrincipal::iniciar(const QString& carpetaActual) {
  const QString inicial = CarpetaInicial(carpetaActual, *ajustes_);
  if (inicial.isEmpty()) {
    mostrarEleccion();
    return;
  }
  abrirCarpeta(inicial);
}

// The one place where the working folder changes. Both checks come before carpeta_ is touched, so
// a refused folder leaves the previous one in force. The sweep is checked here too because the
// recent lists call this method directly.
bool FrmPrincipal::abrirCarpeta(const QString& carpeta) {
  if (barridoEnCurso()) return false;
  if (!TienePlantilla(carpeta)) {
    avisador_.avisar(this, tituloPrograma(),
                     QStringLiteral("La carpeta «%1» no tiene la plantilla KAVOR.DAT.").arg(carpeta));
    return false;
  }
  // Made absolute so that the folder does not depend on the current directory, and cleaned so that
  // one folder has one spelling: from /datos, "a/../b/" becomes /datos/b.
  carpeta_ = QDir::cleanPath(QDir(carpeta).absolutePath());
  barrido_->fijarCarpeta(carpeta_.toStdString());
  // Stored before the lists are rebuilt, so that they can already show this folder. The result is
  // empty on success, otherwise the text for the status bar.
  const QString sinAjustes = RecordarCarpeta(*ajustes_, carpeta_);
  actualizarRecientes();
  lblCarpeta_->setText(QStringLiteral("Carpeta de trabajo: %1").arg(QDir::toNativeSeparators(carpeta_)));
  // Settings that could not be kept cost only the memory of the folder: told in the
  // status bar, and the folder opens all the same.
  if (!sinAjustes.isEmpty()) statusBar()->showMessage(sinAjustes, 60000);
  // Only the choice window gives way to the menu; a folder changed from the sweep window leaves
  // the user there. isHidden tells an explicit hide, so the test also holds before the main window
  // has been shown, when isVisible would be false for every child.
  if (!ventanaEleccion_->isHidden()) mostrarMenu();
  return true;
}

void FrmPrincipal::elegirCarpeta() {
  if (barridoEnCurso()) return;
  // The dialog starts at the folder in use, or at the home folder when there is none. An empty
  // answer changes nothing.
  const QString elegida = selector_->elegirCarpeta(this, carpeta_.isEmpty() ? QDir::homePath() : carpeta_);
  if (!elegida.isEmpty()) abrirCarpeta(elegida);
}

void FrmPrincipal::nuevaCarpeta() {
  if (barridoEnCurso()) return;
  const auto peticion = selector_->pedirNuevaCarpeta(this, QDir::homePath() + QStringLiteral("/barrido"));
  if (!peticion) return;
  // An empty text means the folder was made. It is then opened through abrirCarpeta like any
  // other, which looks for its template and adds it to the recent ones.
  const QString error = CrearCarpetaTrabajo(
      peticion->carpeta, CarpetaPlantillas(QCoreApplication::applicationDirPath()), peticion->plantilla);
  if (!error.isEmpty()) {
    avisador_.avisar(this, tituloPrograma(), error);
    return;
  }
  abrirCarpeta(peticion->carpeta);
}

void FrmPrincipal::mostrarGuia() {
  const QString guia = GuiaSorvane(QCoreApplication::applicationDirPath());
  QFile archivo(guia);
  // A guide that was not found and one that cannot be read give the same message.
  if (guia.isEmpty() || !archivo.open(QIODevice::ReadOnly)) {
    avisador_.avisar(this, tituloPrograma(), QStringLiteral("No se encuentra la guía sorvane.md."));
    return;
  }
  auto* dialogo = new QDialog(this);
  dialogo->setObjectName(QStringLiteral("DlgGuia"));
  dialogo->setWindowTitle(QStringLiteral("Guía de Sorvane"));
  // Each call makes a new dialog that does not block the main window. Without this attribute the
  // closed ones would pile up until the main window is destroyed.
  dialogo->setAttribute(Qt::WA_DeleteOnClose);
  auto* texto = new QTextBrowser(dialogo);
  texto->setObjectName(QStringLiteral("TxtGuia"));
  // The guide's pictures stand beside it.
  texto->setSearchPaths({QFileInfo(guia).absolutePath()});
  texto->setMarkdown(QString::fromUtf8(archivo.readAll()));
  auto* todo = new QVBoxLayout(dialogo);
  todo->addWidget(texto);
  dialogo->resize(900, 700);
  dialogo->show();
}

void FrmPrincipal::acercaDe() {
  // KAVOR_VERSION must be a string literal, because the compiler joins it to the texts on either
  // side.
  avisador_.avisar(this, QStringLiteral("Acerca de Sorvane"),
                   QStringLiteral("Sorvane " KAVOR_VERSION "\n"
                                  "Programa Secuenciador de archivos KAVOR\n\n"
                                  "Barridos paramétricos de luz y canto de tableros de losa "
                                  "pretensada sobre el programa de cálculo kavor2."));
}

void FrmPrincipal::mostrarEleccion() {
  // With a folder already open, the label goes on naming it.
  if (carpeta_.isEmpty()) lblCarpeta_->setText(QStringLiteral("Sin carpeta de trabajo"));
  ventanaMenu_->hide();
  ventanaBarrido_->hide();
  // Looked up afresh, since a template may have come or gone since the lists were last made.
  actualizarRecientes();
  ventanaEleccion_->showMaximized();
  area_->setActiveSubWindow(ventanaEleccion_);
}

// The other two are hidden first, so only the menu is on view. Hiding the sweep window does not
// destroy it, and comandoMenu shows the same one again.
void FrmPrincipal::mostrarMenu() {
  ventanaEleccion_->hide();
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
  // For example, (2, true) gives "Lambda 2 vanos" and (2, false) gives "2 Vanos"; without lambda,
  // a count other than 1 or 2 reads "3 Vanos".
  barrido_->setWindowTitle(QString::fromUtf8(titulo));
  ventanaBarrido_->showMaximized();
  area_->setActiveSubWindow(ventanaBarrido_);
}

void FrmPrincipal::detenerPorSenal(int senal) {
  // Stored before the branch because, with a sweep running, the code is used only later, by the
  // handler of secuenciaTerminada.
  codigoSalida_ = Secuenciador::SenalesDeParada::estadoDeSalida(senal);
  if (barrido_->enSecuencia()) {
    // The program ends once the sweep has stopped and put the template back.
    cerrarAlTerminar_ = true;
    barrido_->pedirDetencion();
    return;
  }
  // With no sweep running closeEvent does not refuse, and the exit code goes out straight away.
  close();
  emit salir(codigoSalida_);
}

void FrmPrincipal::closeEvent(QCloseEvent* evento) {
  // A sweep stops at once (the engine run in progress is ended), the template is put
  // back, and the program ends then.
  if (barrido_->enSecuencia()) {
    cerrarAlTerminar_ = true;
    barrido_->pedirDetencion();
    // Refusing the event keeps the window alive until the sweep reports its end and the handler
    // closes it again. codigoSalida_ is left alone here, so salir follows only if a signal has set
    // a nonzero code.
    evento->ignore();
    return;
  }
  QMainWindow::closeEvent(evento);
}

}  // namespace Sorvane
