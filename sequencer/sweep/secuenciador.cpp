#include "sequencer/sweep/secuenciador.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "sequencer/sweep/barrido.h"
#include "sequencer/sweep/campos.h"
#include "sequencer/sweep/cerrojo_carpeta.h"
#include "sequencer/sweep/servicios_sistema.h"
#include "sequencer/sweep/plantilla.h"
#include "sequencer/sweep/rutas_barrido.h"
#include "sequencer/util/folder.h"
#include "sequencer/util/text_file.h"

namespace Secuenciador {

namespace fs = std::filesystem;

namespace {

// Secuenciar() does not reset it, so a value survives from one sweep to the next unless something
// sets it. Access is not synchronised: use it from one thread at a time.
float gPanc = 0;  // kN, kept while the program runs



}  // namespace

float PancActual() { return gPanc; }
void FijarPancActual(float Panc) { gPanc = Panc; }

Resultado Secuenciar(Ventana& ventana, const Opciones& opciones) {
  Resultado r;
  const auto noValido = [&](const CampoErroneo& e) {
    r.estado = Estado::CampoNoValido;
    r.campo = NombreCampo(e.campo);
    r.aviso = {kTituloPrograma, e.texto, false};
    ventana.avisar(r.aviso);
    return r;
  };
  const auto error = [&](std::string texto) {
    r.estado = Estado::DetenidoPorError;
    r.aviso = {kTituloPrograma, std::move(texto), false};
    ventana.avisar(r.aviso);
    return r;
  };

  // Everything that can be checked is checked before anything is deleted or written.
  const CamposSweep campos = LeerRangos(ventana);
  if (campos.error) return noValido(*campos.error);
  std::optional<CampoErroneo> campo;
  const std::optional<double> dt = LeerEspera(ventana, &campo);
  if (!dt) return noValido(*campo);
  const std::optional<Secciones::Dimensions> dimensiones = LeerDimensiones(ventana, &campo);
  if (!dimensiones) return noValido(*campo);
  if (const auto fallo = ComprobarBarrido(ventana, campos, *dimensiones)) return noValido(*fallo);
  r.pasosTotal = (campos.nL + 1) * (campos.nH + 1);

  int numVanos = opciones.ModoLambda ? 2 : opciones.NumVanos;
  if (numVanos < 0 || numVanos > 3) return error("El número de vanos ha de ser 1, 2 o 3");
  std::string problema;
  const std::optional<fs::path> absoluta = CarpetaAbsoluta(opciones.carpeta, problema);
  if (!absoluta) return error(ConMayuscula(problema));
  const fs::path carpeta = *absoluta;
  if (const auto p = ProblemaCarpetaDeTrabajo(carpeta)) return error(ConMayuscula(*p));

  fs::path motor;
  if (!opciones.motor.empty()) {
    std::error_code ec;
    motor = fs::absolute(opciones.motor, ec);
    if (const auto p = ProblemaMotor(motor)) return error(ConMayuscula(*p));
  } else if (const auto m = BuscarMotor(carpeta)) {
    motor = *m;
  } else {
    return error("No se encuentra el programa de cálculo kavor2 (ni KAVOR2.EXE) en " +
                 carpeta.string() + ", junto a este programa ni en el PATH");
  }

  // A sweep whose copies would fill a disk runs only when the engineer says so.
  if (r.pasosTotal > kPasosSinPreguntar) {
    const Aviso pregunta{kTituloPrograma, PreguntaBarridoGrande(r.pasosTotal), false};
    if (!ventana.confirmar(pregunta)) {
      r.estado = Estado::Rechazado;
      r.aviso = pregunta;
      return r;
    }
  }

  // The folder is this sweep's from now on, before anything in it is looked at: another
  // sweep there is refused with nothing touched.
  CerrojoCarpeta cerrojo;
  switch (cerrojo.tomar(carpeta)) {
    case CerrojoCarpeta::Toma::Tomado:
      break;
    case CerrojoCarpeta::Toma::Ocupado:
    case CerrojoCarpeta::Toma::Enlace:
      r.estado = Estado::Rechazado;
      r.aviso = {kTituloPrograma, cerrojo.mensaje(), false};
      ventana.avisar(r.aviso);
      return r;
    case CerrojoCarpeta::Toma::Error:
      return error(cerrojo.mensaje());
  }

  const fs::path plantilla = Util::findFile(carpeta, "KAVOR.DAT");
  std::error_code medida;
  const std::uintmax_t bytes = fs::file_size(plantilla, medida);
  if (!medida && bytes > Util::kMaxTextBytes) {
    return error("No se lee la plantilla " + plantilla.string() + ": ocupa " + std::to_string(bytes) +
                 " bytes, y un kavor.dat no necesita más de 16 MB");
  }
  const std::optional<Util::TextLines> lineas = Util::readLines(plantilla);
  if (!lineas) return error("No se puede leer la plantilla " + plantilla.string());
  // A template of other spans than the sweep's is refused as a usage error: the lock
  // goes with its file, and the folder is left as it was.
  if (const auto otra = PlantillaNoSirve(lineas->lines, numVanos, opciones.ModoLambda)) {
    r.estado = Estado::Rechazado;
    r.aviso = {kTituloPrograma, *otra, false};
    ventana.avisar(r.aviso);
    return r;
  }
  if (numVanos == 0) numVanos = *VanosDePlantilla(lineas->lines);
  const Util::Status forma = ComprobarPlantilla(lineas->lines, numVanos);
  if (!forma.ok) return error(forma.error);

  Opciones delBarrido = opciones;
  delBarrido.NumVanos = numVanos;
  SweepPreparado preparado{campos, carpeta, motor, numVanos, *lineas, *dt};
  return Barrer(ventana, delBarrido, preparado);
}

}  // namespace Secuenciador
