// sorvane-batch: the sweep of the sequencer from the console. Exit status 0 when the
// sweep completes (or the section is printed), 1 when it stops on an error, 2 on a
// usage error or a field that does not allow a sweep (nothing deleted or written), 130
// when stopped by Ctrl-C after the engine run in progress.
#include <QCoreApplication>

#include <cstdio>

#include "sequencer/batch/command_line.h"
#include "sequencer/batch/console_window.h"
#include "sequencer/sections/section.h"
#include "sequencer/sweep/campos.h"
#include "sequencer/sweep/resumen.h"
#include "sequencer/sweep/traduccion_qt.h"
#include "sequencer/util/leer_numero.h"

namespace {

constexpr int kCompletado = 0, kError = 1, kUso = 2, kInterrumpido = 130;

int uso(const std::string& porque) {
  std::fprintf(stderr, "sorvane-batch: %s\n(sorvane-batch --help muestra las opciones)\n", porque.c_str());
  return kUso;
}

// The five result fields of "Comprobar sección", one a line as the window shows them.
int comprobarSeccion(const Batch::Orden& orden, Batch::VentanaConsola& ventana) {
  const std::optional<float> H = Util::LeerNumero(*orden.comprobarH);
  if (!H) return uso("--comprobar (TxtH): \"" + *orden.comprobarH + "\" no es un número");
  std::optional<Secuenciador::CampoErroneo> error;
  const auto d = Secuenciador::LeerDimensiones(ventana, &error);
  if (!d) return uso(Batch::OpcionDeCampo(error->campo) + " (" + error->texto + ")");
  const Secciones::SectionResult s = Secciones::CalcularSeccion(*d, *H);
  if (!s.ok) {
    std::fprintf(stderr, "sorvane-batch: la sección no existe: %s\n", s.error.c_str());
    return kError;
  }
  std::printf("b %s\nA %s\nvsup %s\nvinf %s\nI %s\n", s.texts.bb.c_str(), s.texts.A.c_str(),
              s.texts.vsup.c_str(), s.texts.vinf.c_str(), s.texts.I.c_str());
  return kCompletado;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Secuenciador::InstalarTraduccionQt(app);
  const Batch::Lectura lectura = Batch::LeerOrden(QCoreApplication::arguments());
  if (!lectura.ok) return uso(lectura.texto);
  if (lectura.ayuda) {
    std::printf("%s", lectura.texto.c_str());
    return kCompletado;
  }
  const Batch::Orden& orden = lectura.orden;
  Batch::VentanaConsola ventana(orden.textos);
  if (orden.comprobarH) return comprobarSeccion(orden, ventana);

  Secuenciador::Opciones opciones;
  opciones.NumVanos = orden.NumVanos;
  opciones.ModoLambda = orden.ModoLambda;
  opciones.carpeta = orden.carpeta;
  opciones.motor = orden.motor;
  Batch::VentanaConsola::atenderInterrupcion();
  const Secuenciador::Resultado r = Secuenciador::Secuenciar(ventana, opciones);
  if (!r.carpetaResultados.empty())
    std::printf("%s", Secuenciador::TextoResumen(r.tabla, r.carpetaResultados, r.pasosTotal).c_str());
  switch (r.estado) {
    case Secuenciador::Estado::Completado:
      std::fprintf(stderr, "barrido completo: %d pasos\n", r.pasosHechos);
      return kCompletado;
    case Secuenciador::Estado::CampoNoValido:
      // avisar() has shown the field's message; name the option that sets it.
      for (int c = 0; c <= static_cast<int>(Secuenciador::Campo::Txthh); ++c) {
        const auto campo = static_cast<Secuenciador::Campo>(c);
        if (r.campo == Secuenciador::NombreCampo(campo))
          std::fprintf(stderr, "(opción %s)\n", Batch::OpcionDeCampo(campo).c_str());
      }
      return kUso;
    case Secuenciador::Estado::DetenidoPorUsuario:
      std::fprintf(stderr, "%s\n", r.aviso.texto.c_str());
      return kInterrumpido;
    case Secuenciador::Estado::DetenidoPorError:
      return kError;
  }
  return kError;
}
