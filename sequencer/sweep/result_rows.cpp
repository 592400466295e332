/*
 * Joins a row's values into one line without a trailing blank or line end; no values give an empty
 * string.
 */
#include "sequencer/sweep/result_rows.h"

#include "sequencer/util/number_text.h"

namespace Secuenciador {

std::string TextoFila(const std::vector<float>& valores) {
  std::string linea;
  for (float v : valores) {
    if (!linea.empty()) linea += ' ';
    linea += Util::shortestText(v, ',');
  }
  return linea;
}

}  // namespace Secuenciador
