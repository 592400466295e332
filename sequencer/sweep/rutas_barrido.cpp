/*
 * Turns what the system says about a sweep's paths into sentences for the engineer. Secuenciar
 * first makes the working folder absolute, then checks it and the engine, and passes each problem
 * through ConMayuscula before showing it. The checks return nothing for a usable path and create
 * or change nothing on disk.
 */
#include "sequencer/sweep/rutas_barrido.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <system_error>

#include "sequencer/util/safe_file.h"

namespace Secuenciador {

namespace fs = std::filesystem;

namespace {

// A path too long for a message is shown by its start.
std::string mostrar(const fs::path& ruta) {
  const std::string r = ruta.string();
  return r.size() <= 120 ? r : r.substr(0, 120) + "...";
}

std::string demasiadoLarga(const char* que, const fs::path& ruta) {
  // PATH_MAX counts the closing null, hence the 1 taken off; NAME_MAX does not.
  return "la ruta " + std::string(que) + " es demasiado larga para el sistema (" + std::to_string(ruta.string().size()) +
         " caracteres; admite " + std::to_string(PATH_MAX - 1) + " en toda la ruta y " + std::to_string(NAME_MAX) +
         " en cada nombre): " + mostrar(ruta);
}

}  // namespace

std::optional<std::string> ProblemaCarpetaDeTrabajo(const fs::path& carpeta) {
  struct stat st {};
  if (::stat(carpeta.c_str(), &st) != 0) {
    // Copied at once, since building the message may overwrite errno.
    const int e = errno;
    if (e == ENOENT) return "no existe la carpeta de trabajo " + mostrar(carpeta);
    if (e == ENAMETOOLONG) return demasiadoLarga("de la carpeta de trabajo", carpeta);
    if (e == ENOTDIR) return mostrar(carpeta) + " no es una carpeta";
    return Util::cannot("abrir la carpeta de trabajo", mostrar(carpeta), e);
  }
  if (!S_ISDIR(st.st_mode)) return mostrar(carpeta) + " no es una carpeta";
  return std::nullopt;
}

std::optional<std::string> ProblemaMotor(const fs::path& programa) {
  struct stat st {};
  if (::stat(programa.c_str(), &st) != 0) {
    const int e = errno;
    // ENOTDIR means that a parent in the path is a file, so no program can be there.
    if (e == ENOENT || e == ENOTDIR) return "no existe el programa de cálculo " + mostrar(programa);
    if (e == ENAMETOOLONG) return demasiadoLarga("del programa de cálculo", programa);
    return Util::cannot("abrir el programa de cálculo", mostrar(programa), e);
  }
  if (S_ISDIR(st.st_mode)) return mostrar(programa) + " no es un programa: es una carpeta";
  // stat follows links, so a link to an executable file passes.
  if (!S_ISREG(st.st_mode) || ::access(programa.c_str(), X_OK) != 0)
    return mostrar(programa) + " no es un programa que se pueda ejecutar";
  return std::nullopt;
}

std::optional<fs::path> CarpetaAbsoluta(const fs::path& carpeta, std::string& problema) {
  // An absolute path never depends on the current folder, even when that cannot be told.
  if (carpeta.is_absolute()) return carpeta;
  std::error_code ec;
  const fs::path actual = fs::current_path(ec);
  if (ec) {
    const int e = ec.value();
    problema = e == ENAMETOOLONG || e == ERANGE
                   ? "la ruta de la carpeta actual es demasiado larga para el sistema (admite " +
                         std::to_string(PATH_MAX - 1) + " caracteres)"
                   : "no se puede saber cuál es la carpeta actual: " + Util::systemReason(e);
    return std::nullopt;
  }
  // Joining an empty path would add a trailing separator: "/obra" would become "/obra/".
  return carpeta.empty() ? actual : actual / carpeta;
}

std::string ConMayuscula(std::string texto) {
  // The cast keeps bytes from 0x80 up from reaching toupper as negative values, which it does not
  // accept.
  if (!texto.empty()) texto[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(texto[0])));
  return texto;
}

}  // namespace Secuenciador
