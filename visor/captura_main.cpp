// kavor-visor-captura: renders kavor-visor's window over a run folder into a PNG without
// a display (for the README and the guide).
//
//   kavor-visor-captura SALIDA.png CARPETA [ETAPA [DIAGRAMA]]
//
// ETAPA and DIAGRAMA are positions from 1 in the stage selector and the diagram list.
#include <cstdio>
#include <string_view>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>

#include "graficos/vistas.h"
#include "visor/archivo_salida.h"
#include "visor/ventana.h"

namespace {

constexpr const char* kUso = "Uso: kavor-visor-captura SALIDA.png CARPETA [ETAPA [DIAGRAMA]]\n";

}  // namespace

int main(int argc, char* argv[]) {
  // Options first, before any window: --help and --version print, and any other
  // argument that starts with a dash is refused, so that none is taken for a file name.
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--help") {
      std::printf("%s\nPinta en un PNG la ventana de kavor-visor sobre la carpeta de un cálculo, sin\n"
                  "pantalla. ETAPA y DIAGRAMA son posiciones desde 1 en la lista de etapas y en la\n"
                  "de diagramas.\n",
                  kUso);
      return 0;
    }
    if (arg == "--version") {
      std::printf("kavor-visor-captura %s\n", KAVOR_VERSION);
      return 0;
    }
    if (arg.starts_with('-')) {
      std::fprintf(stderr, "kavor-visor-captura: opción desconocida: %s\n%s", argv[k], kUso);
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacion(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 3 || args.size() > 5) {
    std::fprintf(stderr, "%s", kUso);
    return 2;
  }
  visor::Ventana ventana;
  ventana.resize(1280, 760);
  QString error;
  if (!ventana.abrir(args[2], &error)) {
    std::fprintf(stderr, "kavor-visor-captura: %s\n", qPrintable(error));
    return 1;
  }
  ventana.show();
  if (args.size() >= 4) ventana.mostrarEtapa(args[3].toInt() - 1);
  if (args.size() >= 5) ventana.lista()->setCurrentRow(args[4].toInt() - 1);
  QApplication::processEvents();
  // The pointer over the middle of the first series, so that the picture shows the value
  // under it.
  graficos::VistaGrafico* vista = ventana.vista();
  if (!vista->grafico().series.empty()) {
    const auto& puntos = vista->grafico().series.front().puntos;
    if (!puntos.empty()) {
      const QPointF p = puntos[puntos.size() / 2];
      const QPoint enVista = vista->mapFromScene(vista->chart()->mapToScene(vista->chart()->mapToPosition(p)));
      QMouseEvent mover(QEvent::MouseMove, QPointF(enVista), vista->viewport()->mapToGlobal(QPointF(enVista)),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(vista->viewport(), &mover);
    }
  }
  QApplication::processEvents();
  QByteArray datos;
  QBuffer buffer(&datos);
  buffer.open(QIODevice::WriteOnly);
  error.clear();
  if (!ventana.grab().save(&buffer, "PNG")) error = QStringLiteral("no se puede formar la imagen PNG %1").arg(args[1]);
  if (!error.isEmpty() || !visor::escribirEntero(args[1], datos, error)) {
    std::fprintf(stderr, "kavor-visor-captura: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
