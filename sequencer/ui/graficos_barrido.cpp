#include "sequencer/ui/graficos_barrido.h"

#include <QDir>

#include "graficos/exportar.h"
#include "sequencer/sweep/resumen.h"

namespace graficos {

using Secuenciador::GraficoBarrido;

namespace {

QString utf8(const char* s) { return QString::fromUtf8(s); }

// A check of the map: its column and its colour. What it checks is in the legend of
// the columns; the map names the column.
struct Comprobacion {
  const char* columna;
  QColor color;
};
const Comprobacion kComprobaciones[] = {
    {"VT", QColor(230, 140, 40)}, {"VC", QColor(200, 60, 160)}, {"ST", QColor(210, 40, 40)},
    {"SC", QColor(120, 60, 200)}, {"ELU", QColor(60, 110, 220)},
};

}  // namespace

Grafico graficoBarrido(const Secuenciador::TablaResultados& tabla, GraficoBarrido cual) {
  const Secuenciador::TextosGrafico t = Secuenciador::Textos(cual);
  Grafico g;
  g.titulo = utf8(t.titulo);
  g.x = eje(utf8(t.ejeX), utf8(t.unidadX));
  g.y = eje(utf8(t.ejeY), utf8(t.unidadY));
  const std::vector<Secuenciador::Serie> series = Secuenciador::SeriesPorCanto(tabla, cual);
  for (std::size_t k = 0; k < series.size(); ++k) {
    const Secuenciador::Serie& s = series[k];
    std::vector<QPointF> puntos;
    for (const auto& [luz, valor] : s.puntos) puntos.emplace_back(luz, valor);
    // Colours run from blue (the shallowest depth) to red (the deepest), so that the
    // order of the curves reads without the legend and no two depths share a colour.
    const double t = series.size() > 1 ? double(k) / double(series.size() - 1) : 0.0;
    const QColor color = QColor::fromHsvF(float(0.67 * (1.0 - t)), 0.85f, 0.8f);
    Serie serie = linea(numero(s.canto, 4), std::move(puntos), color);
    serie.trazo = Serie::Trazo::LineaYPuntos;
    serie.tamano = 6;
    g.series.push_back(std::move(serie));
  }
  if (cual == GraficoBarrido::Margen)
    g.horizontales.push_back({QString(), 1.0, QColor(200, 30, 30), true});  // Mu = MAXMOM
  return g;
}

MapaCeldas mapaBarrido(const Secuenciador::TablaResultados& tabla) {
  const Secuenciador::TextosGrafico t = Secuenciador::Textos(GraficoBarrido::Mapa);
  MapaCeldas m;
  m.titulo = utf8(t.titulo);
  m.tituloColumnas = eje(utf8(t.ejeX), utf8(t.unidadX)).textoTitulo();
  m.tituloFilas = eje(utf8(t.ejeY), utf8(t.unidadY)).textoTitulo();
  m.categorias.push_back({QStringLiteral("Cumple"), QColor(70, 170, 80)});
  for (const Comprobacion& c : kComprobaciones)
    m.categorias.push_back({QStringLiteral("Falla %1").arg(utf8(c.columna)), c.color});

  const Secuenciador::Mapa datos = Secuenciador::CeldasMapa(tabla);
  for (float luz : datos.luces) m.columnas.push_back(numero(luz, 3));
  for (float canto : datos.cantos) m.filas.push_back(numero(canto, 4));
  m.celdas.assign(datos.luces.size() * datos.cantos.size(), -1);
  for (const Secuenciador::CeldaMapa& c : datos.celdas) {
    int categoria = kCategoriaCumple;
    for (int k = 0; k < 5; ++k)
      if (c.fallo == kComprobaciones[k].columna) categoria = k + 1;
    m.celdas[static_cast<std::size_t>(c.canto) * datos.luces.size() + static_cast<std::size_t>(c.luz)] = categoria;
  }
  return m;
}

bool exportarBarrido(const Secuenciador::TablaResultados& tabla, const QString& carpeta,
                     QStringList* escritos, QString* error) {
  if (!QDir().mkpath(carpeta)) {
    if (error) *error = QStringLiteral("no se puede crear la carpeta %1").arg(carpeta);
    return false;
  }
  const QDir dir(carpeta);
  for (const GraficoBarrido cual : Secuenciador::GraficosDeTabla(tabla)) {
    const QString base = QString::fromUtf8(Secuenciador::Textos(cual).archivo);
    for (const char* extension : {".png", ".svg"}) {
      const QString nombre = base + QLatin1String(extension);
      const QString archivo = dir.filePath(nombre);
      // exportar() gives the chart's name a new file: a link there is replaced, not
      // written through, and a dangling one does not make its target.
      const bool ok = cual == GraficoBarrido::Mapa
                          ? exportar(mapaBarrido(tabla), archivo, kTamanoExportacion, error)
                          : exportar(graficoBarrido(tabla, cual), archivo, kTamanoExportacion, error);
      if (!ok) return false;
      if (escritos) escritos->push_back(nombre);
    }
  }
  return true;
}

}  // namespace graficos
