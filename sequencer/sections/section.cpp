#include "sequencer/sections/section.h"

#include <cmath>

#include "sequencer/util/number_text.h"

namespace Secciones {

double webSlope() {
  const float angle = 204.20352f;  // 65·π in single precision, in degrees·π
  return std::tan(static_cast<double>(angle) / 180.0);
}

SectionResult CalcularSeccion(const Dimensions& dimensions, float Hf) {
  SectionResult result;
  const double B = dimensions.B, Bv = dimensions.Bv, hh = dimensions.hh, H = Hf;
  const double t = webSlope();

  if (!std::isfinite(B) || !std::isfinite(Bv) || !std::isfinite(hh) || !std::isfinite(H)) {
    result.error = "dimensiones de la sección no válidas";
    return result;
  }
  const double soffit = 0.05 * Bv;  // drop of the cantilever soffit from tip to root
  const double hw = H - (soffit + hh);
  const double bb = B - 2.0 * (Bv + hw / t);
  if (!(hw > 0.0)) {
    result.error = "el canto H no llega por debajo del arranque de los voladizos (h + 0,05·Bv)";
    return result;
  }
  if (!(bb > 0.0)) {
    result.error = "el ancho inferior b de la sección resulta nulo o negativo";
    return result;
  }

  // Five parts: top slab, the two cantilever soffit triangles, the two side triangles
  // of the central body, its central rectangle, and the band between the cantilever
  // roots. Area, depth of centroid below the top fibre, own second moment.
  const double a1 = B * hh, d1 = hh / 2.0, i1 = B * hh * hh * hh / 12.0;
  const double a2 = 0.05 * Bv * Bv, d2 = hh + soffit / 3.0,
               i2 = 2.0 * Bv * soffit * soffit * soffit / 36.0;
  const double a3 = hw * hw / t, d3 = hh + soffit + hw / 3.0,
               i3 = (2.0 / 36.0) * (hw / t) * hw * hw * hw;
  const double a4 = bb * hw, d4 = hh + soffit + hw / 2.0, i4 = bb * hw * hw * hw / 12.0;
  const double a5 = soffit * (B - 2.0 * Bv);
  const double d5 = static_cast<float>(hh + soffit / 2.0);
  const double i5 = (B - 2.0 * Bv) * soffit * soffit * soffit / 12.0;

  const double A = a1 + a2 + a3 + a4 + a5;
  if (!(A > 0.0)) {
    result.error = "el área de la sección resulta nula o negativa";
    return result;
  }
  const double vsup = (a1 * d1 + a2 * d2 + a3 * d3 + a4 * d4 + a5 * d5) / A;
  const double vinf = H - vsup;
  const auto steiner = [vsup](double a, double d, double i0) {
    return a * (d - vsup) * (d - vsup) + i0;
  };
  // The band's term is held in single precision, as the engine's own tables are.
  const double term5 = static_cast<float>(steiner(a5, d5, i5));
  const double I = steiner(a1, d1, i1) + steiner(a2, d2, i2) + steiner(a3, d3, i3) +
                   steiner(a4, d4, i4) + term5;

  result.ok = true;
  result.section = Section{bb, A, I, vsup, vinf};
  result.texts.bb = Util::shortestText(Util::roundDecimals(bb, 3), ',');
  result.texts.A = Util::shortestText(Util::roundDecimals(A, 6), ',');
  result.texts.vsup = Util::shortestText(Util::roundDecimals(vsup, 3), ',');
  result.texts.vinf = Util::shortestText(Util::roundDecimals(vinf, 3), ',');
  result.texts.I = Util::shortestText(Util::roundDecimals(I, 6), ',');
  return result;
}

}  // namespace Secciones
