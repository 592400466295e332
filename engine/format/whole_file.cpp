/*
 * Replaces a file through a temporary one, whose steps run in a fixed order: create, set the mode,
 * write, sync, close, rename. The target's name is touched only by the last step, and a failure at
 * an earlier one ends in `fallo`, which removes the temporary.
 */
#include "engine/format/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "engine/format/system_reason.h"

namespace kavor {

bool writeWholeFile(const std::string& ruta, std::string_view datos, std::string& error) {
  const std::filesystem::path destino(ruta);
  const std::filesystem::path carpeta = destino.has_parent_path() ? destino.parent_path() : ".";
  // The same folder keeps the rename within one file system; mkstemp then puts the real name over
  // the X's in this string.
  std::string temporal = (carpeta / ("." + destino.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporal.data());
  if (fd < 0) {
    error = "no se puede escribir " + ruta + ": " + systemReason(errno);
    return false;
  }
  const auto fallo = [&](const char* que, int numero) {
    error = std::string(que) + " " + ruta + ": " + systemReason(numero);
    ::unlink(temporal.c_str());
    return false;
  };
  // mkstemp makes the file for its owner alone; an output is for anyone to read, as
  // the umask allows.
  const mode_t mascara = ::umask(0);
  ::umask(mascara);
  if (::fchmod(fd, 0666 & ~mascara) != 0) {
    // Kept before close, which may change errno.
    const int e = errno;
    ::close(fd);
    return fallo("no se puede escribir", e);
  }
  for (std::size_t hecho = 0; hecho < datos.size();) {
    const ssize_t n = ::write(fd, datos.data() + hecho, datos.size() - hecho);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      return fallo("no se puede escribir", e);
    }
    // A write may take only part of the data, so the next one starts after it.
    hecho += static_cast<std::size_t>(n);
  }
  // Synced before the rename, so that the name does not pass to data still unwritten.
  if (::fsync(fd) != 0) {
    const int e = errno;
    ::close(fd);
    return fallo("no se puede escribir", e);
  }
  if (::close(fd) != 0) return fallo("no se puede cerrar", errno);
  if (::rename(temporal.c_str(), ruta.c_str()) != 0) return fallo("no se puede escribir", errno);
  return true;
}

}  // namespace kavor
