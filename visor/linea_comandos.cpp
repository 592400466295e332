/*
 * Turns the program's arguments into an Orden and holds the help text. leerOrden takes out the
 * unit option first, then looks for help or version, and then reads a writing mode with its file
 * and folder, or a single folder for the window. Mistakes come back in the Orden itself, as the
 * mode Error with a message, so the caller has to look at `modo` before using the other fields.
 */
#include "visor/linea_comandos.h"

namespace visor {

// The pointer is const, which would make the name local to this file; the extern declaration in
// the header is what lets other files link to it.
const char* const kAyuda =
    "Uso: kavor-visor [CARPETA]\n"
    "     kavor-visor [--unidades t|si] --pdf ARCHIVO.pdf CARPETA\n"
    "     kavor-visor --json ARCHIVO.json CARPETA\n"
    "\n"
    "Muestra los resultados de un cálculo de kavor2: lee el informe kavor.res y las tablas\n"
    "de la carpeta (GEOM.TXT, MOMENTAC.TXT, TRAZADO.TXT, HIPRET.TXT, PERDIDAS.TXT, FALLO.TXT).\n"
    "Sin opciones abre la ventana con los diagramas de cada etapa: momentos flectores por\n"
    "caso de carga con sus envolventes, cortantes, reacciones, trazado de cada grupo de\n"
    "tendones, fuerza de pretensado, tensiones frente a sus límites y flechas. Sin CARPETA\n"
    "la pide en un diálogo. Los momentos flectores se dibujan del lado traccionado\n"
    "(positivos hacia abajo); el menú Ver los dibuja al revés y elige las unidades.\n"
    "Los números llevan coma decimal; las flechas van en mm.\n"
    "Los diagramas pasan por todas las secciones de control (SECCIONES.TXT de\n"
    "kavor2 --completo; si falta, el visor calcula el tablero en una carpeta temporal\n"
    "y lo usa si da el mismo kavor.res); si no, por las secciones del informe.\n"
    "\n"
    "Opciones:\n"
    "  --pdf ARCHIVO CARPETA   escribe la memoria de cálculo en PDF (A4) y termina\n"
    "  --json ARCHIVO CARPETA  escribe los resultados en JSON ('-': salida estándar) y termina\n"
    "                          (los números del JSON son los de los archivos, en T, T·m y m)\n"
    "  --unidades t            con --pdf: fuerzas en T y T·m, tensiones en T/m² (por omisión)\n"
    "  --unidades si           con --pdf: fuerzas en kN y kN·m, tensiones en MPa\n"
    "                          (1 T = 9,80665 kN)\n"
    "  --help                  muestra esta ayuda y termina\n"
    "  --version               muestra la versión y termina\n"
    "\n"
    "--pdf y --json no necesitan pantalla. Estado de salida: 0 si se leyó el informe (los\n"
    "avisos van a la salida de errores), 1 si no hay un informe legible o el archivo no se\n"
    "puede escribir, 2 si la orden no es válida o ARCHIVO es uno de los archivos que se leen\n"
    "(entonces no se escribe nada).\n";

Orden leerOrden(const std::vector<std::string>& todos) {
  Orden orden;
  // Marks the shared `orden` as an error and returns a copy, so a check can refuse and leave in
  // one statement.
  auto error = [&](std::string texto) {
    orden.modo = Orden::Modo::Error;
    orden.error = std::move(texto);
    return orden;
  };
  // "--unidades X" may come anywhere; the rest is read without it.
  std::vector<std::string> a;
  bool conUnidades = false;
  for (std::size_t i = 0; i < todos.size(); ++i) {
    if (todos[i] != "--unidades") {
      a.push_back(todos[i]);
      continue;
    }
    // The length is tested first, so the next argument is read only if there is one.
    if (i + 1 == todos.size() || (todos[i + 1] != "t" && todos[i + 1] != "si"))
      return error("--unidades espera t o si");
    // ++i steps over the value, so it is not taken for a folder. If the option is repeated the
    // last one counts: "si" and then "t" leaves false.
    orden.unidadesSi = todos[++i] == "si";
    conUnidades = true;
  }
  // Help and version count wherever they stand, even after --pdf, and the first of them wins. A
  // wrong --unidades has already returned by now.
  for (const std::string& s : a) {
    if (s == "--help" || s == "-h") {
      orden.modo = Orden::Modo::Ayuda;
      return orden;
    }
    if (s == "--version") {
      orden.modo = Orden::Modo::Version;
      return orden;
    }
  }
  if (a.empty()) return orden;
  if (a[0] == "--pdf" || a[0] == "--json") {
    const std::string opcion = a[0];
    // Exactly the option, the file and the folder: a missing argument and one too many are both
    // refused.
    if (a.size() != 3) return error(opcion + " necesita un ARCHIVO y una CARPETA");
    orden.modo = opcion == "--pdf" ? Orden::Modo::Pdf : Orden::Modo::Json;
    orden.archivo = a[1];
    orden.carpeta = a[2];
    if (orden.archivo.empty() || orden.carpeta.empty()) return error(opcion + ": ARCHIVO y CARPETA no pueden estar vacíos");
    if (orden.modo == Orden::Modo::Pdf && orden.archivo == "-") return error("--pdf no escribe en la salida estándar");
    if (conUnidades && orden.modo != Orden::Modo::Pdf) return error("--unidades solo vale con --pdf");
    return orden;
  }
  if (conUnidades) return error("--unidades solo vale con --pdf (en la ventana, menú Ver)");
  // A lone "-" is not treated as an option, hence the test of the length.
  if (a[0].size() > 1 && a[0][0] == '-') return error("opción desconocida: " + a[0]);
  if (a.size() > 1) return error("sobra el argumento " + a[1]);
  orden.carpeta = a[0];
  return orden;
}

}  // namespace visor
