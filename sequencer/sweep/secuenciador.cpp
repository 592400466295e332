#include "sequencer/sweep/secuenciador.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "sequencer/design/envelope.h"
#include "sequencer/design/force.h"
#include "sequencer/sections/ultimate.h"
#include "sequencer/sweep/campos.h"
#include "sequencer/sweep/archivos_secuencia.h"
#include "sequencer/sweep/engine_tables.h"
#include "sequencer/sweep/folder_lock.h"
#include "sequencer/sweep/os_services.h"
#include "sequencer/sweep/plantilla.h"
#include "sequencer/sweep/result_rows.h"
#include "sequencer/sweep/step_files.h"
#include "sequencer/util/folder.h"
#include "sequencer/util/number_text.h"
#include "sequencer/util/text_file.h"

namespace Secuenciador {

namespace fs = std::filesystem;

namespace {

float gPanc = 0;  // kN, kept while the program runs

constexpr const char* kTituloPrograma = "Sorvane";
constexpr const char* kTituloError = "ERROR!!";
constexpr const char* kTituloEspera = "Error, Delta t pequeño!!!";
constexpr const char* kTextoEspera =
    "Debe aumentar el intervalo de tiempo del periodo para dar tiempo a KAVOR a generar el "
    "archivo kavor.res";

// Stands in the working folder while KAVOR.DAT holds a step file instead of the
// template, so that a sweep killed meanwhile is noticed by the next one.
constexpr const char* kMarca = "SORVANE.PASO";

// The engine's tables: an option-3 run writes them all, an option-4 run all but the
// tendon table.
const std::vector<std::string> kTablasOpcion3 = {"GEOM.TXT",   "MOMENTAC.TXT", "TRAZADO.TXT",
                                                 "HIPRET.TXT", "PERDIDAS.TXT", "FALLO.TXT"};
const std::vector<std::string> kTablasOpcion4 = {"GEOM.TXT", "MOMENTAC.TXT", "HIPRET.TXT",
                                                 "PERDIDAS.TXT", "FALLO.TXT"};

// Why a step cannot go on: the detail line under the box's text, and whether it is the
// engine that needed more time than it was given, or a stop that was asked for.
struct FalloPaso {
  std::string detalle;
  bool esperaCorta = false;
  bool detenido = false;
};
using Salida = std::optional<FalloPaso>;  // nothing: the step goes on

FalloPaso fallo(std::string detalle) { return FalloPaso{std::move(detalle), false, false}; }
FalloPaso detencion() { return FalloPaso{{}, false, true}; }

// Every file of the working folder named `nombre` in any case: the engine may write
// kavor.res where an older KAVOR.RES stands, and the stale one must not be taken.
bool borrarVariantes(const fs::path& carpeta, const std::string& nombre, std::string& error) {
  std::error_code ec;
  std::vector<fs::path> encontrados;
  for (const fs::directory_entry& e : fs::directory_iterator(carpeta, ec)) {
    const std::string n = e.path().filename().string();
    if (n.size() != nombre.size()) continue;
    bool igual = true;
    for (std::size_t k = 0; k < n.size() && igual; ++k)
      igual = std::tolower(static_cast<unsigned char>(n[k])) ==
              std::tolower(static_cast<unsigned char>(nombre[k]));
    if (igual) encontrados.push_back(e.path());
  }
  if (ec) {
    error = "no se puede leer la carpeta " + carpeta.string();
    return false;
  }
  for (const fs::path& p : encontrados)
    if (!Borrar(p, error)) return false;
  return true;
}

// The last lines the engine wrote on its console: its own account of a failure.
std::string mensajeMotor(const std::string& salida) {
  std::vector<std::string> lineas;
  std::string actual;
  for (char c : salida) {
    if (c == '\n') {
      if (!actual.empty()) lineas.push_back(actual);
      actual.clear();
    } else if (c != '\r') {
      actual += c;
    }
  }
  if (!actual.empty()) lineas.push_back(actual);
  if (lineas.empty()) return "(el motor no escribió ningún mensaje)";
  std::string texto;
  const std::size_t desde = lineas.size() > 3 ? lineas.size() - 3 : 0;
  for (std::size_t k = desde; k < lineas.size(); ++k) {
    if (!texto.empty()) texto += " / ";
    texto += lineas[k];
  }
  if (texto.size() > 600) texto = texto.substr(0, 600) + "...";
  return texto;
}

class Barrido {
 public:
  Barrido(Ventana& ventana, const Opciones& opciones, fs::path carpeta, fs::path motor, int numVanos,
          Util::TextLines plantilla, double dt)
      : ventana_(ventana), opciones_(opciones), carpeta_(std::move(carpeta)),
        motor_(std::move(motor)), numVanos_(numVanos), plantilla_(std::move(plantilla)), dt_(dt) {}

  Resultado ejecutar(const CamposSweep& campos);

 private:
  Salida paso(int i, int j, int k, int total);
  Salida pasoLambda(const StepFile& paso);
  Salida pasoDiseno(StepFile& paso, const Secciones::Dimensions& d);
  Salida EjecutarKavor(const StepFile& paso, const std::vector<std::string>& tablasQueEscribe,
                       const std::vector<std::string>& tablasQueSeLeen);
  Salida ComprobarPaso(const StepFile& paso, std::array<int, 4>& veredictos);
  Salida EscribirFila(const StepFile& paso, const Dimensionado::ForceResult& fuerza,
                      const std::array<int, 4>& veredictos, const Secciones::UltimateCheck& elu);

  std::string nombrePaso(const StepFile& paso) const {
    return "Secuencia/" + paso.nombreDat + " y Secuencia/" + paso.nombreRes;
  }
  fs::path archivoDat(const StepFile& paso) const { return Util::findFile(secuencia_, paso.nombreDat); }
  fs::path archivoRes(const StepFile& paso) const { return Util::findFile(secuencia_, paso.nombreRes); }
  // The step file as the engine reads it, by way of temp.dat as the commas are replaced.
  bool escribirPaso(const StepFile& paso) const {
    return Util::writeLines(Util::findFile(carpeta_, "temp.dat"), paso.texto) &&
           Util::writeLines(archivoDat(paso), paso.texto);
  }
  std::string nombreDat(const StepFile& paso) const { return "Secuencia/" + paso.nombreDat; }
  std::string nombreRes(const StepFile& paso) const { return "Secuencia/" + paso.nombreRes; }

  Ventana& ventana_;
  const Opciones& opciones_;
  fs::path carpeta_, motor_, secuencia_;
  int numVanos_;
  Util::TextLines plantilla_;
  double dt_;  // the last valid wait typed in TxtDt, s
  SweepParameters parametros_;
  ArchivosResultado resultados_;
  TablaResultados* tabla_ = nullptr;  // the rows written, for the summary and the charts

  Salida escribirFila(const std::vector<float>& fila);
};

Salida Barrido::EjecutarKavor(const StepFile& paso, const std::vector<std::string>& tablasQueEscribe,
                              const std::vector<std::string>& tablasQueSeLeen) {
  std::string error;
  // Nothing left by an earlier run may pass for this run's results.
  if (!borrarVariantes(carpeta_, "KAVOR.RES", error)) return fallo(error);
  for (const std::string& t : tablasQueEscribe)
    if (!borrarVariantes(carpeta_, t, error)) return fallo(error);

  // The wait is read again at every start; while the engineer is typing a new one, a
  // text that is no valid wait keeps the last valid one.
  if (const std::optional<double> dt = LeerEspera(ventana_)) dt_ = *dt;

  const fs::path plantilla = Util::findFile(carpeta_, "KAVOR.DAT");
  const fs::path copia = Util::findFile(carpeta_, "KAVOR.BAK");
  const fs::path marca = Util::findFile(carpeta_, kMarca);
  {
    std::ofstream m(marca, std::ios::trunc);
    m << "KAVOR.DAT contiene un archivo de paso de un barrido; la plantilla está en KAVOR.BAK\n";
    if (!m) return fallo("no se puede escribir " + marca.string());
  }
  const auto reponer = [&]() -> Salida {
    std::string e;
    if (!CopiarSobre(copia, plantilla, e))
      return fallo(e + " (la plantilla sigue en KAVOR.BAK)");
    Borrar(marca, e);
    return std::nullopt;
  };
  if (!CopiarSobre(archivoDat(paso), plantilla, error)) {
    if (Salida r = reponer()) return r;
    return fallo(error);
  }

  const EjecucionMotor run = EjecutarPrograma(
      motor_, carpeta_, dt_, opciones_.esperaMaxima, [this] { ventana_.procesarEventos(); },
      [this] { return ventana_.detenerPedido(); });
  // The template goes back on every way out of the run.
  if (Salida r = reponer()) return r;
  // A stop asked for while the engine ran (a signal reaches the engine too, and may
  // have ended it first) is a stop, not a failed run.
  if (run.fin == EjecucionMotor::Fin::Detenido || ventana_.detenerPedido()) return detencion();

  const std::string archivos = nombrePaso(paso);
  const std::string motor = motor_.filename().string();
  const fs::path informe = Util::findFile(carpeta_, "KAVOR.RES");
  std::error_code ec;
  switch (run.fin) {
    case EjecucionMotor::Fin::NoArranco:
      Borrar(archivoRes(paso), error);
      return fallo(nombreDat(paso) + ": no se puede arrancar " + motor_.string() + ": " + run.salida);
    case EjecucionMotor::Fin::FueraDePlazo:
      Borrar(archivoRes(paso), error);
      return FalloPaso{nombreDat(paso) + ": " + motor + " seguía calculando " +
                           Util::shortestText(opciones_.esperaMaxima, ',') +
                           " s después de Delta t y se ha detenido",
                       true, false};
    case EjecucionMotor::Fin::Terminado:
    case EjecucionMotor::Fin::Detenido:
      break;
  }
  if (run.codigoSalida != 0) {
    // The report of the failed run is kept as the step's report, where the engineer
    // looks for the reason; without one, no older report may stand in its place.
    std::string donde = " sin dejar kavor.res";
    if (fs::is_regular_file(informe, ec) && CopiarSobre(informe, archivoRes(paso), error))
      donde = "; su informe está en " + nombreRes(paso);
    else
      Borrar(archivoRes(paso), error);
    return fallo(nombreDat(paso) + ": " + motor + " terminó con el estado " +
                 std::to_string(run.codigoSalida) + donde + ": " + mensajeMotor(run.salida));
  }

  if (!fs::is_regular_file(informe, ec)) {
    Borrar(archivoRes(paso), error);
    return fallo(nombreDat(paso) + ": el motor no dejó kavor.res: " + mensajeMotor(run.salida));
  }
  if (!CopiarSobre(informe, archivoRes(paso), error)) return fallo(archivos + ": " + error);
  for (const std::string& t : tablasQueSeLeen) {
    if (!fs::is_regular_file(Util::findFile(carpeta_, t), ec))
      return fallo(archivos + ": el motor no dejó " + t + ": " + mensajeMotor(run.salida));
  }
  return std::nullopt;
}

Salida Barrido::ComprobarPaso(const StepFile& paso, std::array<int, 4>& veredictos) {
  if (Salida f = EjecutarKavor(paso, kTablasOpcion4, {"FALLO.TXT", "PERDIDAS.TXT"})) return f;
  const VerdictsRead fallos = LeerFallo(carpeta_);
  if (!fallos.ok) return fallo(nombrePaso(paso) + ": " + fallos.error);
  veredictos = fallos.verdicts;
  return std::nullopt;
}

// Every row goes to Secuencia.txt (Lambda.txt), to its CSV and to the table held for the
// summary at the same moment, so the three always hold the same rows.
Salida Barrido::escribirFila(const std::vector<float>& fila) {
  if (!resultados_.escribirFila(fila)) return fallo(resultados_.error());
  tabla_->filas.push_back(FilaComoSeLee(fila));
  return std::nullopt;
}

Salida Barrido::EscribirFila(const StepFile& paso, const Dimensionado::ForceResult& fuerza,
                             const std::array<int, 4>& veredictos,
                             const Secciones::UltimateCheck& elu) {
  const LossesAtRow perdidas = LeerFilaPerdidas(carpeta_, elu.iMax, elu.jMax);
  if (!perdidas.ok) return fallo(nombrePaso(paso) + ": " + perdidas.error);
  // The depth from the section values of GEOM.TXT, summed in double.
  const auto canto = static_cast<float>(fuerza.seccion.vsup + fuerza.seccion.vinf);
  const std::vector<float> fila = {
      static_cast<float>(paso.L), canto, gPanc, static_cast<float>(fuerza.Vaina),
      static_cast<float>(veredictos[0]), static_cast<float>(veredictos[1]),
      static_cast<float>(veredictos[2]), static_cast<float>(veredictos[3]),
      static_cast<float>(elu.FalloELU), static_cast<float>(elu.nStrands),
      static_cast<float>(elu.nBars), elu.Mu, elu.MAXMOM, perdidas.PINI, perdidas.PINF};
  return escribirFila(fila);
}

Salida Barrido::pasoLambda(const StepFile& paso) {
  if (Salida f = EjecutarKavor(paso, kTablasOpcion3, {"HIPRET.TXT"})) return f;
  const LambdaRead lambda = LeerLambda(carpeta_);
  if (!lambda.ok) return fallo(nombrePaso(paso) + ": " + lambda.error);
  const double canto = Util::roundDecimals(paso.seccion.vsup + paso.seccion.vinf, 3);
  const std::vector<float> fila = {static_cast<float>(paso.L), static_cast<float>(canto), lambda.lambda};
  return escribirFila(fila);
}

Salida Barrido::pasoDiseno(StepFile& paso, const Secciones::Dimensions& d) {
  // First run: the template's own prestress, for the tables the design reads.
  std::vector<std::string> leidas = {"MOMENTAC.TXT", "TRAZADO.TXT", "GEOM.TXT"};
  if (numVanos_ > 1) leidas.insert(leidas.end(), {"PERDIDAS.TXT", "HIPRET.TXT"});
  if (Salida f = EjecutarKavor(paso, kTablasOpcion3, leidas)) return f;

  const Dimensionado::TablesRead tablas = Dimensionado::LeerTablasPaso(carpeta_, numVanos_);
  if (!tablas.ok) return fallo(nombrePaso(paso) + ": " + tablas.error);
  const Dimensionado::Envelope envolvente =
      Dimensionado::CalcularEnvolvente(tablas.tablas.momentos.Combinaciones);
  const Dimensionado::ForceResult fuerza =
      Dimensionado::CalcularFuerza(numVanos_, tablas.tablas, envolvente, gPanc);
  if (!fuerza.ok) return fallo(nombrePaso(paso) + ": " + fuerza.error);
  gPanc = fuerza.Panc;

  const Util::Status fijada = FijarFuerzas(paso.texto, gPanc, numVanos_);
  if (!fijada.ok) return fallo(nombrePaso(paso) + ": " + fijada.error);
  if (!Util::writeLines(Util::findFile(carpeta_, "TEMPORAL.TMP"), paso.texto) || !escribirPaso(paso))
    return fallo(nombrePaso(paso) + ": no se puede escribir el archivo de paso");

  std::array<int, 4> veredictos{};
  if (Salida f = ComprobarPaso(paso, veredictos)) return f;

  const Secciones::UltimateCheck elu =
      Secciones::ComprobarELU(d.B, d.hh, d.Bv, paso.seccion.bb, gPanc, fuerza.FCK, fuerza.seccion,
                              tablas.tablas.momentos.Momentos, tablas.tablas.Trazado);
  if (!elu.ok) return fallo(nombrePaso(paso) + ": " + elu.error);
  return EscribirFila(paso, fuerza, veredictos, elu);
}

Salida Barrido::paso(int i, int j, int k, int total) {
  std::optional<CampoErroneo> campo;
  const std::optional<Secciones::Dimensions> d = LeerDimensiones(ventana_, &campo);
  if (!d) return fallo(campo->texto);
  StepFile paso = GenerarPaso(plantilla_, i, j, parametros_, *d, numVanos_);
  if (!paso.ok) return fallo(paso.error);
  std::string error;
  if (!borrarVariantes(carpeta_, "KAVOR.RES", error)) return fallo(error);
  if (!escribirPaso(paso)) return fallo("no se puede escribir " + archivoDat(paso).string());
  ventana_.mostrarSeccion(paso.textos);
  PasoActual actual;
  actual.k = k, actual.total = total, actual.i = i, actual.j = j;
  actual.luz = Util::shortestText(paso.L, ',');
  actual.canto = Util::shortestText(Util::roundDecimals(paso.seccion.vsup + paso.seccion.vinf, 3), ',');
  ventana_.mostrarPaso(actual);
  Salida salida = opciones_.ModoLambda ? pasoLambda(paso) : pasoDiseno(paso, *d);
  if (salida && salida->detenido) {
    // A stopped step leaves nothing: only finished steps keep their copies.
    Borrar(archivoDat(paso), error);
    Borrar(archivoRes(paso), error);
  }
  return salida;
}

Resultado Barrido::ejecutar(const CamposSweep& campos) {
  Resultado r;
  parametros_ = campos.parametros;
  const int nI = campos.nL + 1, nJ = campos.nH + 1;
  r.pasosTotal = nI * nJ;
  const auto detener = [&](Estado estado, Aviso aviso) {
    resultados_.cerrar();
    r.estado = estado;
    r.aviso = std::move(aviso);
    if (estado == Estado::DetenidoPorError) ventana_.avisar(r.aviso);
    return r;
  };

  std::string error;
  secuencia_ = Util::findFile(carpeta_, "Secuencia");
  std::error_code ec;
  if (!fs::is_directory(secuencia_, ec)) {
    fs::create_directory(secuencia_, ec);
    if (ec) return detener(Estado::DetenidoPorError,
                           {kTituloPrograma, "No se puede crear la carpeta " + secuencia_.string(), false});
  }
  if (!BorrarArchivosDeBarrido(secuencia_, error))
    return detener(Estado::DetenidoPorError, {kTituloPrograma, error, false});
  if (!CopiarSobre(Util::findFile(carpeta_, "KAVOR.DAT"), Util::findFile(carpeta_, "KAVOR.BAK"), error))
    return detener(Estado::DetenidoPorError, {kTituloPrograma, error, false});

  r.carpetaResultados = secuencia_;
  r.tabla.lambda = opciones_.ModoLambda;
  tabla_ = &r.tabla;
  if (!resultados_.abrir(secuencia_, opciones_.ModoLambda))
    return detener(Estado::DetenidoPorError, {kTituloPrograma, resultados_.error(), false});

  ventana_.mostrarProgreso(0, r.pasosTotal);
  const auto detenido = [&] {
    return detener(Estado::DetenidoPorUsuario,
                   {kTituloPrograma,
                    "Barrido detenido a petición del usuario con " + std::to_string(r.pasosHechos) +
                        " de " + std::to_string(r.pasosTotal) + " pasos hechos",
                    false});
  };
  int k = 0;
  for (int i = 1; i <= nI; ++i) {
    for (int j = 1; j <= nJ; ++j) {
      ++k;
      if (ventana_.detenerPedido()) return detenido();
      if (Salida f = paso(i, j, k, r.pasosTotal)) {
        if (f->detenido) return detenido();
        if (f->esperaCorta)
          return detener(Estado::DetenidoPorError,
                         {kTituloEspera, std::string(kTextoEspera) + "\n" + f->detalle, true});
        return detener(Estado::DetenidoPorError,
                       {kTituloError,
                        "Error inesperado en iteración " + std::to_string(k) + ", depurar\n" + f->detalle,
                        false});
      }
      ++r.pasosHechos;
      ventana_.mostrarProgreso(r.pasosHechos, r.pasosTotal);
    }
  }
  resultados_.cerrar();
  r.estado = Estado::Completado;
  return r;
}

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
  if (const auto fallo = ComprobarBarrido(campos, *dimensiones)) return noValido(*fallo);
  r.pasosTotal = (campos.nL + 1) * (campos.nH + 1);

  const int numVanos = opciones.ModoLambda ? 2 : opciones.NumVanos;
  if (numVanos < 1 || numVanos > 3) return error("El número de vanos ha de ser 1, 2 o 3");
  std::error_code ec;
  const fs::path carpeta = fs::absolute(opciones.carpeta.empty() ? fs::current_path(ec) : opciones.carpeta, ec);
  if (!fs::is_directory(carpeta, ec)) return error("No existe la carpeta de trabajo " + carpeta.string());

  fs::path motor;
  if (!opciones.motor.empty()) {
    motor = fs::absolute(opciones.motor, ec);
    if (!fs::is_regular_file(motor, ec)) return error("No existe el programa de cálculo " + motor.string());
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
      r.estado = Estado::Rechazado;
      r.aviso = {kTituloPrograma, cerrojo.mensaje(), false};
      ventana.avisar(r.aviso);
      return r;
    case CerrojoCarpeta::Toma::Error:
      return error(cerrojo.mensaje());
  }

  // A sweep killed while a step file stood over the template left the marker behind.
  const fs::path marca = Util::findFile(carpeta, kMarca);
  const fs::path plantilla = Util::findFile(carpeta, "KAVOR.DAT");
  if (fs::exists(marca, ec)) {
    const fs::path copia = Util::findFile(carpeta, "KAVOR.BAK");
    std::string e;
    if (!CopiarSobre(copia, plantilla, e))
      return error("Un barrido anterior se interrumpió con un archivo de paso en KAVOR.DAT y no "
                   "se puede reponer la plantilla desde KAVOR.BAK: " + e);
    Borrar(marca, e);
    ventana.informar({kTituloPrograma,
                      "Un barrido anterior se interrumpió mientras KAVOR.DAT contenía un archivo "
                      "de paso: se ha repuesto la plantilla desde KAVOR.BAK",
                      false});
  }

  const std::optional<Util::TextLines> lineas = Util::readLines(plantilla);
  if (!lineas) return error("No se puede leer la plantilla " + plantilla.string());
  const Util::Status forma = ComprobarPlantilla(lineas->lines, numVanos);
  if (!forma.ok) return error(forma.error);

  Barrido barrido(ventana, opciones, carpeta, motor, numVanos, *lineas, *dt);
  return barrido.ejecutar(campos);
}

}  // namespace Secuenciador
