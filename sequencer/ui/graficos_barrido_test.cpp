// The sweep charts drawn offscreen from a table made by hand: one series per depth
// with the table's values, the map's cells in the colours of their first failing check,
// and the files that sorvane-batch --graficos writes.
#include <QApplication>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "sequencer/ui/graficos_barrido.h"
#include "graficos/exportar.h"

using namespace graficos;
using Secuenciador::TablaResultados;

namespace {

// Two spans × three depths. Verdicts: (20, 0,9) fails SC and ELU, so SC is named;
// (21, 0,8) fails VT only; (21, 1) fails ELU only; the rest pass.
std::vector<float> fila(float luz, float canto, float panc, float vt, float sc, float elu, float mu) {
  // A check column holds 0 for a pass and -1 for a failure. The strand count is derived from panc,
  // rounded up, and MAXMOM stays at 20000, so mu alone sets the margin: 22000 gives 1,1.
  return {luz, canto, panc, 0, vt, 0, 0, sc, elu, std::ceil(panc / 195.3f), 0, mu, 20000, 1, 1};
}
TablaResultados tabla() {
  TablaResultados t;
  t.filas = {fila(20, 0.8f, 9000, 0, 0, 0, 22000),  fila(20, 0.9f, 8500, 0, -1, -1, 19000),
             fila(20, 1.0f, 8000, 0, 0, 0, 20000),  fila(21, 0.8f, 9900, -1, 0, 0, 23000),
             fila(21, 0.9f, 9300, 0, 0, 0, 21000),  fila(21, 1.0f, 8800, 0, 0, -1, 18000)};
  return t;
}

// Needs a cell that has a category: mapaBarrido() starts cells at -1, which the cast would turn
// into a huge index. The six rows of tabla() fill the whole 2 × 3 grid.
QColor colorCategoria(const MapaCeldas& m, int fila, int columna) {
  return m.categorias[static_cast<std::size_t>(m.categoria(fila, columna))].color;
}

// Sums the differences of the three channels and ignores alpha. The closest two category colours
// are 120 apart, so a pixel within 30 of one cannot pass for another.
bool parecido(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
}

}  // namespace

class BarridoTest : public QObject {
  Q_OBJECT
 private slots:
  void unaSeriePorCanto();
  void margenConLineaEnUno();
  void celdasDelMapa();
  void archivosDeGraficos();
};

void BarridoTest::unaSeriePorCanto() {
  const Grafico g = graficoBarrido(tabla(), Secuenciador::GraficoBarrido::Panc);
  QCOMPARE(g.titulo, QStringLiteral("Fuerza de anclaje Panc según la luz, una curva por canto (m)"));
  QCOMPARE(g.x.textoTitulo(), QStringLiteral("Luz (m)"));
  QCOMPARE(g.y.textoTitulo(), QStringLiteral("Panc (kN)"));
  QCOMPARE(g.series.size(), std::size_t(3));
  QCOMPARE(g.series[0].nombre, QStringLiteral("0,8"));
  QCOMPARE(g.series[2].nombre, QStringLiteral("1"));
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  QCOMPARE(g.series[1].puntos, (std::vector<QPointF>{{20, 8500}, {21, 9300}}));

  // Drawn as a Qt chart: one named line per depth, the points of the table.
  std::unique_ptr<QChart> chart(construirChart(g));
  QStringList lineas;
  // The cast drops series that are not lines, the type test drops splines, which derive from
  // QLineSeries, and unnamed lines are left out. If the line "1" were missing, its point check
  // would not run, but the list compared after the loop would show it.
  for (QAbstractSeries* s : chart->series())
    if (auto* l = qobject_cast<QLineSeries*>(s); l && l->type() == QAbstractSeries::SeriesTypeLine && !l->name().isEmpty()) {
      lineas << l->name();
      if (l->name() == QStringLiteral("1")) QCOMPARE(l->points(), (QList<QPointF>{{20, 8000}, {21, 8800}}));
    }
  QCOMPARE(lineas, (QStringList{"0,8", "0,9", "1"}));

  const Grafico c = graficoBarrido(tabla(), Secuenciador::GraficoBarrido::Cordones);
  QCOMPARE(c.y.textoTitulo(), QStringLiteral("Cordones 0,6\" (nº)"));
  // 9000 / 195,3 = 46,08 gives 47 strands, and 9900 / 195,3 = 50,69 gives 51.
  QCOMPARE(c.series[0].puntos, (std::vector<QPointF>{{20, 47}, {21, 51}}));
}

void BarridoTest::margenConLineaEnUno() {
  const Grafico g = graficoBarrido(tabla(), Secuenciador::GraficoBarrido::Margen);
  QCOMPARE(g.y.textoTitulo(), QStringLiteral("Mu / MAXMOM"));
  QCOMPARE(g.series.size(), std::size_t(3));
  // The expected value is a float literal on purpose: 1.1f widened to double differs from 1.1 by
  // about 2e-8, more than the comparison forgives.
  QCOMPARE(g.series[0].puntos[0], QPointF(20, 1.1f));
  QCOMPARE(g.series[2].puntos[1], QPointF(21, 0.9f));
  QCOMPARE(g.horizontales.size(), std::size_t(1));
  QCOMPARE(g.horizontales[0].y, 1.0);

  TablaResultados l;
  l.lambda = true;
  // Lambda rows are short, with the value third. Both share the depth 0,8, so they make one
  // series.
  l.filas = {{20, 0.8f, 0.31f}, {21, 0.8f, 0.33f}};
  const Grafico lambda = graficoBarrido(l, Secuenciador::GraficoBarrido::Lambda);
  QCOMPARE(lambda.y.textoTitulo(), QStringLiteral("Lambda (m)"));
  QCOMPARE(lambda.series.size(), std::size_t(1));
}

void BarridoTest::celdasDelMapa() {
  const MapaCeldas m = mapaBarrido(tabla());
  QCOMPARE(m.columnas, (std::vector<QString>{"20", "21"}));
  QCOMPARE(m.filas, (std::vector<QString>{"0,8", "0,9", "1"}));
  QCOMPARE(m.tituloColumnas, QStringLiteral("Luz (m)"));
  QCOMPARE(m.tituloFilas, QStringLiteral("Canto (m)"));
  QCOMPARE(m.categorias[0].nombre, QStringLiteral("Cumple"));
  // Row = depth from the bottom, column = span.
  QCOMPARE(textoCelda(m, 0, 0), QStringLiteral("Luz (m) = 20; Canto (m) = 0,8: Cumple"));
  QCOMPARE(textoCelda(m, 1, 0), QStringLiteral("Luz (m) = 20; Canto (m) = 0,9: Falla SC"));
  QCOMPARE(textoCelda(m, 0, 1), QStringLiteral("Luz (m) = 21; Canto (m) = 0,8: Falla VT"));
  QCOMPARE(textoCelda(m, 2, 1), QStringLiteral("Luz (m) = 21; Canto (m) = 1: Falla ELU"));
  // Row 1, column 1 is span 21 with depth 0,9, where no check fails.
  QCOMPARE(m.categoria(1, 1), 0);

  // Drawn offscreen, every cell shows the colour of its category.
  const QRectF area(0, 0, 1000, 620);
  QImage imagen(1000, 620, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is filled before painting.
  imagen.fill(Qt::white);
  QPainter p(&imagen);
  dibujarMapa(m, p, area);
  // Measured with the area and font used for the drawing, and before end(), while the painter is
  // still active.
  const QRectF celdas = rectanguloCeldas(m, area, QFontMetricsF(p.font()));
  p.end();
  const double ancho = celdas.width() / 2, alto = celdas.height() / 3;
  for (int f = 0; f < 3; ++f)
    for (int c = 0; c < 2; ++c) {
      // Rows count upwards while y grows downwards, hence the subtraction from the bottom. With
      // cells 100 high and the bottom at 400, row 0 is sampled at y = 350 and row 2 at 150.
      // Centres keep clear of the cell borders.
      const QPoint centro(int(celdas.left() + (c + 0.5) * ancho), int(celdas.bottom() - (f + 0.5) * alto));
      const QColor visto = imagen.pixelColor(centro);
      QVERIFY2(parecido(visto, colorCategoria(m, f, c)),
               qPrintable(QStringLiteral("celda %1,%2: %3").arg(f).arg(c).arg(visto.name())));
    }
}

void BarridoTest::archivosDeGraficos() {
  QTemporaryDir dir;
  // Neither level exists yet, so the export has to make both.
  const QString carpeta = dir.filePath(QStringLiteral("graficos/nuevos"));
  QStringList escritos;
  QString error;
  QVERIFY2(exportarBarrido(tabla(), carpeta, &escritos, &error), qPrintable(error));
  QCOMPARE(escritos, (QStringList{"panc.png", "panc.svg", "cordones.png", "cordones.svg", "mapa.png", "mapa.svg",
                                  "margen.png", "margen.svg"}));
  // An unreadable file would load as a null image of size 0 × 0, so this also proves that the PNG
  // decodes.
  QCOMPARE(QImage(carpeta + "/panc.png").size(), kTamanoExportacion);
  QFile svg(carpeta + "/mapa.svg");
  QVERIFY(svg.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(svg.readAll());
  QVERIFY(texto.contains(QStringLiteral("Comprobaciones de cada diseño")));
  QVERIFY(texto.contains(QStringLiteral("Cumple")));

  TablaResultados l;
  l.lambda = true;
  l.filas = {{20, 0.8f, 0.31f}};
  // exportarBarrido() appends to the list and does not empty it.
  escritos.clear();
  QVERIFY(exportarBarrido(l, dir.path(), &escritos));
  QCOMPARE(escritos, (QStringList{"lambda.png", "lambda.svg"}));

  // A plain file stands where the folder should go, so mkpath() fails and the export returns
  // before writing; the message must name that path.
  QFile estorbo(dir.filePath(QStringLiteral("archivo")));
  QVERIFY(estorbo.open(QIODevice::WriteOnly));
  estorbo.close();
  QVERIFY(!exportarBarrido(l, estorbo.fileName(), nullptr, &error));
  QVERIFY2(error.contains(estorbo.fileName()), qPrintable(error));
}

// Supplies a main() with a QApplication, which the charts need. The moc file follows because the
// Q_OBJECT class is defined in this source.
QTEST_MAIN(BarridoTest)
#include "graficos_barrido_test.moc"
