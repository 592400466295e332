#include "sequencer/sweep/cerrojo_carpeta.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "sequencer/util/folder.h"
#include "sequencer/util/safe_file.h"

namespace Secuenciador {

namespace fs = std::filesystem;

namespace {

std::string textoError(int numero) { return Util::systemReason(numero); }

// What the holder wrote: "pid=<n>" and "inicio=<date and time>" lines. Read through the
// descriptor already open, so it is the file the holder locked.
std::string quienLoTiene(int fd) {
  std::string texto;
  char trozo[256];
  for (ssize_t n; texto.size() < 4096 && (n = ::pread(fd, trozo, sizeof trozo, off_t(texto.size()))) > 0;)
    texto.append(trozo, static_cast<std::size_t>(n));
  std::string pid, inicio;
  std::string_view resto(texto);
  while (!resto.empty()) {
    const std::size_t fin = resto.find('\n');
    const std::string_view linea = resto.substr(0, fin);
    resto = fin == std::string_view::npos ? std::string_view() : resto.substr(fin + 1);
    if (linea.starts_with("pid=")) pid = linea.substr(4);
    if (linea.starts_with("inicio=")) inicio = linea.substr(7);
  }
  std::string r;
  if (!inicio.empty()) r += " desde el " + inicio;
  if (!pid.empty()) r += " (proceso " + pid + ")";
  return r;
}

std::string ahora() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char texto[32];
  std::strftime(texto, sizeof texto, "%d/%m/%Y a las %H:%M:%S", &local);
  return texto;
}

}  // namespace

CerrojoCarpeta::Toma CerrojoCarpeta::tomar(const fs::path& carpeta) {
  soltar();
  mensaje_.clear();
  // The file may be removed by its last holder between our open and our lock; a lock
  // on a file that no longer has its name locks nothing, so try again on the new one.
  for (int intento = 0; intento < 20; ++intento) {
    const fs::path archivo = Util::findFile(carpeta, kArchivoCerrojo);
    // Not inherited by the engine: the lock is this process's alone. The file is
    // written in place, so a link at its name is refused, never followed; nor is
    // anything waited on that is no file.
    const int fd = ::open(archivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && errno == ELOOP) {
      mensaje_ = archivo.string() + " es un enlace simbólico: el barrido no escribe a través de él. Bórrelo (un "
                 "barrido que termina borra su archivo de bloqueo) y vuelva a secuenciar.";
      return Toma::Enlace;
    }
    if (fd < 0) {
      mensaje_ = "No se puede crear el archivo de bloqueo " + archivo.string() + ": " + textoError(errno);
      return Toma::Error;
    }
    struct stat tipo {};
    if (::fstat(fd, &tipo) != 0 || !S_ISREG(tipo.st_mode)) {
      ::close(fd);
      mensaje_ = archivo.string() + " no es un archivo: el barrido no escribe en él. Bórrelo y vuelva a secuenciar.";
      return Toma::Enlace;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int e = errno;
      if (e == EWOULDBLOCK) {
        mensaje_ = "Otro barrido está en marcha en la carpeta " + carpeta.string() + quienLoTiene(fd) +
                   ". Espere a que termine o deténgalo antes de secuenciar aquí.";
        ::close(fd);
        return Toma::Ocupado;
      }
      ::close(fd);
      mensaje_ = "No se puede bloquear " + archivo.string() + ": " + textoError(e);
      return Toma::Error;
    }
    struct stat abierto{}, nombrado{};
    if (::fstat(fd, &abierto) != 0 || ::stat(archivo.c_str(), &nombrado) != 0 ||
        abierto.st_dev != nombrado.st_dev || abierto.st_ino != nombrado.st_ino) {
      ::close(fd);
      continue;
    }
    const std::string quien = "pid=" + std::to_string(::getpid()) + "\ninicio=" + ahora() + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, quien.data(), quien.size(), 0) != ssize_t(quien.size())) {
      // The lock holds without the note; a refused sweep just cannot say since when.
    }
    fd_ = fd;
    archivo_ = archivo;
    return Toma::Tomado;
  }
  mensaje_ = "No se puede tomar el bloqueo de la carpeta " + carpeta.string();
  return Toma::Error;
}

void CerrojoCarpeta::soltar() {
  if (fd_ < 0) return;
  // The name goes first, while the lock still holds, so no one else takes a file that
  // is about to vanish.
  ::unlink(archivo_.c_str());
  ::close(fd_);
  fd_ = -1;
  archivo_.clear();
}

}  // namespace Secuenciador
