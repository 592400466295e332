// kavor-visor: the results of a kavor2 run folder in a window, or as a PDF report or
// JSON from the console. The console modes need no display: they choose Qt's offscreen
// platform themselves unless the user has set one.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include "visor/calculo_propio.h"
#include "visor/diagramas.h"
#include "visor/informe_pdf.h"
#include "visor/linea_comandos.h"
#include "visor/modelo/json.h"
#include "visor/modelo/reader.h"
#include "visor/modelo/standard_output.h"
#include "engine/format/whole_file.h"
#include "visor/ventana.h"
#include "sequencer/sweep/traduccion_qt.h"

namespace {

// In the console modes Qt's own notes about the session (no runtime folder, a platform
// without windows) are no warnings of the run: they are dropped; the rest goes on.
QtMessageHandler manejadorQt = nullptr;
// Drops only warnings that match one of the two texts; other messages go to the handler that was
// active before, which main() keeps in manejadorQt when it installs this one.
void filtrarMensajesQt(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  if (tipo == QtWarningMsg && (texto.startsWith(QLatin1String("QStandardPaths:")) ||
                               texto.contains(QLatin1String("propagateSizeHints"))))
    return;
  manejadorQt(tipo, contexto, texto);
}

void avisar(const QStringList& avisos) {
  // The temporary byte array lives until the end of the full expression, so its pointer is valid
  // during the call.
  for (const QString& a : avisos) std::fprintf(stderr, "kavor-visor: aviso: %s\n", a.toLocal8Bit().constData());
}

// An output that is one of the files read (whatever the name that reaches it: another
// path, a link, "..", a hard link; or standard output opened on it) would overwrite
// the run it comes from: refused, and said so, before anything is written.
bool salidaEsEntrada(const kavor::modelo::Model& modelo, const std::string& archivo) {
  if (archivo == "-") {
    if (const kavor::modelo::InputFile* f = kavor::modelo::inputOpenOn(modelo, STDOUT_FILENO)) {
      std::fprintf(stderr, "kavor-visor: la salida estándar va a %s, uno de los archivos que se leen: no se escribe en él\n",
                   f->path.c_str());
      return true;
    }
    return false;
  }
  if (const kavor::modelo::InputFile* f = kavor::modelo::inputNamed(modelo, archivo)) {
    std::fprintf(stderr, "kavor-visor: %s es %s, uno de los archivos que se leen: no se escribe encima\n",
                 archivo.c_str(), f->path.c_str());
    return true;
  }
  return false;
}

int escribirJson(const visor::Orden& orden) {
  kavor::modelo::Model modelo = kavor::modelo::readRunFolder(orden.carpeta);
  {
    // The values of every section, from the folder or from a private run of the engine
    // (a process of Qt's, which wants an application object).
    int argc = 1;
    char nombre[] = "kavor-visor";
    char* argv[] = {nombre, nullptr};
    QCoreApplication aplicacion(argc, argv);
    visor::completarSecciones(modelo);
  }
  QStringList avisos;
  for (const auto& m : modelo.messages) avisos << visor::textoAviso(m);
  avisar(avisos);
  if (!modelo.reportRead) {
    std::fprintf(stderr, "kavor-visor: %s: no hay un informe kavor.res legible\n", orden.carpeta.c_str());
    return 1;
  }
  if (salidaEsEntrada(modelo, orden.archivo)) return 2;
  std::ostringstream texto;
  kavor::modelo::writeJson(modelo, texto);
  std::string motivo;
  if (orden.archivo == "-") {
    if (kavor::modelo::writeStandardOutput(texto.str(), motivo)) return 0;
    std::fprintf(stderr, "kavor-visor: no se puede escribir la salida estándar: %s\n", motivo.c_str());
    return 1;
  }
  if (kavor::writeWholeFile(orden.archivo, texto.str(), motivo)) return 0;
  std::fprintf(stderr, "kavor-visor: %s\n", motivo.c_str());
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const visor::Orden orden = visor::leerOrden(std::vector<std::string>(argv + 1, argv + argc));
  switch (orden.modo) {
    case visor::Orden::Modo::Ayuda:
      std::printf("%s", visor::kAyuda);
      return 0;
    case visor::Orden::Modo::Version:
      std::printf("kavor-visor %s\n", KAVOR_VERSION);
      return 0;
    case visor::Orden::Modo::Error:
      std::fprintf(stderr, "kavor-visor: %s\n(kavor-visor --help muestra el uso)\n", orden.error.c_str());
      return 2;
    case visor::Orden::Modo::Json:
      return escribirJson(orden);
    case visor::Orden::Modo::Pdf:
    case visor::Orden::Modo::Ventana:
      break;
  }

  const bool consola = orden.modo == visor::Orden::Modo::Pdf;
  if (consola) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    manejadorQt = qInstallMessageHandler(filtrarMensajesQt);
  }
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kavor-visor"));
  QApplication::setApplicationVersion(QStringLiteral(KAVOR_VERSION));
  Secuenciador::InstalarTraduccionQt(aplicacion);

  if (consola) {
    const visor::Resultados r = visor::leerResultados(QString::fromStdString(orden.carpeta));
    avisar(r.avisos);
    if (!r.legible) {
      std::fprintf(stderr, "kavor-visor: %s: no hay un informe kavor.res legible\n", orden.carpeta.c_str());
      return 1;
    }
    if (salidaEsEntrada(*r.modelo, orden.archivo)) return 2;
    QString error;
    visor::Convenciones convenciones;
    if (orden.unidadesSi) convenciones.unidades = Util::SistemaUnidades::Internacional;
    if (!visor::escribirInforme(r, QString::fromStdString(orden.archivo), &error, convenciones)) {
      std::fprintf(stderr, "kavor-visor: %s\n", error.toLocal8Bit().constData());
      return 1;
    }
    return 0;
  }

  visor::Ventana ventana;
  ventana.show();
  if (!orden.carpeta.empty()) {
    QString error;
    if (!ventana.abrir(QString::fromStdString(orden.carpeta), &error))
      std::fprintf(stderr, "kavor-visor: %s\n", error.toLocal8Bit().constData());
  } else {
    QTimer::singleShot(0, &ventana, [&ventana] { ventana.pedirCarpetaInicial(); });
  }
  return QApplication::exec();
}
