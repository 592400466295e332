// Sorvane: parametric sweeps of span length and deck depth over the engine kavor2, run
// in the current folder (which holds the template KAVOR.DAT and receives Secuencia/).
#include <QApplication>
#include <QScreen>

#include "sequencer/ui/avisos.h"
#include "sequencer/ui/estilo.h"
#include "sequencer/ui/frm_principal.h"

int main(int argc, char* argv[]) {
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(Sorvane::tituloPrograma());
  Sorvane::aplicarEstilo(aplicacion);
  Sorvane::AvisadorModal avisador;
  Sorvane::FrmPrincipal principal(avisador);
  // The whole screen also where no window manager maximises it.
  principal.setGeometry(QApplication::primaryScreen()->availableGeometry());
  principal.showMaximized();
  return QApplication::exec();
}
