// Sorvane: parametric sweeps of span length and deck depth over the engine kavor2, run
// in the current folder (which holds the template KAVOR.DAT and receives Secuencia/).
#include <QApplication>
#include <QScreen>

#include "sequencer/sweep/stop_signals.h"
#include "sequencer/ui/avisos.h"
#include "sequencer/ui/estilo.h"
#include "sequencer/ui/frm_principal.h"

int main(int argc, char* argv[]) {
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(Sorvane::tituloPrograma());
  Sorvane::aplicarEstilo(aplicacion);
  Sorvane::AvisadorModal avisador;
  Sorvane::FrmPrincipal principal(avisador);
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
