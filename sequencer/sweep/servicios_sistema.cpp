/*
 * Reads a monotonic clock and finds the engine's executable. BuscarMotor tries one place after
 * another and returns at the first hit; motorEn checks a single folder, and carpetaDelEjecutable
 * supplies the second one when the caller names none. Nothing is cached, so each call searches
 * again.
 */
#include "sequencer/sweep/servicios_sistema.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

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

namespace {

bool esEjecutable(const fs::path& archivo) {
  // With ec, a missing or unreadable path gives false instead of an exception.
  std::error_code ec;
  if (!fs::is_regular_file(archivo, ec)) return false;
  const fs::perms p = fs::status(archivo, ec).permissions();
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
  // applicationDirPath() needs the application object; without one the /proc link is read, and a
  // failure there gives an empty path, which motorEn turns down.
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
  // findExecutable takes the name as spelt, hence a third spelling.
  for (const char* nombre : {"kavor2", "KAVOR2.EXE", "kavor2.exe"}) {
    const QString enPath = QStandardPaths::findExecutable(QString::fromLatin1(nombre));
    if (!enPath.isEmpty()) return fs::path(enPath.toStdString());
  }
  return std::nullopt;
}

}  // namespace Secuenciador
