// sorvane-screenshot: renders Sorvane's sweep window into a PNG without a display (run
// it with QT_QPA_PLATFORM=offscreen).
//
//   sorvane-screenshot --menu OUT.png               the menu, as the program opens
//   sorvane-screenshot OUT.png                      the window after "Comprobar sección"
//   sorvane-screenshot OUT.png ENGINE TEMPLATE      a design sweep running on a copy of the
//                                                   template, caught at its fourth step,
//                                                   then stopped
//   sorvane-screenshot --graficos OUT.png SECUENCIA  the charts window of the table in the
//                                                   folder SECUENCIA, on its map
#include <cstdio>
#include <string_view>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "sequencer/ui/avisos.h"
#include "sequencer/ui/estilo.h"
#include "sequencer/ui/frm_1_vano.h"
#include "sequencer/ui/frm_graficos.h"
#include "sequencer/ui/frm_menu.h"
#include "sequencer/ui/frm_principal.h"

namespace {

// Boxes go to the console: nothing may wait for a click here.
class AvisadorConsola : public Sorvane::Avisador {
 public:
  void avisar(QWidget*, const QString& titulo, const QString& texto) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
  }
  bool preguntar(QWidget* padre, const QString& titulo, const QString& texto) override {
    avisar(padre, titulo, texto);
    return false;
  }
};

bool guardar(QWidget& ventana, const QString& archivo) {
  if (!ventana.grab().save(archivo, "PNG")) {
    std::fprintf(stderr, "sorvane-screenshot: no se puede escribir %s\n", qPrintable(archivo));
    return false;
  }
  return true;
}

constexpr const char* kUso =
    "Uso: sorvane-screenshot [--menu] SALIDA.png [MOTOR PLANTILLA]\n"
    "     sorvane-screenshot --graficos SALIDA.png SECUENCIA\n";

}  // namespace

int main(int argc, char* argv[]) {
  // Options first, before any window: --help and --version print, and any other
  // argument that starts with a dash is refused, so that none is taken for a file name.
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--help") {
      std::printf("%s\nPinta en un PNG la ventana de barrido de Sorvane, sin pantalla.\n", kUso);
      return 0;
    }
    if (arg == "--version") {
      std::printf("sorvane-screenshot %s\n", KAVOR_VERSION);
      return 0;
    }
    if (arg.starts_with('-') && arg != "--menu" && arg != "--graficos") {
      std::fprintf(stderr, "sorvane-screenshot: opción desconocida: %s\n%s", argv[k], kUso);
      return 2;
    }
  }
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(Sorvane::tituloPrograma());
  Sorvane::aplicarEstilo(aplicacion);
  QStringList args = QApplication::arguments();
  if (args.size() == 4 && args[1] == QLatin1String("--graficos")) {
    AvisadorConsola avisador;
    const Secuenciador::LecturaTabla leida = Secuenciador::LeerTablaDeCarpeta(args[3].toStdString());
    if (!leida.ok) {
      std::fprintf(stderr, "sorvane-screenshot: %s\n", leida.error.c_str());
      return 1;
    }
    Sorvane::FrmGraficos graficos(avisador);
    graficos.resize(1300, 720);
    graficos.mostrarTabla(leida.tabla, args[3]);
    graficos.findChild<QTabWidget*>("TabGraficos")->setCurrentIndex(leida.tabla.lambda ? 0 : 2);
    graficos.show();
    QApplication::processEvents();
    return guardar(graficos, args[2]) ? 0 : 1;
  }
  const bool soloMenu = args.size() == 3 && args[1] == QLatin1String("--menu");
  if (soloMenu) args.removeAt(1);
  if (args.size() != 2 && (args.size() != 4 || soloMenu)) {
    std::fprintf(stderr, "%s", kUso);
    return 2;
  }
  const QString salida = args[1];

  AvisadorConsola avisador;
  Sorvane::FrmPrincipal principal(avisador);
  principal.resize(700, 470);
  principal.show();
  if (soloMenu) {
    QApplication::processEvents();
    return guardar(principal, salida) ? 0 : 1;
  }
  principal.menu()->findChild<QPushButton*>("Cmd_1_Vano")->click();
  Sorvane::Frm_1_Vano* ventana = principal.barrido();
  ventana->findChild<QPushButton*>("CmdCalcSec")->click();

  if (args.size() == 2) {
    QApplication::processEvents();
    return guardar(principal, salida) ? 0 : 1;
  }

  QTemporaryDir trabajo;
  if (!trabajo.isValid() || !QFile::copy(args[3], trabajo.filePath("KAVOR.DAT"))) {
    std::fprintf(stderr, "sorvane-screenshot: no se puede copiar %s\n", qPrintable(args[3]));
    return 1;
  }
  ventana->fijarCarpeta(trabajo.path().toStdString());
  ventana->fijarMotor(args[2].toStdString());

  // Caught while the fourth step runs, as the engineer sees it.
  bool guardada = false;
  auto* progreso = ventana->findChild<QProgressBar*>("PrgSecuencia");
  QTimer reloj;
  QObject::connect(&reloj, &QTimer::timeout, [&] {
    if (guardada || !ventana->enSecuencia() || progreso->value() < 3) return;
    guardada = guardar(principal, salida);
    ventana->pedirDetencion();
  });
  reloj.start(5);
  ventana->findChild<QPushButton*>("CmdSecuenciar")->click();
  return guardada ? 0 : 1;
}
