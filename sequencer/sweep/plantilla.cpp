/*
 * Judges from a template's lines whether a sweep can use it. ComprobarPlantilla() checks the
 * layout and stops at the first failure, while PlantillaNoSirve() weighs only the number of spans.
 * Both rest on the whole numbers at the start of the third line, and a record with fewer than
 * seven of them counts as unknown rather than wrong.
 */
#include "sequencer/sweep/plantilla.h"

#include <sstream>

#include "sequencer/sweep/step_files.h"

namespace Secuenciador {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// Whole numbers of a line, up to the first item that is not one; separators as the
// engine reads them.
std::vector<long> enteros(std::string linea) {
  for (char& c : linea)
    if (c == ',' || c == '\t' || c == '\r') c = ' ';
  std::istringstream in(linea);
  std::vector<long> v;
  std::string item;
  while (in >> item) {
    std::size_t usado = 0;
    long n = 0;
    try {
      n = std::stol(item, &usado);
    } catch (...) {
      break;
    }
    // stol() stops at the first character it cannot use: for "2.5" it reads 2 and uses 1 of 3
    // characters, so the list ends before that item instead of gaining a false 2.
    if (usado != item.size()) break;
    v.push_back(n);
  }
  return v;
}

}  // namespace

Util::Status ComprobarPlantilla(const std::vector<std::string>& lineas, int numVanos) {
  using Util::Status;
  const std::string vanos = std::to_string(numVanos) + (numVanos == 1 ? " vano" : " vanos");
  const int necesarias = lineasPaso(numVanos);
  // This goes first because it also guarantees that the third line exists for the checks below.
  // Two spans need 18 + 2·2 = 22 lines.
  if (static_cast<int>(lineas.size()) < necesarias)
    return Status::failure("La plantilla KAVOR.DAT tiene " + std::to_string(lineas.size()) +
                           " líneas; para " + vanos + " necesita al menos " +
                           std::to_string(necesarias) +
                           ": título, datos generales en las líneas 2 a 4, luces, fases, "
                           "tipo de sección, materiales y acciones, y un grupo de tendones "
                           "en la etapa 1 y otro en la situación final con una línea de "
                           "trazado por vano.");
  const std::string& l3 = lineas[2];
  // Stricter than enteros(): a leading blank or "3,1" is refused, because the second pass replaces
  // the character in the first column. The length test keeps l3[1] within the line.
  if (l3.size() < 2 || l3[0] != '3' || !blank(l3[1]))
    return Status::failure("La línea 3 de la plantilla KAVOR.DAT ha de empezar, en su primera "
                           "columna, por la opción de cálculo 3 seguida de un blanco (el segundo "
                           "cálculo de cada paso pone un 4 en su lugar); se encontró \"" +
                           l3 + "\".");
  // OPCION, CLASE, TIPOPUENTE, NVANOS, NTIPOS, NSCON, NETAPAS.
  const std::vector<long> generales = enteros(l3);
  // Indices count from 0, so generales[3] is the fourth value. "3 1 0 2 1 0 1" passes for two
  // spans; with fewer than seven numbers these checks are skipped and the template is accepted.
  if (generales.size() >= 7) {
    if (generales[1] == 0)
      return Status::failure("La plantilla KAVOR.DAT describe un tablero de hormigón armado "
                             "(CLASE = 0); el barrido necesita un tablero pretensado.");
    if (generales[3] != numVanos)
      return Status::failure("La plantilla KAVOR.DAT es de " + std::to_string(generales[3]) +
                             " vano(s) (cuarto valor de la línea 3) y el barrido es de " + vanos + ".");
    if (generales[4] != 1 || generales[6] != 1)
      return Status::failure("La plantilla KAVOR.DAT ha de tener un solo tipo de sección y una "
                             "sola etapa constructiva (quinto y séptimo valores de la línea 3 "
                             "iguales a 1).");
  }
  return Status{};
}

std::optional<int> VanosDePlantilla(const std::vector<std::string>& lineas) {
  if (lineas.size() < 3) return std::nullopt;
  const std::vector<long> generales = enteros(lineas[2]);
  if (generales.size() < 7) return std::nullopt;
  // Handed over as read, even when zero or negative; the range is the caller's to check.
  return static_cast<int>(generales[3]);
}

std::optional<std::string> PlantillaNoSirve(const std::vector<std::string>& lineas, int numVanos, bool lambda) {
  const std::optional<int> vanos = VanosDePlantilla(lineas);
  const auto texto = [](long n) { return std::to_string(n) + (n == 1 ? " vano" : " vanos"); };
  // Left empty when the spans are unknown; the messages below use it only where `vanos` holds a
  // value.
  const std::string deLaPlantilla =
      vanos ? "La plantilla KAVOR.DAT es de " + texto(*vanos) + " (cuarto valor de la línea 3)" : "";
  if (lambda) {
    if (vanos && *vanos != 2) return deLaPlantilla + " y el barrido lambda es de 2 vanos.";
    return std::nullopt;
  }
  // Only here does an unknown count refuse the template, since no other source gives the spans.
  // When the caller names a number, an unreadable record is let through.
  if (numVanos == 0) {
    if (!vanos)
      return "La línea 3 de la plantilla KAVOR.DAT no trae los siete datos generales y no dice el número de "
             "vanos (cuarto valor): indique el número de vanos del barrido.";
    if (*vanos < 1 || *vanos > 3) return deLaPlantilla + " y el barrido es de 1, 2 o 3 vanos.";
    return std::nullopt;
  }
  if (vanos && *vanos != numVanos) return deLaPlantilla + " y el barrido pedido es de " + texto(numVanos) + ".";
  return std::nullopt;
}

}  // namespace Secuenciador
