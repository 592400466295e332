// kavor-resumen [--unidades t|si] DIR: the summary of the run in folder DIR.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "visor/modelo/reader.h"
#include "visor/modelo/standard_output.h"
#include "visor/resumen.h"

namespace {

// The exit statuses listed here must match what main returns, and ExitStatuses in the test looks
// for the usage line word for word.
constexpr const char* kHelp =
    "Uso: kavor-resumen [--unidades t|si] CARPETA\n"
    "Resume en una pantalla el cálculo de kavor2 guardado en CARPETA (kavor.res y sus\n"
    "tablas): datos del tablero, veredicto de cada comprobación de tensiones con el\n"
    "número de puntos por encima de su límite, fuerzas de pretensado necesarias y\n"
    "adoptadas con sus tendones, flecha máxima y dónde está el informe.\n"
    "Los números llevan coma decimal; las flechas van en mm.\n"
    "\n"
    "  --unidades t   fuerzas en T y tensiones en T/m², como el informe (por omisión)\n"
    "  --unidades si  fuerzas en kN y tensiones en MPa (1 T = 9,80665 kN)\n"
    "  --help         muestra esta ayuda\n"
    "  --version      muestra la versión\n"
    "\n"
    "Estado de salida: 0 informe leído (los avisos van a la salida de errores),\n"
    "1 no hay informe legible o no se puede escribir la salida, 2 error de uso o la\n"
    "salida estándar va a uno de los archivos que se leen.\n";

}  // namespace

int main(int argc, char** argv) {
  // --help and --version count only as the sole argument; with anything after them they fall
  // through to the usage error.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kHelp;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "kavor-resumen " << KAVOR_VERSION << '\n';
    return 0;
  }
  Util::SistemaUnidades unidades = Util::SistemaUnidades::Toneladas;
  int primero = 1;
  if (argc >= 2 && std::strcmp(argv[1], "--unidades") == 0) {
    // The argc test keeps argv[2] from being read when --unidades comes last; a missing value and
    // an unknown one then share the same message.
    const std::optional<Util::SistemaUnidades> elegido = argc >= 3 ? Util::SistemaDeNombre(argv[2]) : std::nullopt;
    if (!elegido) {
      std::cerr << "kavor-resumen: --unidades espera t o si\n" << "Uso: kavor-resumen [--unidades t|si] CARPETA (o --help)\n";
      return 2;
    }
    unidades = *elegido;
    primero = 3;
  }
  // Exactly one argument must remain: argc is 2 without the option and 4 with it. The count is
  // tested first, so argv[primero] exists when its first character is read. A leading dash is
  // taken for a mistyped option; a folder with such a name can be given as ./-name.
  if (argc != primero + 1 || argv[primero][0] == '-') {
    std::cerr << "kavor-resumen: se esperaba una carpeta\n" << "Uso: kavor-resumen [--unidades t|si] CARPETA (o --help)\n";
    return 2;
  }
  const kavor::modelo::Model m = kavor::modelo::readRunFolder(argv[primero]);
  // Messages are printed before the reportRead test, so that a run ending in status 1 still says
  // why. The line number appears only when it is above zero.
  for (const kavor::modelo::Message& msg : m.messages) {
    std::cerr << "kavor-resumen: " << msg.file;
    if (msg.line > 0) std::cerr << ", línea " << msg.line;
    std::cerr << ": " << msg.text << '\n';
  }
  if (!m.reportRead) return 1;
  // Standard output sent into one of the files just read (kavor-resumen DIR >>
  // DIR/kavor.res) would write the summary into the run's own report.
  if (const kavor::modelo::InputFile* f = kavor::modelo::inputOpenOn(m, STDOUT_FILENO)) {
    std::cerr << "kavor-resumen: la salida estándar va a " << f->path
              << ", uno de los archivos que se leen: no se escribe en él\n";
    return 2;
  }
  std::cout.flush();
  std::string reason;
  // The summary is built in full before it is written. A failed write gives status 1, so a caller
  // doesn't take cut output for a good result.
  if (!kavor::modelo::writeStandardOutput(kavor::modelo::summary(m, unidades), reason)) {
    std::cerr << "kavor-resumen: no se puede escribir la salida estándar: " << reason << '\n';
    return 1;
  }
  return 0;
}
