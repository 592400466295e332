/*
 * Turns the finished result table into a verdict per row, a chosen design per span and the closing
 * text. TextoResumen() builds on ElegirPorLuz() and ContarQueCumplen(), which both judge a row
 * through CumpleTodo() and so through PrimerFallo(). The verdict columns exist only in design
 * mode, so each function that takes the table tests `lambda` before reading them.
 */
#include "sequencer/sweep/resumen.h"

#include "sequencer/util/number_text.h"

namespace Secuenciador {

std::string PrimerFallo(const std::vector<float>& fila) {
  // Paired by position with kComprobaciones, so both lists must keep the same order and length.
  // The row must reach as far as the ELU column; its size is not checked.
  const std::size_t columnas[] = {kVT, kVC, kST, kSC, kELU};
  for (std::size_t k = 0; k < 5; ++k)
    if (fila[columnas[k]] != 0) return kComprobaciones[k];
  return {};
}

std::vector<EleccionLuz> ElegirPorLuz(const TablaResultados& tabla) {
  std::vector<EleccionLuz> r;
  for (std::size_t k = 0; k < tabla.filas.size(); ++k) {
    const std::vector<float>& fila = tabla.filas[k];
    // Comes before the filter below, so a span where nothing passes still gets its entry with -1.
    // Only neighbouring rows are grouped, by exact equality, so the rows of a span must be
    // contiguous and carry the identical value.
    if (r.empty() || r.back().luz != fila[kLuz]) r.push_back({fila[kLuz], -1});
    if (tabla.lambda || !CumpleTodo(fila)) continue;
    EleccionLuz& e = r.back();
    if (e.fila < 0) {
      e.fila = static_cast<int>(k);
      continue;
    }
    const std::vector<float>& mejor = tabla.filas[static_cast<std::size_t>(e.fila)];
    // With Panc 9900 at depth 1.0, then 9900 at 0.8, then 12000 at 0.9, the second row replaces
    // the first and the third changes nothing. On a full tie the earlier row stays.
    if (fila[kPanc] < mejor[kPanc] || (fila[kPanc] == mejor[kPanc] && fila[kCanto] < mejor[kCanto]))
      e.fila = static_cast<int>(k);
  }
  return r;
}

int ContarQueCumplen(const TablaResultados& tabla) {
  if (tabla.lambda) return 0;
  int n = 0;
  for (const std::vector<float>& fila : tabla.filas) n += CumpleTodo(fila) ? 1 : 0;
  return n;
}

std::string TextoResumen(const TablaResultados& tabla, const std::filesystem::path& secuencia,
                         int pasosTotal) {
  const auto numero = [](float v) { return Util::shortestText(v, ','); };
  const std::string base = tabla.lambda ? "Lambda" : "Secuencia";
  const int filas = static_cast<int>(tabla.filas.size());
  std::string t = "Resultados en " + secuencia.string() + ":\n";
  t += "  " + base + ".txt y " + base + ".csv: una fila por paso (" + std::to_string(filas) +
       (filas == 1 ? " fila" : " filas");
  // Fewer rows than planned steps is the sign of a sweep that ended early.
  if (pasosTotal > filas) t += " de " + std::to_string(pasosTotal) + " pasos: el barrido no terminó";
  t += ")\n";
  t += "  KVR_<i>x<j>.DAT y KVR_<i>x<j>.RES: el archivo de datos y el informe de cada paso\n";
  if (tabla.lambda) return t;

  t += "Diseños que cumplen todas las comprobaciones (VT = VC = ST = SC = 0 y ELU = 0): " +
       std::to_string(ContarQueCumplen(tabla)) + " de " + std::to_string(filas) + "\n";
  t += "Por luz, el diseño que cumple con menor Panc:\n";
  for (const EleccionLuz& e : ElegirPorLuz(tabla)) {
    t += "  Luz " + numero(e.luz) + " m: ";
    if (e.fila < 0) {
      t += "ningún canto cumple\n";
      continue;
    }
    const std::vector<float>& f = tabla.filas[static_cast<std::size_t>(e.fila)];
    t += "canto " + numero(f[kCanto]) + " m, Panc " + numero(f[kPanc]) + " kN, " + numero(f[kCordones]) +
         " cordones 0,6\" y " + numero(f[kBarras]) + " barras Ø25\n";
  }
  return t;
}

}  // namespace Secuenciador
