/*
 * Serves the sweep with a steady clock, file copies and deletions, the search for the engine, a
 * row writer and a run of one program that blocks its caller until it is over. File operations
 * answer false on failure, the copy and the deletion also filling `error`; the search answers with
 * nothing, and a run tells its outcome in `fin`. The search makes its paths absolute because a run
 * starts in another working folder, where a relative one would point elsewhere.
 */
#include "sequencer/sweep/os_services.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "sequencer/util/folder.h"

namespace Secuenciador {

namespace fs = std::filesystem;

double Reloj() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool CopiarSobre(const fs::path& origen, const fs::path& destino, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(origen, ec)) {
    error = "no existe " + origen.string();
    return false;
  }
  // A copy onto itself would truncate the file on some systems.
  if (fs::exists(destino, ec) && fs::equivalent(origen, destino, ec)) return true;
  fs::copy_file(origen, destino, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    error = "no se puede copiar " + origen.string() + " sobre " + destino.string() + ": " +
            ec.message();
    return false;
  }
  return true;
}

bool Borrar(const fs::path& archivo, std::string& error) {
  std::error_code ec;
  // A file that is not there leaves `ec` clear, so deleting it counts as success; the value
  // remove() returns is not needed.
  fs::remove(archivo, ec);
  if (ec) {
    error = "no se puede borrar " + archivo.string() + ": " + ec.message();
    return false;
  }
  return true;
}

namespace {

bool esEjecutable(const fs::path& archivo) {
  std::error_code ec;
  if (!fs::is_regular_file(archivo, ec)) return false;
  const fs::perms p = fs::status(archivo, ec).permissions();
  // When status() fails it reports perms::unknown, which has all permission bits set, so the mask
  // alone would take the file for executable; `ec` has to be looked at too.
  return !ec && (p & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
                    fs::perms::none;
}

std::optional<fs::path> motorEn(const fs::path& carpeta) {
  if (carpeta.empty()) return std::nullopt;
  for (const char* nombre : {"kavor2", "KAVOR2.EXE"}) {
    const fs::path candidato = Util::findFile(carpeta, nombre);
    if (esEjecutable(candidato)) return fs::absolute(candidato);
  }
  return std::nullopt;
}

fs::path carpetaDelEjecutable() {
  // Qt knows the program's folder only once an application object exists; without one the link in
  // /proc is read. An empty path means unknown, and motorEn() finds nothing in it.
  if (QCoreApplication::instance() != nullptr)
    return fs::path(QCoreApplication::applicationDirPath().toStdString());
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

std::optional<fs::path> BuscarMotor(const fs::path& carpeta, const fs::path& carpetaPrograma) {
  if (auto m = motorEn(carpeta)) return m;
  if (auto m = motorEn(carpetaPrograma.empty() ? carpetaDelEjecutable() : carpetaPrograma)) return m;
  for (const char* nombre : {"kavor2", "KAVOR2.EXE", "kavor2.exe"}) {
    const QString enPath = QStandardPaths::findExecutable(QString::fromLatin1(nombre));
    if (!enPath.isEmpty()) return fs::path(enPath.toStdString());
  }
  return std::nullopt;
}

bool ArchivoFilas::abrir(const fs::path& archivo, std::string finLinea) {
  finLinea_ = std::move(finLinea);
  out_.open(archivo, std::ios::binary | std::ios::trunc);
  return out_.is_open();
}

bool ArchivoFilas::escribir(const std::string& linea) {
  out_ << linea << finLinea_;
  // Without the flush a row could sit in the stream's buffer while others read the file. A failed
  // write leaves the stream in error, so later rows return false as well.
  out_.flush();
  return static_cast<bool>(out_);
}

void ArchivoFilas::cerrar() {
  if (out_.is_open()) out_.close();
}

EjecucionMotor EjecutarPrograma(const fs::path& programa, const fs::path& carpeta, double dt,
                                double esperaMaxima, const std::function<void()>& eventos,
                                const std::function<bool()>& detener) {
  EjecucionMotor r;
  const double inicio = Reloj();
  QProcess proceso;
  proceso.setWorkingDirectory(QString::fromStdString(carpeta.string()));
  proceso.setProcessChannelMode(QProcess::MergedChannels);
  proceso.setStandardInputFile(QProcess::nullDevice());
  // The program itself, with no arguments: no shell reads its name.
  proceso.start(QString::fromStdString(programa.string()), QStringList());
  if (!proceso.waitForStarted(10000)) {
    r.fin = EjecucionMotor::Fin::NoArranco;
    r.salida = proceso.errorString().toStdString();
    r.duracion = Reloj() - inicio;
    return r;
  }

  // Slices of a few milliseconds: the window's events run between them, and the wait
  // ends within a slice of the process's end.
  constexpr int kRodaja = 5;  // ms
  // Negative values count as zero. With dt = 0.2 and esperaMaxima = 5 the process is stopped after
  // 5.2 s; one that ends at 0.05 s still holds the caller until 0.2 s.
  const double limite = std::max(dt, 0.0) + std::max(esperaMaxima, 0.0);
  bool enMarcha = true;
  const auto terminar = [&](EjecucionMotor::Fin fin) {
    if (proceso.state() != QProcess::NotRunning) {
      proceso.kill();
      proceso.waitForFinished(5000);
    }
    r.fin = fin;
    r.salida = QString::fromLocal8Bit(proceso.readAll()).toStdString();
    r.duracion = Reloj() - inicio;
    return r;
  };
  for (;;) {
    // Events go first, so a stop asked for while they run is seen in this same turn.
    if (eventos) eventos();
    if (detener && detener()) return terminar(EjecucionMotor::Fin::Detenido);
    const double transcurrido = Reloj() - inicio;
    if (enMarcha) {
      // The process can end while eventos() handles Qt's events. waitForFinished() returns false
      // for a process no longer running, so the state is asked first; otherwise that end would
      // pass unnoticed until the bound.
      if (proceso.state() == QProcess::NotRunning || proceso.waitForFinished(kRodaja)) {
        enMarcha = false;
        continue;
      }
      if (Reloj() - inicio > limite) return terminar(EjecucionMotor::Fin::FueraDePlazo);
    } else {
      if (transcurrido >= dt) break;
      const double resta = dt - transcurrido;
      // With 12.3 ms left this sleeps 5 ms; under 1 ms the cast gives 0 and the loop turns without
      // sleeping until dt is reached.
      QThread::msleep(static_cast<unsigned long>(std::clamp(resta * 1000.0, 0.0, double(kRodaja))));
    }
  }
  r.salida = QString::fromLocal8Bit(proceso.readAll()).toStdString();
  if (proceso.exitStatus() == QProcess::CrashExit) {
    r.codigoSalida = -1;
    if (!r.salida.empty() && r.salida.back() != '\n') r.salida += '\n';
    r.salida += "el proceso terminó de forma anormal";
  } else {
    r.codigoSalida = proceso.exitCode();
  }
  r.duracion = Reloj() - inicio;
  return r;
}

}  // namespace Secuenciador
