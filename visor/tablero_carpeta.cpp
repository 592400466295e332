/*
 * Finds the data file of a run folder, reads it whole within a size limit and hands its bytes to
 * dibujoDeDatos, which returns the SVG text. A file that cannot be found or read gives an empty
 * string and a reason; errors inside the data do not, since they are told in the drawing itself.
 */
#include "visor/tablero_carpeta.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "engine/format/system_reason.h"
#include "visor/tablero/tablero_de_datos.h"

namespace visor {

std::string dibujoTableroDeCarpeta(const QString& carpeta, QString* motivo) {
  const QDir dir(carpeta);
  // kavor.dat in any case, the newest when several are.
  const QFileInfoList datos = dir.entryInfoList({QStringLiteral("kavor.dat")}, QDir::Files, QDir::Time);
  if (datos.isEmpty()) {
    if (motivo) *motivo = QStringLiteral("La carpeta %1 no tiene kavor.dat: no hay datos del tablero que dibujar.").arg(carpeta);
    return {};
  }
  // Read without waiting and only as a regular file (a FIFO named kavor.dat would block
  // the window); a deck is a few kilobytes, and a file far larger is not one.
  const QByteArray ruta = QFile::encodeName(datos.front().filePath());
  constexpr off_t kMaximo = 64 * 1024 * 1024;
  const auto noSePuede = [&](const std::string& por) {
    // Both values go into one arg call, so a % in the path is not taken for a place marker.
    if (motivo) *motivo = QStringLiteral("%1: no se puede leer: %2").arg(datos.front().filePath(), QString::fromStdString(por));
    return std::string();
  };
  // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
  const int fd = ::open(ruta.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return noSePuede(kavor::systemReason(errno));
  struct stat estado {};
  // Asked of the open descriptor and not of the path, so the file checked is the one read below.
  if (::fstat(fd, &estado) != 0 || !S_ISREG(estado.st_mode) || estado.st_size > kMaximo) {
    const int numero = errno;
    ::close(fd);
    if (!S_ISREG(estado.st_mode)) return noSePuede("no es un archivo normal");
    if (estado.st_size > kMaximo) return noSePuede("es demasiado grande para ser un kavor.dat");
    return noSePuede(kavor::systemReason(numero));
  }
  std::string contenido;
  char bloque[65536];
  for (;;) {
    const ssize_t n = ::read(fd, bloque, sizeof bloque);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept before close, which may change errno.
      const int numero = errno;
      ::close(fd);
      return noSePuede(kavor::systemReason(numero));
    }
    if (n == 0) break;
    contenido.append(bloque, static_cast<std::size_t>(n));
    // Checked again while reading, as the file may grow after fstat gave its size.
    if (contenido.size() > static_cast<std::size_t>(kMaximo)) {
      ::close(fd);
      return noSePuede("es demasiado grande para ser un kavor.dat");
    }
  }
  ::close(fd);
  return kavor::tablero::dibujoDeDatos(datos.front().fileName().toStdString(), contenido);
}

}  // namespace visor
