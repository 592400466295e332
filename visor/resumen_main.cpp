// kavor-resumen DIR: the summary of the run in folder DIR.
#include <cstring>
#include <iostream>

#include "visor/modelo/reader.h"
#include "visor/resumen.h"

namespace {

constexpr const char* kHelp =
    "Uso: kavor-resumen CARPETA\n"
    "Resume en una pantalla el cálculo de kavor2 guardado en CARPETA (kavor.res y sus\n"
    "tablas): datos del tablero, veredicto de cada comprobación de tensiones con el\n"
    "número de puntos por encima de su límite, fuerzas de pretensado necesarias y\n"
    "adoptadas con sus tendones, flecha máxima y dónde está el informe.\n"
    "\n"
    "  --help     muestra esta ayuda\n"
    "  --version  muestra la versión\n"
    "\n"
    "Estado de salida: 0 informe leído (los avisos van a la salida de errores),\n"
    "1 no hay informe legible, 2 error de uso.\n";

}  // namespace

int main(int argc, char** argv) {
  // The options count only as the sole argument; with anything beside them the call falls through
  // to the usage error.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kHelp;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "kavor-resumen " << KAVOR_VERSION << '\n';
    return 0;
  }
  // The count is tested first, so argv[1] is read only when it exists. A folder whose name begins
  // with a dash has to be given as "./-name".
  if (argc != 2 || argv[1][0] == '-') {
    std::cerr << "kavor-resumen: se esperaba una carpeta\n" << "Uso: kavor-resumen CARPETA (o --help)\n";
    return 2;
  }
  const kavor::modelo::Model m = kavor::modelo::readRunFolder(argv[1]);
  // Messages go out before the check of reportRead, so status 1 still comes with its reasons, and
  // standard output carries the summary alone.
  for (const kavor::modelo::Message& msg : m.messages) {
    std::cerr << "kavor-resumen: " << msg.file;
    // A message without a positive line number names just the file.
    if (msg.line > 0) std::cerr << ", línea " << msg.line;
    std::cerr << ": " << msg.text << '\n';
  }
  if (!m.reportRead) return 1;
  std::cout << kavor::modelo::summary(m);
  return 0;
}
