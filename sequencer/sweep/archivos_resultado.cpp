/*
 * Turns each row of values into two lines, blank-separated for the table and ';'-separated for the
 * CSV, and appends them in that order. A failure in either leaves its message in error_.
 */
#include "sequencer/sweep/archivos_resultado.h"

#include "sequencer/sweep/leyenda.h"
#include "sequencer/util/number_text.h"

namespace Secuenciador {

namespace {

std::string unir(const std::vector<float>& valores, char separador) {
  std::string linea;
  for (float v : valores) {
    if (!linea.empty()) linea += separador;
    linea += Util::shortestText(v, ',');
  }
  return linea;
}

constexpr const char* kMarcaUtf8 = "\xEF\xBB\xBF";

}  // namespace

std::string TextoFila(const std::vector<float>& valores) { return unir(valores, ' '); }

std::string LineaCsv(const std::vector<float>& valores) { return unir(valores, ';'); }

bool ArchivosResultado::abrir(const std::filesystem::path& secuencia, bool lambda) {
  const std::string base = lambda ? "Lambda" : "Secuencia";
  Util::Status s = txt_.create(secuencia / (base + ".txt"), lambda ? kCabeceraLambda : kCabeceraSecuencia);
  if (s.ok) s = csv_.create(secuencia / (base + ".csv"), std::string(kMarcaUtf8) + CabeceraCsv(lambda), "\r\n");
  error_ = s.error;
  return s.ok;
}

bool ArchivosResultado::escribirFila(const std::vector<float>& valores) {
  // Taken before the append, this length is where the table is cut back to if the CSV then refuses
  // the row.
  const off_t antes = txt_.size();
  Util::Status s = txt_.append(TextoFila(valores));
  if (s.ok) {
    s = csv_.append(LineaCsv(valores));
    if (!s.ok) txt_.cutTo(antes);  // the row goes from the table too
  }
  error_ = s.error;
  return s.ok;
}

Util::Status ArchivosResultado::cerrar() {
  // Both files are closed even if the first close fails; when both fail, the table's status is the
  // one returned.
  const Util::Status txt = txt_.close(), csv = csv_.close();
  return txt.ok ? csv : txt;
}

}  // namespace Secuenciador
