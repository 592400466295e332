#include "graficos/lectura.h"

#include <cmath>

namespace graficos {

namespace {

bool finito(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

QString conUnidad(double v, const Eje& e) {
  return e.unidad.isEmpty() ? numero(v) : numero(v) + QLatin1Char(' ') + e.unidad;
}

// The value of a line between the two points around x of one stretch; NaN when x lies
// outside every stretch.
double interpolar(const std::vector<QPointF>& puntos, double x) {
  for (std::size_t k = 1; k < puntos.size(); ++k) {
    const QPointF a = puntos[k - 1], b = puntos[k];
    if (!finito(a) || !finito(b)) continue;
    if (x < std::min(a.x(), b.x()) || x > std::max(a.x(), b.x()) || a.x() == b.x()) continue;
    return a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
  }
  return std::nan("");
}

}  // namespace

Lectura lecturaEn(const Grafico& g, double x, double alcance) {
  Lectura l;
  // The nearest abscissa of the curves within reach; of the marks when no curve has one.
  double mejor = alcance;
  bool hay = false;
  for (const bool deMarcas : {false, true}) {
    for (const Serie& s : g.series) {
      if ((s.trazo == Serie::Trazo::Puntos) != deMarcas) continue;
      for (QPointF p : s.puntos)
        if (finito(p) && std::fabs(p.x() - x) <= mejor) {
          mejor = std::fabs(p.x() - x);
          l.x = p.x();
          hay = true;
        }
    }
    if (hay) break;
  }
  if (!hay) return l;
  const double tolerancia = 1e-9 * std::max(1.0, std::fabs(l.x));
  for (int i = 0; i < int(g.series.size()); ++i) {
    const Serie& s = g.series[std::size_t(i)];
    if (s.nombre.isEmpty()) continue;
    ValorSerie v{i, {}};
    if (s.trazo == Serie::Trazo::Puntos) {
      // A mark is read where it is, the nearest one within reach.
      double cerca = alcance;
      for (QPointF p : s.puntos)
        if (finito(p) && std::fabs(p.x() - l.x) <= cerca) {
          cerca = std::fabs(p.x() - l.x);
          v.puntos = {p};
        }
    } else {
      for (QPointF p : s.puntos)
        if (finito(p) && std::fabs(p.x() - l.x) <= tolerancia &&
            (v.puntos.empty() || v.puntos.back().y() != p.y()))
          v.puntos.push_back(p);
      if (v.puntos.empty()) {
        const double y = interpolar(s.puntos, l.x);
        if (std::isfinite(y)) v.puntos.emplace_back(l.x, y);
      }
    }
    if (!v.puntos.empty()) l.valores.push_back(std::move(v));
  }
  l.encontrada = !l.valores.empty();
  return l;
}

QString textoAbscisa(const Grafico& g, const Lectura& l) {
  if (!l.encontrada) return QString();
  return g.x.nombreVariable() + QStringLiteral(" = ") + conUnidad(l.x, g.x);
}

QStringList textosValores(const Grafico& g, const Lectura& l) {
  QStringList t;
  for (const ValorSerie& v : l.valores) {
    // Two values at one abscissa: the diagram jumps there, left value first (unless
    // they read the same, two sections of one support).
    const QString izquierda = numeroRotulo(v.puntos.front().y());
    const QString derecha = numeroRotulo(v.puntos.back().y());
    QString valor = izquierda == derecha ? izquierda : QStringLiteral("izq. %1 / der. %2").arg(izquierda, derecha);
    if (!g.y.unidad.isEmpty()) valor += QLatin1Char(' ') + g.y.unidad;
    t << g.series[std::size_t(v.serie)].nombre + QStringLiteral(": ") + valor;
  }
  return t;
}

QString textoLectura(const Grafico& g, const Lectura& l) {
  if (!l.encontrada) return QString();
  return (QStringList{textoAbscisa(g, l)} + textosValores(g, l)).join(QStringLiteral(" · "));
}

}  // namespace graficos
