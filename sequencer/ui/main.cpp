// Sorvane: parametric sweeps of span length and deck depth over the engine kavor2, run
// in a working folder (which holds the template KAVOR.DAT and receives Secuencia/): the
// current folder when it holds a template, else the last one used, else one the engineer
// opens or makes from a bundled template.
// --help and --version print before any window exists, so they need no display.
#include <QApplication>
#include <QDir>
#include <QScreen>

#include <cstdio>
#include <cstring>

#include "sequencer/sweep/senales_de_parada.h"
#include "sequencer/sweep/traduccion_qt.h"
#include "sequencer/ui/avisos.h"
#include "sequencer/ui/estilo.h"
#include "sequencer/ui/frm_principal.h"

namespace {

constexpr const char* kUso = "Uso: Sorvane [--help | --version]\n";

constexpr const char* kAyuda =
    "\n"
    "Programa Secuenciador de archivos KAVOR: barridos paramétricos de luz y canto de\n"
    "tableros de losa sobre el programa de cálculo kavor2, en ventanas. Trabaja en la\n"
    "carpeta actual, que guarda la plantilla KAVOR.DAT y recibe la carpeta Secuencia.\n"
    "El mismo barrido se ejecuta desde la consola con sorvane-batch.\n"
    "\n"
    "Opciones:\n"
    "  --help     muestra esta ayuda y termina\n"
    "  --version  muestra la versión y termina\n";

}  // namespace

int main(int argc, char* argv[]) {
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--version") == 0) {
      std::printf("Sorvane %s\n", KAVOR_VERSION);
      return 0;
    }
    if (std::strcmp(argv[k], "--help") == 0) {
      std::printf("%s%s", kUso, kAyuda);
      return 0;
    }
  }
  // The program takes no other argument: one given is a mistake, told and refused before
  // any window opens.
  if (argc > 1) {
    std::fprintf(stderr, "Sorvane: argumento no válido: %s\n%s", argv[1], kUso);
    return 2;
  }
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(Sorvane::tituloPrograma());
  QApplication::setApplicationVersion(QStringLiteral(KAVOR_VERSION));
  Secuenciador::InstalarTraduccionQt(aplicacion);
  Sorvane::aplicarEstilo(aplicacion);
  Sorvane::AvisadorModal avisador;
  Sorvane::FrmPrincipal principal(avisador);
  principal.iniciar(QDir::currentPath());
  // Ctrl-C, SIGTERM and SIGHUP stop a sweep as closing the window does, then end the
  // program with 128 + the signal's number (every loop ends, an open box too).
  Secuenciador::SenalesDeParada senales;
  QObject::connect(&senales, &Secuenciador::SenalesDeParada::senal, &principal,
                   &Sorvane::FrmPrincipal::detenerPorSenal);
  QObject::connect(&principal, &Sorvane::FrmPrincipal::salir, &aplicacion, &QCoreApplication::exit,
                   Qt::QueuedConnection);
  // The whole screen also where no window manager maximises it.
  principal.setGeometry(QApplication::primaryScreen()->availableGeometry());
  principal.showMaximized();
  return QApplication::exec();
}
