#include "sequencer/sweep/barrido.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "sequencer/design/envelope.h"
#include "sequencer/design/force.h"
#include "sequencer/sections/ultimate.h"
#include "sequencer/sweep/archivos_secuencia.h"
#include "sequencer/sweep/borrado_diferido.h"
#include "sequencer/sweep/archivos_resultado.h"
#include "sequencer/sweep/carpeta_temporal.h"
#include "sequencer/sweep/cuadrilla.h"
#include "sequencer/sweep/engine_tables.h"
#include "sequencer/sweep/motores_en_marcha.h"
#include "sequencer/sweep/rutas_barrido.h"
#include "sequencer/sweep/servicios_sistema.h"
#include "sequencer/sweep/step_files.h"
#include "sequencer/util/folder.h"
#include "sequencer/util/number_text.h"
#include "sequencer/util/safe_file.h"

namespace Secuenciador {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTituloError = "ERROR!!";
constexpr const char* kTituloEspera = "Error, Delta t pequeño!!!";
constexpr const char* kTextoEspera =
    "Debe aumentar el intervalo de tiempo del periodo para dar tiempo a KAVOR a generar el "
    "archivo kavor.res";

// In a run's folder: the engine's input, under the template's name.
constexpr const char* kEntrada = "KAVOR.DAT";

// Run folders serve step after step. Before a run, what an earlier run left in its folder
// is marked with a time that no write gives a file; the engine writes its files over in
// place, and every write gives a file the time of the write. After the run a marked file
// is one the run did not write, and counts as absent: nothing of an earlier run passes
// for its results, and no file is deleted or made anew at every step. Measured again
// once the run folders' work moved to the crew's threads (default one-span sweep, nine
// interleaved rounds, on a busy machine): deleting the files instead of marking them
// took 0.65 -> 0.70 s of processor time at --jobs 15 and 0.54 -> 0.65 s at --jobs 1 (about
// 0.35 ms a run, 7 s of processor time over the 20 000 runs of a 10 000-step sweep), so
// the marks stay.
constexpr std::time_t kMarca = 946684800;  // 2000-01-01 00:00:00 UTC, to the nanosecond

// The engine's report and tables. An option-3 run writes them all, an option-4 run all
// but the tendon table; before the second run of a step the tables it writes are marked,
// and the tendon table of the first stays as the second finds it.
constexpr const char* kInforme = "KAVOR.RES";
const std::vector<std::string> kTablasOpcion3 = {"GEOM.TXT",   "MOMENTAC.TXT", "TRAZADO.TXT",
                                                 "HIPRET.TXT", "PERDIDAS.TXT", "FALLO.TXT"};
const std::vector<std::string> kAntesDeLaSegunda = {kInforme,       "GEOM.TXT",     "MOMENTAC.TXT",
                                                    "HIPRET.TXT",   "PERDIDAS.TXT", "FALLO.TXT"};

// How often the window's events run while engines are going.
constexpr double kRodaja = 0.005;  // s

// Why a step cannot go on: the detail line under the box's text, and whether it is the
// engine that needed more time than it was given.
struct FalloPaso {
  std::string detalle;
  bool esperaCorta = false;
};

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

bool marcado(const struct stat& st) { return st.st_mtim.tv_sec == kMarca && st.st_mtim.tv_nsec == 0; }

bool ponerMarca(const fs::path& archivo) {
  const timespec tiempos[2] = {{0, UTIME_OMIT}, {kMarca, 0}};
  return ::utimensat(AT_FDCWD, archivo.c_str(), tiempos, AT_SYMLINK_NOFOLLOW) == 0;
}

// Whether the file system of the run folders keeps a mark as it is given, tried once on
// a file of the sweep's temporary folder before any step runs: where it does not (a
// coarser clock, a time it cannot hold), what an earlier run left is deleted instead.
// Read by every thread of the sweep once tried.
class Marcas {
 public:
  void probar(const fs::path& carpeta) {
    const fs::path prueba = carpeta / "marca";
    fiables_ = false;
    if (!Util::writeText(prueba, "").ok) return;
    struct stat st {};
    fiables_ = ponerMarca(prueba) && ::fstatat(AT_FDCWD, prueba.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
               marcado(st);
    Util::removeFile(prueba);
  }

  // Marks a file; false when it must be deleted instead.
  bool marcar(const fs::path& archivo) const { return fiables_ && ponerMarca(archivo); }

 private:
  bool fiables_ = false;
};

// The files of a folder, read once, found by name without regard to case.
class Listado {
 public:
  bool leer(const fs::path& carpeta) {
    archivos_.clear();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(carpeta, ec))
      archivos_.push_back(e.path());
    return !ec;
  }
  const fs::path* buscar(std::string_view nombre) const {
    const fs::path* hallado = nullptr;
    for (const fs::path& p : archivos_) {
      const std::string n = p.filename().string();
      if (n == nombre) return &p;
      if (hallado == nullptr && Util::sameNameIgnoringCase(n, nombre)) hallado = &p;
    }
    return hallado;
  }
  // The files of a run's folder that its last run wrote or found in place: the marked
  // ones are left out.
  bool leerCorrida(const fs::path& carpeta) {
    archivos_.clear();
    DIR* d = ::opendir(carpeta.c_str());
    if (d == nullptr) return false;
    while (const dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      struct stat st {};
      if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (marcado(st)) continue;
      archivos_.push_back(carpeta / e->d_name);
    }
    ::closedir(d);
    return true;
  }
  // Marks every file of the list but the engine's input, or only those named like one of
  // `nombres` when there are any, and takes them off the list. A file that cannot be
  // marked is deleted.
  bool marcar(const std::vector<std::string>& nombres, const Marcas& marcas, std::string& error) {
    for (auto it = archivos_.begin(); it != archivos_.end();) {
      const std::string n = it->filename().string();
      const bool marca = nombres.empty() ? n != kEntrada
                                         : std::any_of(nombres.begin(), nombres.end(), [&](const std::string& b) {
                                             return Util::sameNameIgnoringCase(n, b);
                                           });
      if (!marca) {
        ++it;
        continue;
      }
      if (!marcas.marcar(*it)) {
        const Util::Status borrado = Util::removeFile(*it);
        if (!borrado.ok) {
          error = borrado.error;
          return false;
        }
      }
      it = archivos_.erase(it);
    }
    return true;
  }
  const std::vector<fs::path>& archivos() const { return archivos_; }

 private:
  std::vector<fs::path> archivos_;
};

// A step of the sweep. Its runs, and the work around each run that does not depend on
// the sweep's order, are done by a thread of the crew, which then owns the step: it
// writes the fields below marked "by its run" and the sweep's thread reads them only once
// the run is handed back. Everything else the sweep's thread alone reads and writes.
struct Paso {
  int k = 0, i = 0, j = 0;
  enum class Etapa {
    EnCola,      // made, no run queued yet
    Corriendo,   // a run is queued or going
    PorDisenar,  // design mode: the first run is done, the force design is due
    PorCerrar,   // every run is done and its copies are in Secuencia: the row is due
    Fallido,
  };
  Etapa etapa = Etapa::EnCola;
  int corrida = 1;              // the run queued, going or last done: 1 or 2
  std::optional<FalloPaso> fallo;
  bool generado = false;        // the step file exists
  bool borraInforme = false;    // got as far as the deletion of the old report
  bool carpetaNueva = false;    // its run folder is still to be made
  bool disenado = false;        // Panc was designed for the step
  bool segundaPasada = false;   // the step file holds the designed force
  double limite = 0;            // s, the bound of its last run
  StepFile archivo;
  Secciones::Dimensions d;
  fs::path carpeta;             // the folder of its runs
  float Panc = 0;               // kN, the step's force
  Dimensionado::ForceResult fuerza;

  // By its run.
  Etapa tras = Etapa::EnCola;   // where the run leaves the step
  bool corrioMotor = false;     // got as far as the deletion of the old tables
  bool informe = false;         // the folder of its last run holds a report
  Listado listado;              // its files after the last run
  Dimensionado::StepTables tablas;
  std::vector<float> valores;   // its row
  bool guardado = false;        // its copies are in Secuencia
  // Its report moved to Secuencia, and its name as the engine wrote it.
  std::optional<std::pair<fs::path, fs::path>> informeMovido;

  std::string nombres() const {
    return "Secuencia/" + archivo.nombreDat + " y Secuencia/" + archivo.nombreRes;
  }
  // On the sweep's thread.
  void fallar(std::string detalle, bool esperaCorta = false) {
    etapa = Etapa::Fallido;
    fallo = FalloPaso{std::move(detalle), esperaCorta};
  }
  // On the thread of its run: the sweep's thread takes it when the run is handed back.
  void fallarEnCorrida(std::string detalle, bool esperaCorta = false) {
    tras = Etapa::Fallido;
    fallo = FalloPaso{std::move(detalle), esperaCorta};
  }
};

class Barrido {
 public:
  Barrido(Ventana& ventana, const Opciones& opciones, const SweepPreparado& p)
      : ventana_(ventana),
        opciones_(opciones),
        p_(p),
        trabajos_(opciones.trabajos > 0 ? opciones.trabajos : TrabajosPorDefecto()),
        // One engine: every step is done before the next one starts, as the window's
        // fields are read at every step.
        enVueloMaximo_(trabajos_ == 1 ? 1 : 8 * trabajos_),
        cuadrilla_(trabajos_) {}

  Resultado ejecutar();

 private:
  bool generar();
  void tomarCarpeta(Paso& paso);
  void encargar(Paso& paso);
  void disenar(Paso& paso);
  void recibir(Paso& paso);
  bool fila(Paso& paso);
  void cerrar(Paso& paso);
  void mostrar(const Paso& paso);
  Resultado terminar(Estado estado, Aviso aviso);
  Util::Status dejarCarpetaDeTrabajo();
  void quitarDeSecuencia(const Paso& paso);

  // On a thread of the crew.
  void correr(Paso& paso);
  bool prepararCarpeta(Paso& paso, std::string& error);
  std::optional<EjecucionMotor> correrMotor(const Paso& paso);
  bool terminada(Paso& paso, const EjecucionMotor& run);
  bool leerFila(Paso& paso);
  bool guardar(Paso& paso);

  Paso* buscar(int k) {
    if (enVuelo_.empty() || k < enVuelo_.front().k || k > enVuelo_.back().k) return nullptr;
    return &enVuelo_[static_cast<std::size_t>(k - enVuelo_.front().k)];
  }
  void anotarFallo(const Paso& paso) {
    if (paso.etapa != Paso::Etapa::Fallido || (primerFallo_ != 0 && paso.k >= primerFallo_)) return;
    primerFallo_ = paso.k;
    primerFalloVisto_.store(primerFallo_, std::memory_order_relaxed);
  }

  Ventana& ventana_;
  const Opciones& opciones_;
  const SweepPreparado& p_;
  const int trabajos_ = 1, enVueloMaximo_ = 1;
  int nI_ = 0, nJ_ = 0;
  Resultado r_;
  fs::path secuencia_;
  CarpetaTemporal temporal_;
  BorradoDiferido anteriores_;   // an earlier sweep's files, going while this one runs
  ArchivosResultado resultados_;
  std::deque<Paso> enVuelo_;     // steps started and without their row, in sweep order
  int siguiente_ = 1;            // the next step to start
  int porDisenar_ = 1;           // the next step whose force is to be designed
  int primerFallo_ = 0;          // the first step in sweep order known to have failed
  std::atomic<int> primerFalloVisto_{0};  // the same, for the crew's threads
  int mostrado_ = 0;             // the last step shown as running
  double dt_ = 0;                // s, the last valid wait typed in TxtDt
  float Panc_ = 0;               // kN, carried from design to design in sweep order
  float PancCerrado_ = 0;        // kN, as the last step with its row (or failed) left it
  // What the working folder is to hold when the sweep ends: the engine's files of the
  // last step in sweep order that ran it, and the last texts of the scratch files.
  fs::path carpetaMotor_;
  bool borrarInforme_ = false;   // a later step deleted the report and ran no engine
  std::optional<std::string> tempDat_, temporalTmp_;
  // The report of the last step that ran the engine, moved to Secuencia, and its name
  // as the engine wrote it.
  std::optional<std::pair<fs::path, fs::path>> informeMotor_;
  // Run folders free for the next step, and how many were made.
  std::vector<fs::path> libres_;
  int carpetasHechas_ = 0;
  Marcas marcas_;
  // Last, so that it goes first: its threads work on the members above.
  Cuadrilla cuadrilla_;
};

}  // namespace

int TrabajosPorDefecto() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0) return CPU_COUNT(&cpus);
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

namespace {

void Barrido::mostrar(const Paso& paso) {
  if (paso.k <= mostrado_ || !paso.generado) return;
  mostrado_ = paso.k;
  ventana_.mostrarSeccion(paso.archivo.textos);
  PasoActual actual;
  actual.k = paso.k, actual.total = r_.pasosTotal, actual.i = paso.i, actual.j = paso.j;
  actual.luz = Util::shortestText(paso.archivo.L, ',');
  actual.canto = Util::shortestText(
      Util::roundDecimals(paso.archivo.seccion.vsup + paso.archivo.seccion.vinf, 3), ',');
  ventana_.mostrarPaso(actual);
}

// Starts steps while there is room and fewer runs wait than there are engines: the
// window's fields of the step and its step file, made in sweep order, and its first run
// queued for the crew. Steps are made as the engines can take them, so the first engine
// starts at once. False when no step could start.
bool Barrido::generar() {
  bool alguno = false;
  while (siguiente_ <= r_.pasosTotal && static_cast<int>(enVuelo_.size()) < enVueloMaximo_ &&
         cuadrilla_.enCola() < trabajos_ && (primerFallo_ == 0 || siguiente_ < primerFallo_)) {
    Paso& paso = enVuelo_.emplace_back();
    alguno = true;
    paso.k = siguiente_++;
    paso.i = (paso.k - 1) / nJ_ + 1;
    paso.j = (paso.k - 1) % nJ_ + 1;
    std::optional<CampoErroneo> campo;
    const std::optional<Secciones::Dimensions> d = LeerDimensiones(ventana_, &campo);
    if (!d) {
      paso.fallar(campo->texto);
    } else {
      paso.d = *d;
      paso.borraInforme = true;
      paso.archivo = GenerarPaso(p_.plantilla, paso.i, paso.j, p_.campos.parametros, paso.d, p_.numVanos);
      if (!paso.archivo.ok) {
        paso.fallar(paso.archivo.error);
      } else {
        paso.generado = true;
        tomarCarpeta(paso);
        encargar(paso);
      }
    }
    anotarFallo(paso);
  }
  return alguno;
}

// The force design of a step, in sweep order, from its first run's tables; the step
// file becomes the second pass and the second run is queued.
void Barrido::disenar(Paso& paso) {
  const Dimensionado::Envelope envolvente =
      Dimensionado::CalcularEnvolvente(paso.tablas.momentos.Combinaciones);
  paso.fuerza = Dimensionado::CalcularFuerza(p_.numVanos, paso.tablas, envolvente, Panc_);
  if (!paso.fuerza.ok) return paso.fallar(paso.nombres() + ": " + paso.fuerza.error);
  Panc_ = paso.Panc = paso.fuerza.Panc;
  paso.disenado = true;

  const Util::Status fijada = FijarFuerzas(paso.archivo.texto, paso.Panc, p_.numVanos);
  if (!fijada.ok) return paso.fallar(paso.nombres() + ": " + fijada.error);
  paso.segundaPasada = true;
  paso.corrida = 2;
  encargar(paso);
}

// Queues the step's next run for the crew. Δt is read again for every run; while the
// engineer is typing a new one, a text that is no valid wait keeps the last valid one.
void Barrido::encargar(Paso& paso) {
  if (const std::optional<double> dt = LeerEspera(ventana_)) dt_ = *dt;
  paso.limite = std::max(dt_, opciones_.esperaMaxima);
  paso.etapa = Paso::Etapa::Corriendo;
  paso.tras = Paso::Etapa::Corriendo;
  cuadrilla_.encargar(paso.k, [this, &paso] { correr(paso); });
}

// A run of the step is handed back by the crew: the sweep's thread takes where it left
// the step.
void Barrido::recibir(Paso& paso) {
  if (paso.etapa != Paso::Etapa::Corriendo || paso.tras == Paso::Etapa::Corriendo) return;
  paso.etapa = paso.tras;
  anotarFallo(paso);
}

// One run of the step and the work around it, on a thread of the crew: the run's folder
// and the step file in it, the engine, the files it left, and then the tables that the
// design reads after a first run, or the row and the step's copies in Secuencia after the
// last. A step after the first one known to have failed is left as it is: its row would
// never be written.
void Barrido::correr(Paso& paso) {
  const int primerFallo = primerFalloVisto_.load(std::memory_order_relaxed);
  if (cuadrilla_.detenido() || (primerFallo != 0 && paso.k > primerFallo)) return;
  std::string error;
  if (paso.corrida == 1) {
    if (!prepararCarpeta(paso, error)) return paso.fallarEnCorrida(error);
  } else {
    // The second run finds the step file of the second pass, and the first run's files
    // but the tendon table marked.
    paso.informe = false;
    if (const Util::Status escrito = Util::writeOver(paso.carpeta / kEntrada, paso.archivo.texto); !escrito.ok)
      return paso.fallarEnCorrida(escrito.error);
    if (!paso.listado.marcar(kAntesDeLaSegunda, marcas_, error)) return paso.fallarEnCorrida(error);
  }
  paso.corrioMotor = true;
  const std::optional<EjecucionMotor> run = correrMotor(paso);
  if (!run || !terminada(paso, *run)) return;
  if (!opciones_.ModoLambda && paso.corrida == 1) {
    const Dimensionado::TablesRead tablas = Dimensionado::LeerTablasPaso(paso.carpeta, p_.numVanos);
    if (!tablas.ok) return paso.fallarEnCorrida(paso.nombres() + ": " + tablas.error);
    paso.tablas = tablas.tablas;
    paso.tras = Paso::Etapa::PorDisenar;
    return;
  }
  if (leerFila(paso) && guardar(paso)) paso.tras = Paso::Etapa::PorCerrar;
}

// The step's run folder: one a closed step has left, or a new one, which its first run
// makes.
void Barrido::tomarCarpeta(Paso& paso) {
  if (!libres_.empty()) {
    paso.carpeta = libres_.back();
    libres_.pop_back();
    return;
  }
  paso.carpeta = temporal_.ruta() / std::to_string(++carpetasHechas_);
  paso.carpetaNueva = true;
}

// The run folder before the step's first run: what is in it is marked but the engine's
// input, and the step file is written over that.
bool Barrido::prepararCarpeta(Paso& paso, std::string& error) {
  if (paso.carpetaNueva) {
    std::error_code ec;
    fs::create_directory(paso.carpeta, ec);
    if (ec) {
      error = Util::cannot("crear la carpeta", paso.carpeta, ec.value());
      return false;
    }
    paso.carpetaNueva = false;
  }
  // Read again, not taken from the last step there: a run stopped at its bound may
  // have written files after the folder was last read.
  if (!paso.listado.leerCorrida(paso.carpeta)) {
    error = "no se puede leer la carpeta " + paso.carpeta.string();
    return false;
  }
  if (!paso.listado.marcar({}, marcas_, error)) return false;
  if (const Util::Status escrito = Util::writeOver(paso.carpeta / kEntrada, paso.archivo.texto); !escrito.ok) {
    error = escrito.error;
    return false;
  }
  return true;
}

// The engine in the step's folder, until it ends, its bound falls, or the sweep stops
// (nothing then).
std::optional<EjecucionMotor> Barrido::correrMotor(const Paso& paso) {
  MotoresEnMarcha motor;
  motor.arrancar(paso.k, p_.motor, paso.carpeta, paso.limite);
  for (;;) {
    std::vector<MotoresEnMarcha::Fin> fin = motor.esperar(kRodaja);
    if (!fin.empty()) return std::move(fin.front().ejecucion);
    if (cuadrilla_.detenido()) return std::nullopt;  // the pool stops the run as it goes
  }
}

// A run of the step has ended: it must have ended well and left the report and the
// tables that are read after it. False, with the step failed, when it did not.
bool Barrido::terminada(Paso& paso, const EjecucionMotor& run) {
  const std::string archivos = paso.nombres();
  const std::string dat = "Secuencia/" + paso.archivo.nombreDat;
  const std::string motor = p_.motor.filename().string();
  const auto fallar = [&](std::string detalle, bool esperaCorta = false) {
    paso.fallarEnCorrida(std::move(detalle), esperaCorta);
    return false;
  };
  // The step's report is the one its last run left in the run's own folder: a run that
  // leaves none leaves the step without one, so that no older report stands in its place.
  paso.informe = false;
  const fs::path* informe = nullptr;
  if (run.fin == EjecucionMotor::Fin::Terminado) {
    if (!paso.listado.leerCorrida(paso.carpeta)) return fallar("no se puede leer la carpeta " + paso.carpeta.string());
    informe = paso.listado.buscar(kInforme);
    paso.informe = informe != nullptr;
  }
  switch (run.fin) {
    case EjecucionMotor::Fin::NoArranco:
      return fallar(dat + ": no se puede arrancar " + p_.motor.string() + ": " + run.salida);
    case EjecucionMotor::Fin::FueraDePlazo:
      return fallar(dat + ": " + motor + " seguía calculando al cabo de " +
                        Util::shortestText(paso.limite, ',') + " s y se ha detenido",
                    true);
    case EjecucionMotor::Fin::Terminado:
      break;
  }
  if (run.codigoSalida != 0) {
    // The report of the failed run is the step's, where the engineer looks for why.
    const std::string donde =
        informe != nullptr ? "; su informe está en Secuencia/" + paso.archivo.nombreRes : " sin dejar kavor.res";
    return fallar(dat + ": " + motor + " terminó con el estado " + std::to_string(run.codigoSalida) + donde +
                  ": " + mensajeMotor(run.salida));
  }
  if (informe == nullptr) return fallar(dat + ": el motor no dejó kavor.res: " + mensajeMotor(run.salida));

  std::vector<std::string> leidas;
  if (opciones_.ModoLambda)
    leidas = {"HIPRET.TXT"};
  else if (paso.corrida == 2)
    leidas = {"FALLO.TXT", "PERDIDAS.TXT"};
  else if (p_.numVanos > 1)
    leidas = {"MOMENTAC.TXT", "TRAZADO.TXT", "GEOM.TXT", "PERDIDAS.TXT", "HIPRET.TXT"};
  else
    leidas = {"MOMENTAC.TXT", "TRAZADO.TXT", "GEOM.TXT"};
  for (const std::string& t : leidas)
    if (paso.listado.buscar(t) == nullptr)
      return fallar(archivos + ": el motor no dejó " + t + ": " + mensajeMotor(run.salida));
  return true;
}

// The step's row, from the tables of its last run. False, with the step failed, when it
// cannot be made.
bool Barrido::leerFila(Paso& paso) {
  if (opciones_.ModoLambda) {
    const LambdaRead lambda = LeerLambda(paso.carpeta);
    if (!lambda.ok) {
      paso.fallarEnCorrida(paso.nombres() + ": " + lambda.error);
      return false;
    }
    const double canto = Util::roundDecimals(paso.archivo.seccion.vsup + paso.archivo.seccion.vinf, 3);
    paso.valores = {static_cast<float>(paso.archivo.L), static_cast<float>(canto), lambda.lambda};
    return true;
  }
  const VerdictsRead fallos = LeerFallo(paso.carpeta);
  if (!fallos.ok) {
    paso.fallarEnCorrida(paso.nombres() + ": " + fallos.error);
    return false;
  }
  const Secciones::UltimateCheck elu = Secciones::ComprobarELU(
      paso.d.B, paso.d.hh, paso.d.Bv, paso.archivo.seccion.bb, paso.Panc, paso.fuerza.FCK,
      paso.fuerza.seccion, paso.tablas.momentos.Momentos, paso.tablas.Trazado);
  if (!elu.ok) {
    paso.fallarEnCorrida(paso.nombres() + ": " + elu.error);
    return false;
  }
  const LossesAtRow perdidas = LeerFilaPerdidas(paso.carpeta, elu.iMax, elu.jMax);
  if (!perdidas.ok) {
    paso.fallarEnCorrida(paso.nombres() + ": " + perdidas.error);
    return false;
  }
  const std::array<int, 4>& v = fallos.verdicts;
  // CANTO: the GEOM.TXT section values summed in double.
  paso.valores = {static_cast<float>(paso.archivo.L),
                  static_cast<float>(paso.fuerza.seccion.vsup + paso.fuerza.seccion.vinf),
                  paso.Panc, static_cast<float>(paso.fuerza.Vaina),
                  static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                  static_cast<float>(v[3]), static_cast<float>(elu.FalloELU),
                  static_cast<float>(elu.nStrands), static_cast<float>(elu.nBars), elu.Mu, elu.MAXMOM,
                  perdidas.PINI, perdidas.PINF};
  return true;
}

// The step's copies go to Secuencia: its step file, and the report of its last run. A
// step that gets its row has them there first, put by the thread of its last run; a step
// that failed gets them when it is closed. False, with the step failed unless it had
// already failed, when one cannot be written: a step whose copies are not whole gets no
// row. The copies of a step that never gets its row go again when the sweep ends.
bool Barrido::guardar(Paso& paso) {
  if (paso.guardado || !paso.generado) return paso.etapa != Paso::Etapa::Fallido;
  paso.guardado = true;
  const bool yaFallido = paso.etapa == Paso::Etapa::Fallido;
  // A new file that takes the name: nothing found there is written through or reused.
  const Util::Status dat = Util::writeLines(secuencia_ / paso.archivo.nombreDat, paso.archivo.texto);
  if (!dat.ok) {
    if (!yaFallido) paso.fallarEnCorrida(paso.nombres() + ": " + dat.error);
    return false;
  }
  if (paso.informe) {
    const fs::path informe = *paso.listado.buscar(kInforme);
    const Util::Status movido = Util::moveFile(informe, secuencia_ / paso.archivo.nombreRes);
    if (!movido.ok) {
      if (!yaFallido) paso.fallarEnCorrida(paso.nombres() + ": " + movido.error);
      return false;
    }
    paso.informeMovido.emplace(secuencia_ / paso.archivo.nombreRes, informe.filename());
  }
  return !yaFallido;
}

// Takes out of Secuencia the copies of a step that has no row.
void Barrido::quitarDeSecuencia(const Paso& paso) {
  if (!paso.guardado) return;
  Util::removeFile(secuencia_ / paso.archivo.nombreDat);
  if (paso.informeMovido) Util::removeFile(paso.informeMovido->first);
}

// The step's row, from what its last run read, written in sweep order. False when it
// cannot be written.
bool Barrido::fila(Paso& paso) {
  // The row goes to the result table, its CSV and the table held for the summary at
  // the same moment, so the three always hold the same rows.
  if (!resultados_.escribirFila(paso.valores)) {
    paso.fallar(resultados_.error());
    return false;
  }
  r_.tabla.filas.push_back(FilaComoSeLee(paso.valores));
  return true;
}

// The step in front is done, or failed: its files are in Secuencia (a failed step's
// go there now), and what it leaves for the working folder replaces what the step
// before it left.
void Barrido::cerrar(Paso& paso) {
  guardar(paso);
  if (paso.generado) {
    tempDat_ = Util::joinLines(paso.archivo.texto);
    if (paso.segundaPasada) temporalTmp_ = tempDat_;
  }
  if (paso.disenado) PancCerrado_ = paso.Panc;
  if (paso.corrioMotor) {
    // Its folder stays until a later step has run the engine.
    if (!carpetaMotor_.empty()) libres_.push_back(carpetaMotor_);
    carpetaMotor_ = paso.carpeta;
    informeMotor_ = paso.informeMovido;
    borrarInforme_ = false;
  } else {
    if (paso.borraInforme) borrarInforme_ = true;
    // A folder it was given but never made is made by the next step given it.
    if (!paso.carpeta.empty() && !paso.carpetaNueva) libres_.push_back(paso.carpeta);
  }
}

// The engine's files of the last step that ran it, and the scratch files, go to the
// working folder. Each takes its name whole (a link there is replaced, never written
// through), and only then do the files that stood under the other names the engine
// writes go: what was there stays until what replaces it is in place. Everything that
// can be left is; the first failure is told.
Util::Status Barrido::dejarCarpetaDeTrabajo() {
  Util::Status primero;
  const auto anotar = [&](const Util::Status& s) {
    if (primero.ok && !s.ok) primero = s;
    return s.ok;
  };
  std::vector<std::string> puestos;  // names given a file of this sweep
  const auto poner = [&](const fs::path& nombre, const Util::Status& s) {
    if (anotar(s)) puestos.push_back(nombre.string());
  };
  if (!carpetaMotor_.empty()) {
    Listado motor;
    if (!motor.leerCorrida(carpetaMotor_)) {
      anotar(Util::Status::failure("no se puede leer la carpeta " + carpetaMotor_.string()));
    } else {
      for (const fs::path& f : motor.archivos()) {
        if (f.filename() == kEntrada) continue;
        // A later step removed the report and ran no engine: the working folder keeps none.
        if (borrarInforme_ && Util::sameNameIgnoringCase(f.filename().string(), kInforme)) continue;
        poner(f.filename(), Util::moveFile(f, p_.carpeta / f.filename()));
      }
      // The report went to Secuencia: the working folder gets a copy of its own.
      if (informeMotor_ && !borrarInforme_ && motor.buscar(kInforme) == nullptr)
        poner(informeMotor_->second, Util::copyFile(informeMotor_->first, p_.carpeta / informeMotor_->second));
    }
  }
  if (!carpetaMotor_.empty() || borrarInforme_) {
    std::vector<std::string> nombres = {kInforme};
    if (!carpetaMotor_.empty()) nombres.insert(nombres.end(), kTablasOpcion3.begin(), kTablasOpcion3.end());
    Listado trabajo;
    if (!trabajo.leer(p_.carpeta)) {
      anotar(Util::Status::failure("no se puede leer la carpeta " + p_.carpeta.string()));
    } else {
      for (const fs::path& f : trabajo.archivos()) {
        const std::string n = f.filename().string();
        if (std::find(puestos.begin(), puestos.end(), n) != puestos.end()) continue;
        if (std::any_of(nombres.begin(), nombres.end(),
                        [&](const std::string& b) { return Util::sameNameIgnoringCase(n, b); }))
          anotar(Util::removeFile(f));
      }
    }
  }
  if (tempDat_) anotar(Util::writeText(Util::findFile(p_.carpeta, "temp.dat"), *tempDat_));
  if (temporalTmp_) anotar(Util::writeText(Util::findFile(p_.carpeta, "TEMPORAL.TMP"), *temporalTmp_));
  return primero;
}

Resultado Barrido::terminar(Estado estado, Aviso aviso) {
  // Every run still going stops at once; a step without its row leaves nothing in
  // Secuencia, also one whose copies a thread of the crew put there ahead of its turn.
  cuadrilla_.detener();
  for (const Paso& paso : enVuelo_) quitarDeSecuencia(paso);
  // What the sweep leaves must be whole: a failure to write it stops the sweep as an
  // error, also one that had ended or been stopped.
  for (const Util::Status& s : {resultados_.cerrar(), dejarCarpetaDeTrabajo()}) {
    if (s.ok) continue;
    if (estado == Estado::DetenidoPorError) {
      aviso.texto += "\n" + ConMayuscula(s.error);
    } else {
      estado = Estado::DetenidoPorError;
      aviso = {kTituloPrograma, ConMayuscula(s.error), false};
    }
  }
  FijarPancActual(PancCerrado_);
  r_.estado = estado;
  r_.aviso = std::move(aviso);
  if (estado == Estado::DetenidoPorError) ventana_.avisar(r_.aviso);
  return r_;
}

Resultado Barrido::ejecutar() {
  nI_ = p_.campos.nL + 1;
  nJ_ = p_.campos.nH + 1;
  r_.pasosTotal = nI_ * nJ_;
  Panc_ = PancCerrado_ = PancActual();
  dt_ = p_.dt;

  std::string error;
  const auto noSePuede = [&](std::string texto) {
    return terminar(Estado::DetenidoPorError, {kTituloPrograma, std::move(texto), false});
  };
  // The steps' folder first: without it no step can run, and nothing is touched yet.
  std::vector<std::string> notas;
  const bool temporal = temporal_.crear(error, notas);
  for (const std::string& nota : notas) ventana_.anotar(nota);
  if (!temporal) return noSePuede(error);
  marcas_.probar(temporal_.ruta());
  secuencia_ = Util::findFile(p_.carpeta, "Secuencia");
  std::error_code ec;
  if (!fs::is_directory(secuencia_, ec)) {
    fs::create_directory(secuencia_, ec);
    if (ec) return noSePuede(ConMayuscula(Util::cannot("crear la carpeta", secuencia_, ec.value())));
  }
  for (const std::string& nota : EnlacesDondeEscribe(p_.carpeta, secuencia_)) ventana_.anotar(nota);
  for (const std::string& nota : BorrarNuevosDejados(p_.carpeta)) ventana_.anotar(nota);
  // The files of an earlier sweep leave Secuencia at once, into the sweep's temporary
  // folder, which goes with them when the sweep ends. None of them is opened again:
  // a file found there may be a link, or a file that someone else holds open.
  const fs::path apartados = temporal_.ruta() / "anteriores";
  std::vector<fs::path> anteriores;
  fs::create_directory(apartados, ec);
  if (!ApartarArchivosDeBarrido(secuencia_, apartados, anteriores, error)) return noSePuede(ConMayuscula(error));
  anteriores_.empezar(std::move(anteriores));
  // The template is read through a link, and its copy is a file of its own.
  if (const Util::Status copia =
          Util::copyFile(Util::findFile(p_.carpeta, "KAVOR.DAT"), Util::findFile(p_.carpeta, "KAVOR.BAK"));
      !copia.ok)
    return noSePuede(ConMayuscula(copia.error));

  r_.carpetaResultados = secuencia_;
  r_.tabla.lambda = opciones_.ModoLambda;
  if (!resultados_.abrir(secuencia_, opciones_.ModoLambda)) return noSePuede(resultados_.error());

  const auto detenido = [&] {
    return terminar(Estado::DetenidoPorUsuario,
                    {kTituloPrograma,
                     "Barrido detenido a petición del usuario con " + std::to_string(r_.pasosHechos) +
                         " de " + std::to_string(r_.pasosTotal) + " pasos hechos",
                     false});
  };

  ventana_.mostrarProgreso(0, r_.pasosTotal);
  for (;;) {
    if (ventana_.detenerPedido()) return detenido();
    const bool empezados = generar();
    if (!enVuelo_.empty()) mostrar(enVuelo_.front());

    // Designs in sweep order: each takes the force the step before it left.
    bool disenados = false;
    while (!opciones_.ModoLambda) {
      Paso* paso = buscar(porDisenar_);
      if (paso == nullptr || paso->etapa == Paso::Etapa::Fallido) break;
      if (paso->corrida == 1) {
        if (paso->etapa != Paso::Etapa::PorDisenar) break;  // its first run is still to come
        disenar(*paso);
        disenados = true;
        anotarFallo(*paso);
      }
      ++porDisenar_;
    }

    // Rows in sweep order, as soon as every earlier step has its own.
    bool cerrados = false;
    while (!enVuelo_.empty()) {
      Paso& paso = enVuelo_.front();
      mostrar(paso);
      // Its copies are in Secuencia already: a step is left for its row only when they
      // are whole.
      if (paso.etapa == Paso::Etapa::PorCerrar) fila(paso);
      if (paso.etapa == Paso::Etapa::PorCerrar) {
        cerrar(paso);
        enVuelo_.pop_front();
        ++r_.pasosHechos;
        cerrados = true;
        ventana_.mostrarProgreso(r_.pasosHechos, r_.pasosTotal);
        if (opciones_.detenerTrasFila > 0 && r_.pasosHechos == opciones_.detenerTrasFila) return detenido();
        if (ventana_.detenerPedido()) return detenido();
        continue;
      }
      if (paso.etapa == Paso::Etapa::Fallido) {
        const FalloPaso f = *paso.fallo;
        const int k = paso.k;
        cerrar(paso);
        enVuelo_.pop_front();
        if (f.esperaCorta)
          return terminar(Estado::DetenidoPorError, {kTituloEspera, std::string(kTextoEspera) + "\n" + f.detalle, true});
        return terminar(Estado::DetenidoPorError,
                        {kTituloError, "Error inesperado en iteración " + std::to_string(k) + ", depurar\n" + f.detalle,
                         false});
      }
      break;
    }
    if (enVuelo_.empty() && siguiente_ > r_.pasosTotal) break;
    if (cerrados || empezados || disenados) continue;  // the front may have moved: look again

    if (cuadrilla_.pendientes() == 0)
      return noSePuede("El barrido no puede seguir: ningún paso espera al motor");
    for (int k : cuadrilla_.esperar(kRodaja))
      if (Paso* paso = buscar(k)) recibir(*paso);
    ventana_.procesarEventos();
  }
  return terminar(Estado::Completado, {});
}

}  // namespace

Resultado Barrer(Ventana& ventana, const Opciones& opciones, const SweepPreparado& preparado) {
  Barrido barrido(ventana, opciones, preparado);
  return barrido.ejecutar();
}

}  // namespace Secuenciador
