// libFuzzer target over the reader of the sweep's result tables (Secuencia.txt and
// Lambda.txt, as --solo-graficos takes them back from disk), and over what is made of
// a table it accepts: the summary and the series of the sweep charts. The first byte
// chooses the kind of table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sequencer/sweep/resumen.h"
#include "sequencer/sweep/series_barrido.h"
#include "sequencer/sweep/tabla_resultados.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool lambda = (data[0] & 1) != 0;
  const std::string_view contenido(reinterpret_cast<const char*>(data + 1), size - 1);
  const Secuenciador::LecturaTabla r = Secuenciador::LeerTablaResultados("Secuencia.txt", contenido, lambda);
  if (!r.ok) return 0;
  (void)Secuenciador::TextoResumen(r.tabla, "Secuencia", 0);
  for (const Secuenciador::GraficoBarrido g : Secuenciador::GraficosDeTabla(r.tabla))
    (void)Secuenciador::SeriesPorCanto(r.tabla, g);
  if (!r.tabla.lambda) (void)Secuenciador::CeldasMapa(r.tabla);
  return 0;
}
