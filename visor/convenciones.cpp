/*
 * Turns diagrams built in the report's units into the ones shown, and keeps the user's choice in
 * QSettings. The unit text of the y axis decides whether a diagram is converted; the factor then
 * goes over everything measured on that axis, and moments also get their direction. The originals
 * are not changed, so each new choice must start from them.
 */
#include "visor/convenciones.h"

#include <optional>

#include <QSettings>

namespace visor {

using Util::Magnitud;

namespace {

// Reading and saving share these keys; renaming one would lose the choice already stored.
const QString kClaveUnidades = QStringLiteral("dibujo/unidades");
const QString kClaveMomentos = QStringLiteral("dibujo/momentosDelLadoTraccionado");

// The diagrams are built in the report's units: the unit of an axis says what it
// measures.
std::optional<Magnitud> magnitudDe(const QString& unidad) {
  if (unidad == QStringLiteral("T·m")) return Magnitud::Momento;
  if (unidad == QStringLiteral("T")) return Magnitud::Fuerza;
  if (unidad == QStringLiteral("T/m")) return Magnitud::FuerzaPorMetro;
  if (unidad == QStringLiteral("T/m²")) return Magnitud::Tension;
  return std::nullopt;
}

// A NaN point, which marks a gap in a curve, stays NaN after the product.
void escalar(std::vector<QPointF>& puntos, double f) {
  for (QPointF& p : puntos) p.setY(p.y() * f);
}

}  // namespace

graficos::Grafico aplicar(const graficos::Grafico& original, const Convenciones& c) {
  graficos::Grafico g = original;
  const std::optional<Magnitud> m = magnitudDe(g.y.unidad);
  // Axes in other units, such as deflections in mm or levels in m, come back unchanged.
  if (!m) return g;
  const double f = Util::Factor(*m, c.unidades);
  if (f != 1.0) {
    // Series, bands, horizontal lines and axis limits must scale together: with a factor of 10, a
    // stress of 150 under a limit of 200 becomes 1500 under 2000.
    for (graficos::Serie& s : g.series) escalar(s.puntos, f);
    for (graficos::Banda& b : g.bandas) {
      escalar(b.superior, f);
      escalar(b.inferior, f);
    }
    for (graficos::LineaHorizontal& h : g.horizontales) h.y *= f;
    if (g.y.minimo) *g.y.minimo *= f;
    if (g.y.maximo) *g.y.maximo *= f;
  }
  g.y.unidad = QString::fromUtf8(Util::Unidad(*m, c.unidades));
  if (*m == Magnitud::Momento) {
    // Sagging moments are positive: drawn on the tension side they go below the axis,
    // so the axis grows downwards.
    g.y.invertido = c.momentosDelLadoTraccionado;
    g.y.sentido = c.momentosDelLadoTraccionado ? QStringLiteral("positivos abajo")
                                               : QStringLiteral("positivos arriba");
  }
  return g;
}

std::vector<DiagramasEtapa> aplicar(const std::vector<DiagramasEtapa>& etapas, const Convenciones& c) {
  std::vector<DiagramasEtapa> r = etapas;
  for (DiagramasEtapa& e : r)
    for (Diagrama& d : e.diagramas) d.grafico = aplicar(d.grafico, c);
  return r;
}

Convenciones leerConvenciones(const QSettings& ajustes) {
  Convenciones c;
  // A missing or unknown value leaves the default, tonnes. The text must match the one
  // guardarConvenciones writes.
  if (ajustes.value(kClaveUnidades).toString() == QStringLiteral("si")) c.unidades = Util::SistemaUnidades::Internacional;
  c.momentosDelLadoTraccionado = ajustes.value(kClaveMomentos, true).toBool();
  return c;
}

void guardarConvenciones(QSettings& ajustes, const Convenciones& c) {
  ajustes.setValue(kClaveUnidades, c.unidades == Util::SistemaUnidades::Internacional ? QStringLiteral("si")
                                                                                        : QStringLiteral("t"));
  ajustes.setValue(kClaveMomentos, c.momentosDelLadoTraccionado);
}

}  // namespace visor
