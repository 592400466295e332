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
  nombreTxt_ = base + ".txt";
  nombreCsv_ = base + ".csv";
  if (!txt_.abrir(secuencia / nombreTxt_) ||
      !txt_.escribir(lambda ? kCabeceraLambda : kCabeceraSecuencia)) {
    error_ = "No se puede escribir " + (secuencia / nombreTxt_).string();
    return false;
  }
  if (!csv_.abrir(secuencia / nombreCsv_, "\r\n") ||
      !csv_.escribir(std::string(kMarcaUtf8) + CabeceraCsv(lambda))) {
    error_ = "No se puede escribir " + (secuencia / nombreCsv_).string();
    return false;
  }
  return true;
}

bool ArchivosResultado::escribirFila(const std::vector<float>& valores) {
  if (!txt_.escribir(TextoFila(valores))) {
    error_ = "no se puede escribir " + nombreTxt_;
    return false;
  }
  if (!csv_.escribir(LineaCsv(valores))) {
    error_ = "no se puede escribir " + nombreCsv_;
    return false;
  }
  return true;
}

void ArchivosResultado::cerrar() {
  txt_.cerrar();
  csv_.cerrar();
}

}  // namespace Secuenciador
