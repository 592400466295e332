// sorvane-batch: the sweep of the sequencer from the console. Exit status 0 when the
// sweep completes (or the section is printed), 1 when it stops on an error, 2 on a
// usage error, a field that does not allow a sweep or a folder where another sweep is
// running (nothing deleted or written), and 128 + the signal's number when a stop
// signal ended it: 130 for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP.
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "sequencer/batch/command_line.h"
#include "sequencer/batch/console_window.h"
#include "sequencer/batch/modulo_graficos.h"
#include "sequencer/sections/section.h"
#include "sequencer/sweep/campos.h"
#include "sequencer/sweep/resumen.h"
#include "sequencer/sweep/rutas_barrido.h"
#include "sequencer/sweep/senales_de_parada.h"
#include "sequencer/sweep/traduccion_qt.h"
#include "sequencer/util/folder.h"
#include "sequencer/util/leer_numero.h"

namespace {

constexpr int kCompletado = 0, kError = 1, kUso = 2;

int uso(const std::string& porque) {
  std::fprintf(stderr, "sorvane-batch: %s\n(sorvane-batch --help muestra las opciones)\n", porque.c_str());
  return kUso;
}

// The five result fields of "Comprobar sección", one a line as the window shows them.
int comprobarSeccion(const Batch::Orden& orden, Batch::VentanaConsola& ventana) {
  const std::optional<float> H = Util::LeerNumero(*orden.comprobarH);
  if (!H) return uso("--comprobar: \"" + *orden.comprobarH + "\" no es un número");
  std::optional<Secuenciador::CampoErroneo> error;
  const auto d = Secuenciador::LeerDimensiones(ventana, &error);
  if (!d) return uso(error->texto);  // names the option
  // The checks of "Comprobar sección" on its fields, the depth's among them.
  const Secuenciador::ValoresSeccion valores{d->B, d->Bcort, d->Bv, *H, d->hh};
  const std::pair<const char*, std::string> campos[] = {
      {"TxtB", Batch::OpcionDeCampo(Secuenciador::Campo::TxtB)},
      {"TxtBcort", Batch::OpcionDeCampo(Secuenciador::Campo::TxtBcort)},
      {"TxtBv", Batch::OpcionDeCampo(Secuenciador::Campo::TxtBv)},
      {"TxtH", "--comprobar"},
      {"Txthh", "--comprobar"}};
  for (const auto& [campo, opcion] : campos)
    if (const auto fallo = Secuenciador::FalloCampoSeccionConLimites(campo, valores)) return uso(opcion + ": " + *fallo);
  const Secciones::SectionResult s = Secciones::CalcularSeccion(*d, *H);
  if (!s.ok) {
    std::fprintf(stderr, "sorvane-batch: la sección no existe: %s\n", s.error.c_str());
    return kError;
  }
  std::printf("b %s\nA %s\nvsup %s\nvinf %s\nI %s\n", s.texts.bb.c_str(), s.texts.A.c_str(),
              s.texts.vsup.c_str(), s.texts.vinf.c_str(), s.texts.I.c_str());
  return kCompletado;
}

// The charts of a result table, each as .png and .svg in `carpeta`.
int escribirGraficos(const Secuenciador::TablaResultados& tabla, const std::filesystem::path& carpeta) {
  Batch::ModuloGraficos modulo;
  std::string porque;
  if (!Batch::CargarModuloGraficos(modulo, porque)) {
    std::fprintf(stderr, "sorvane-batch: %s\n", porque.c_str());
    return kError;
  }
  QStringList escritos;
  QString error;
  const QString destino = QString::fromStdString(carpeta.string());
  if (!modulo.exportar(tabla, destino, &escritos, &error)) {
    std::fprintf(stderr, "sorvane-batch: gráficos: %s\n", error.toStdString().c_str());
    return kError;
  }
  std::printf("Gráficos en %s: %s\n", destino.toStdString().c_str(),
              escritos.join(QStringLiteral(", ")).toStdString().c_str());
  return kCompletado;
}

// The application object: a GUI one, from the charts module, only when charts are
// drawn, so that a plain sweep runs where no GUI platform exists at all and never loads
// the window libraries. Without the module the charts fail later, saying why.
std::unique_ptr<QCoreApplication> aplicacion(int& argc, char** argv) {
  Batch::ModuloGraficos modulo;
  std::string porque;
  if (Batch::PideGraficos(argc, argv) && Batch::CargarModuloGraficos(modulo, porque))
    return std::unique_ptr<QCoreApplication>(modulo.aplicacion(argc, argv));
  return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  const std::unique_ptr<QCoreApplication> programa = aplicacion(argc, argv);
  QCoreApplication& app = *programa;
  Secuenciador::InstalarTraduccionQt(app);
  const Batch::Lectura lectura = Batch::LeerOrden(QCoreApplication::arguments());
  if (!lectura.ok) return uso(lectura.texto);
  if (lectura.ayuda) {
    std::printf("%s", lectura.texto.c_str());
    return kCompletado;
  }
  const Batch::Orden& orden = lectura.orden;
  Batch::VentanaConsola ventana(orden.textos);
  ventana.responderSi(orden.si);
  if (orden.comprobarH) return comprobarSeccion(orden, ventana);
  if (orden.soloGraficos) {
    std::error_code ec;
    const std::filesystem::path carpeta =
        std::filesystem::absolute(orden.carpeta.empty() ? std::filesystem::current_path(ec) : orden.carpeta, ec);
    const Secuenciador::LecturaTabla tabla = Secuenciador::LeerTablaDeCarpeta(Util::findFile(carpeta, "Secuencia"));
    if (!tabla.ok) {
      std::fprintf(stderr, "sorvane-batch: %s\n", tabla.error.c_str());
      return kError;
    }
    return escribirGraficos(tabla.tabla, *orden.graficos);
  }

  // A folder or an engine named on the command line that cannot serve is a usage error.
  if (!orden.carpeta.empty())
    if (const auto problema = Secuenciador::ProblemaCarpetaDeTrabajo(orden.carpeta)) return uso("--dir: " + *problema);
  if (!orden.motor.empty())
    if (const auto problema = Secuenciador::ProblemaMotor(orden.motor)) return uso("--engine: " + *problema);

  Secuenciador::Opciones opciones;
  opciones.NumVanos = orden.NumVanos;
  opciones.ModoLambda = orden.ModoLambda;
  opciones.carpeta = orden.carpeta;
  opciones.motor = orden.motor;
  opciones.trabajos = orden.trabajos;
  // For the tests: a sweep stopped after row k, as if the engineer had asked for it.
  if (const char* k = std::getenv("SORVANE_DETENER_TRAS_FILA")) opciones.detenerTrasFila = std::atoi(k);
  Secuenciador::SenalesDeParada senales;
  ventana.atenderSenales(senales);
  const Secuenciador::Resultado r = Secuenciador::Secuenciar(ventana, opciones);
  if (!r.carpetaResultados.empty())
    std::printf("%s", Secuenciador::TextoResumen(r.tabla, r.carpetaResultados, r.pasosTotal).c_str());
  // The charts of the rows written, also of a sweep that stopped early; a failure to
  // write them is an error of the run.
  if (orden.graficos && !r.tabla.filas.empty() && escribirGraficos(r.tabla, *orden.graficos) != kCompletado &&
      r.estado == Secuenciador::Estado::Completado)
    return kError;
  switch (r.estado) {
    case Secuenciador::Estado::Completado:
      std::fprintf(stderr, "barrido completo: %d pasos\n", r.pasosHechos);
      return kCompletado;
    case Secuenciador::Estado::CampoNoValido:
      return kUso;  // avisar() has shown the message, which names the option
    case Secuenciador::Estado::Rechazado:
      return kUso;  // avisar() or confirmar() has said why
    case Secuenciador::Estado::DetenidoPorUsuario: {
      std::fprintf(stderr, "%s\n", r.aviso.texto.c_str());
      const int senal = senales.recibida();
      return Secuenciador::SenalesDeParada::estadoDeSalida(senal != 0 ? senal : SIGINT);
    }
    case Secuenciador::Estado::DetenidoPorError:
      return kError;
  }
  return kError;
}
