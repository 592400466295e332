/*
 * Counts the steps of a range and computes the value of a step from its 1-based index. Values are
 * derived from the start of the range, not from the previous step, so rounding errors do not build
 * up.
 */
#include "sequencer/sweep/step_values.h"

#include <cmath>

#include "sequencer/util/number_text.h"

namespace Secuenciador {

namespace {
constexpr int kMaxPasos = 100000;
}

std::optional<int> ContarPasos(float ini, float fin, float paso) {
  if (!std::isfinite(ini) || !std::isfinite(fin) || !std::isfinite(paso)) return std::nullopt;
  if (!(paso > 0) || fin < ini) return std::nullopt;
  const float ratio = (fin - ini) / paso;
  // Bounds the ratio before the cast, since converting a float too large for int is undefined.
  if (!std::isfinite(ratio) || ratio > kMaxPasos) return std::nullopt;
  return static_cast<int>(std::nearbyint(ratio));
}

double LuzPaso(const SweepParameters& p, int i) {
  const float L = p.LuzIni + static_cast<float>(i - 1) * p.PasoLuz;
  return Util::roundDecimals(L, 3);
}

float CantoPaso(const SweepParameters& p, int j) {
  const float H = p.Hini + static_cast<float>(j - 1) * p.PasoH;
  return static_cast<float>(Util::roundDecimals(H, 3));
}

}  // namespace Secuenciador
