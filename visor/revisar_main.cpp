// kavor-revisar [--listado] [--anotar SALIDA] [--dibujo ARCHIVO] [ARCHIVO]: the review
// of a kavor.dat before any run (visor/revisar).
#include <unistd.h>

#include <cerrno>

#include <string>
#include <string_view>
#include <vector>

#include "engine/format/system_reason.h"
#include "visor/revisar/revision.h"
#include "visor/tablero/dibujo_revisado.h"
#ifdef KAVOR_REVISAR_PNG
#include "visor/imagen_tablero.h"
#endif

namespace {

// Set when a line of the review could not be written out (a full disk, a closed pipe):
// the review is then not complete where the user reads it, and the program says so.
int fallidoEn = -1;
int errnoDeFallo = 0;

void escribir(int fd, std::string_view texto) {
  while (!texto.empty()) {
    const ssize_t n = ::write(fd, texto.data(), texto.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (fallidoEn < 0) {
        fallidoEn = fd;
        errnoDeFallo = n < 0 ? errno : EIO;
      }
      return;
    }
    texto.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const revisar::Salidas salidas{[](std::string_view t) { escribir(1, t); }, [](std::string_view t) { escribir(2, t); }};
  // The drawing of the deck, SVG always; PNG where the build has Qt to render it.
  const revisar::Dibujante dibujante = [](const kavor::DeckReading& lectura, const std::string& archivo,
                                          std::string& error) {
#ifdef KAVOR_REVISAR_PNG
    return kavor::tablero::guardarDibujo(lectura, archivo, error, visor::guardarTableroDesdeConsola);
#else
    return kavor::tablero::guardarDibujo(lectura, archivo, error);
#endif
  };
  const int estado = revisar::revisarMain(args, salidas, dibujante);
  if (fallidoEn == 1) {
    escribir(2, "kavor-revisar: no se pudo escribir la salida: " + kavor::systemReason(errnoDeFallo) + "\n");
    return estado == 0 ? 1 : estado;
  }
  return estado;
}
