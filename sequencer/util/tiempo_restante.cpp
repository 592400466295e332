/*
 * Turns the mean time per finished step into a Spanish phrase for the time left, in seconds,
 * minutes or hours.
 */
#include "sequencer/util/tiempo_restante.h"

#include <cmath>
#include <cstdio>

namespace Util {

std::string TextoTiempoRestante(double transcurrido, int hechos, int total, int minimo) {
  // The negated comparison also turns away a NaN.
  if (hechos < minimo || hechos <= 0 || hechos >= total || !(transcurrido >= 0)) return {};
  const double restante = transcurrido / hechos * (total - hechos);
  char texto[64];
  // The limits follow the rounding: 59.6 s would print as 60 s, so it becomes 1 min 00 s.
  if (restante < 1.5) {
    std::snprintf(texto, sizeof texto, "queda alrededor de 1 s");
  } else if (restante < 59.5) {
    std::snprintf(texto, sizeof texto, "quedan unos %.0f s", std::round(restante));
  } else if (restante < 3599.5) {
    const long s = std::lround(restante);
    std::snprintf(texto, sizeof texto, "quedan unos %ld min %02ld s", s / 60, s % 60);
  } else {
    const long m = std::lround(restante / 60);
    std::snprintf(texto, sizeof texto, "quedan unas %ld h %02ld min", m / 60, m % 60);
  }
  return texto;
}

}  // namespace Util
