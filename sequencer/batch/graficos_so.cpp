// The charts module of sorvane-batch (see modulo_graficos.h): the GUI application object
// and the export of a sweep's charts, from the chart library that the Sorvane window
// uses too.
#include <QApplication>

#include <cstdlib>

#include "sequencer/ui/graficos_barrido.h"
#include "sequencer/batch/modulo_graficos.h"

extern "C" {

[[gnu::visibility("default")]] QCoreApplication* sorvaneGraficosAplicacion(int& argc, char** argv) {
  const bool sinPantalla = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
  if (sinPantalla && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return new QApplication(argc, argv);
}

[[gnu::visibility("default")]] bool sorvaneGraficosExportar(const Secuenciador::TablaResultados& tabla,
                                                            const QString& carpeta, QStringList* escritos,
                                                            QString* error) {
  return graficos::exportarBarrido(tabla, carpeta, escritos, error);
}

}  // extern "C"
