// Charts and cell maps drawn on the offscreen platform: the axes cover what is drawn,
// the exported files hold a drawing (not a blank page) in the format their extension
// names, and the value under the pointer is the nearest data point.
#include <cmath>
#include <limits>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include "graficos/exportar.h"
#include "graficos/lectura.h"
#include "graficos/rotulos.h"
#include "graficos/vistas.h"

using namespace graficos;

namespace {

// Used below both as a whole missing point and as a y alone, since either form must be skipped
// when the extent is taken.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

Grafico momentos() {
  Grafico g;
  g.titulo = QStringLiteral("Momentos flectores");
  g.x = eje(QStringLiteral("Abscisa"), QStringLiteral("m"));
  g.y = eje(QStringLiteral("Momento"), QStringLiteral("T·m"));
  Serie s;
  s.nombre = QStringLiteral("PP");
  s.color = QColor(255, 0, 0);
  s.ancho = 3;
  for (int i = 0; i <= 20; ++i) {
    const double x = i * 1.5;  // a 30 m span, parabola with 450 T·m at midspan
    s.puntos.emplace_back(x, 2.0 * x * (30.0 - x));
  }
  g.series.push_back(s);
  return g;
}

// Compares the three channels separately and ignores alpha, so antialiased pixels count only while
// each channel stays within the tolerance. An image that failed to load has no rows and gives 0.
int pixelesParecidos(const QImage& imagen, QColor color, int tolerancia) {
  int n = 0;
  for (int y = 0; y < imagen.height(); ++y)
    for (int x = 0; x < imagen.width(); ++x) {
      const QColor c = imagen.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= tolerancia && std::abs(c.green() - color.green()) <= tolerancia &&
          std::abs(c.blue() - color.blue()) <= tolerancia)
        ++n;
    }
  return n;
}

// Runs the external converter with "-" as output, so that the text arrives on standard output. If
// the program cannot start or prints nothing the result is empty, and the caller's `contains`
// checks then fail. Without PDFTOTEXT_PATH it returns an empty string, so a caller must sit under
// the same #ifdef.
QString textoDePdf(const QString& archivo) {
#ifdef PDFTOTEXT_PATH
  QProcess p;
  p.start(QStringLiteral(PDFTOTEXT_PATH), {archivo, QStringLiteral("-")});
  p.waitForFinished(20000);
  // Compatibility form: the ligatures of the PDF's fonts ("ﬂ") back to their letters.
  return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
#else
  Q_UNUSED(archivo);
  return QString();
#endif
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in `_data` is not a test itself: it fills the table for the slot of the same name,
// so the two must be renamed together.
class GraficosTest : public QObject {
  Q_OBJECT
 private slots:
  void losEjesCubrenLosDatos_data();
  void losEjesCubrenLosDatos();
  void elChartUsaLosEjesCalculados();
  void exportaPngConElDibujo();
  void exportaSvgYPdfPorExtension();
  void rechazaExtensionDesconocidaYCarpetaInexistente();
  void unEnlaceEnElNombreSeReemplazaSinEscribirAtraves();
  void valorBajoElPuntero();
  void etiquetasDeLosEjes();
  void mapaDeCeldas();
};

// Each row holds a chart and the raw extent expected from it, before any margin or rounding. The
// column names and types must match the QFETCH lines of the test, which runs once per row.
void GraficosTest::losEjesCubrenLosDatos_data() {
  QTest::addColumn<Grafico>("grafico");
  QTest::addColumn<double>("xmin");
  QTest::addColumn<double>("xmax");
  QTest::addColumn<double>("ymin");
  QTest::addColumn<double>("ymax");

  QTest::newRow("parabola") << momentos() << 0.0 << 30.0 << 0.0 << 450.0;
  Grafico negativo;
  // The values span only 0.0009 around -0.0125 and the largest is at the middle point, so neither
  // a margin sized for large numbers nor a look at the end points alone would pass.
  negativo.series.push_back(linea(QStringLiteral("V"), {{-2.0, -0.013}, {3.0, -0.0121}, {7.5, -0.0125}}));
  QTest::newRow("pequeños y negativos") << negativo << -2.0 << 7.5 << -0.013 << -0.0121;
  Grafico plano;
  // Smallest and largest y are both 0 here, the case where the axis has to be opened by itself to
  // get a height.
  plano.series.push_back(linea(QStringLiteral("cero"), {{0.0, 0.0}, {10.0, 0.0}}));
  QTest::newRow("plano") << plano << 0.0 << 10.0 << 0.0 << 0.0;
  Grafico conLimite = momentos();
  // The limit lowers ymin from 0 to -300 and the support moves xmax from 30 to 35, while the other
  // two ends stay those of the parabola.
  conLimite.horizontales.push_back({QStringLiteral("Límite"), -300.0});
  conLimite.verticales.push_back({QStringLiteral("Apoyo"), 35.0});
  QTest::newRow("límite y apoyo fuera de la curva") << conLimite << 0.0 << 35.0 << -300.0 << 450.0;
  Grafico cortado;
  // The last point has a finite abscissa but no y: it must be dropped whole, so xmax stays at 5
  // and not 6.
  cortado.series.push_back(linea(QStringLiteral("tramos"), {{0.0, 1.0}, {kNaN, kNaN}, {5.0, 9.0}, {6.0, kNaN}}));
  QTest::newRow("cortes NaN") << cortado << 0.0 << 5.0 << 1.0 << 9.0;
  Grafico banda;
  // There is no series in this chart, so the extent comes from both edges of the band: 0 from the
  // upper one and -1.2 from the lower one.
  banda.bandas.push_back({QStringLiteral("Tablero"), {{0, 0}, {20, 0}}, {{0, -1.2}, {20, -0.8}}});
  QTest::newRow("banda") << banda << 0.0 << 20.0 << -1.2 << 0.0;
}

// Checks the raw extent first and then the axis ends, which may be wider than the data but not
// narrower.
void GraficosTest::losEjesCubrenLosDatos() {
  QFETCH(Grafico, grafico);
  QFETCH(double, xmin);
  QFETCH(double, xmax);
  QFETCH(double, ymin);
  QFETCH(double, ymax);
  const Rango datos = rangoDatos(grafico);
  QVERIFY(!datos.vacio);
  QCOMPARE(datos.xmin, xmin);
  QCOMPARE(datos.xmax, xmax);
  QCOMPARE(datos.ymin, ymin);
  QCOMPARE(datos.ymax, ymax);
  const Rango ejes = rangoEjes(grafico);
  QVERIFY(ejes.xmin <= xmin && ejes.xmax >= xmax);
  QVERIFY(ejes.ymin < ymin || (ejes.ymin <= ymin && ymin == ymax) || ejes.ymin == ymin);
  QVERIFY(ejes.ymin <= ymin && ejes.ymax >= ymax);
  // Strict on purpose: for the flat row, ends that merely cover the data could coincide and leave
  // an axis of zero length.
  QVERIFY(ejes.xmax > ejes.xmin && ejes.ymax > ejes.ymin);
  // Not so wide that the data shrink to a corner: the data fill most of each axis.
  if (ymax > ymin) QVERIFY((ymax - ymin) / (ejes.ymax - ejes.ymin) > 0.5);
  // Unlike the check on y this one has no guard, because every row spans more than one abscissa. A
  // new row with a single abscissa would give 0 here and fail.
  QVERIFY((xmax - xmin) / (ejes.xmax - ejes.xmin) > 0.5);
}

// Fixes one end of the y axis and leaves the other three free, to show that the chart takes both
// the fixed and the computed ends.
void GraficosTest::elChartUsaLosEjesCalculados() {
  Grafico g = momentos();
  g.y.minimo = -100.0;
  std::unique_ptr<QChart> chart(construirChart(g));
  // `value(0)` gives null when the chart has no axis in that direction, and the cast passes null
  // on, so the QVERIFY below reports it before anything is dereferenced. A QCategoryAxis passes
  // this cast too, being a QValueAxis.
  auto* ex = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
  auto* ey = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
  QVERIFY(ex && ey);
  const Rango r = rangoEjes(g);
  QCOMPARE(ex->min(), r.xmin);
  QCOMPARE(ex->max(), r.xmax);
  QCOMPARE(ey->min(), -100.0);
  QCOMPARE(ey->max(), r.ymax);
  QCOMPARE(ex->titleText(), QStringLiteral("Abscisa (m)"));
  QCOMPARE(ey->titleText(), QStringLiteral("Momento (T·m)"));
}

// Reads the exported file back and judges it by its pixels, so a file of the right size with
// nothing drawn on it still fails.
void GraficosTest::exportaPngConElDibujo() {
  QTemporaryDir dir;
  const QString archivo = dir.filePath(QStringLiteral("momentos.png"));
  QString error;
  QVERIFY2(exportar(momentos(), archivo, QSize(800, 500), &error), qPrintable(error));
  QImage imagen(archivo);
  QCOMPARE(imagen.size(), QSize(800, 500));
  const int total = imagen.width() * imagen.height();
  const int fondo = pixelesParecidos(imagen, Qt::white, 8);
  // At least 2 % of the image must differ from white: 8000 of its 400,000 pixels.
  QVERIFY2(total - fondo > total / 50, "la imagen está casi en blanco");
  // The red curve is drawn, and its top (450 T·m at midspan) lies in the upper half.
  const int rojos = pixelesParecidos(imagen, QColor(255, 0, 0), 60);
  QVERIFY2(rojos > 300, qPrintable(QString::number(rojos)));
  QImage mitadSuperior = imagen.copy(0, 0, 800, 250);
  QVERIFY(pixelesParecidos(mitadSuperior, QColor(255, 0, 0), 60) > 50);
}

void GraficosTest::exportaSvgYPdfPorExtension() {
  QTemporaryDir dir;
  // The capitals are deliberate: the extension has to be recognised whatever its case.
  const QString svg = dir.filePath(QStringLiteral("m.SVG"));
  const QString pdf = dir.filePath(QStringLiteral("m.pdf"));
  QVERIFY(exportar(momentos(), svg));
  QVERIFY(exportar(momentos(), pdf));
  QFile f(svg);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray contenido = f.readAll();
  QVERIFY(contenido.contains("<svg"));
  // Either element is accepted for the curve, so the test does not depend on how the SVG writer
  // chooses to emit lines.
  QVERIFY(contenido.contains("<path") || contenido.contains("<polyline"));
  QFile g(pdf);
  QVERIFY(g.open(QIODevice::ReadOnly));
  QVERIFY(g.read(5) == "%PDF-");
#ifdef PDFTOTEXT_PATH
  const QString texto = textoDePdf(pdf);
  // Finding the title as text shows that the PDF keeps its characters and not just their outlines.
  QVERIFY2(texto.contains(QStringLiteral("Momentos flectores")), qPrintable(texto));
  QVERIFY(texto.contains(QStringLiteral("Momento (T·m)")));
#endif
}

// Covers two separate failures: a format that is refused although the folder exists, and accepted
// formats whose folder does not exist.
void GraficosTest::rechazaExtensionDesconocidaYCarpetaInexistente() {
  QTemporaryDir dir;
  QString error;
  QVERIFY(!exportar(momentos(), dir.filePath(QStringLiteral("m.jpg")), kTamanoExportacion, &error));
  QVERIFY(error.contains(QStringLiteral("formato desconocido")));
  for (const char* nombre : {"no/hay/m.png", "no/hay/m.svg", "no/hay/m.pdf"}) {
    // Without this, a message left by the previous round could satisfy the check below.
    error.clear();
    QVERIFY(!exportar(momentos(), dir.filePath(QString::fromLatin1(nombre)), kTamanoExportacion, &error));
    QVERIFY2(error.startsWith(QStringLiteral("no se puede escribir")), qPrintable(error));
  }
}

// The name the user picks may be a link (to a file or to nothing) or a folder: a link
// is replaced by the exported file and what it points to is neither written nor made;
// a folder stays, and the error names the file and the reason in Spanish.
void GraficosTest::unEnlaceEnElNombreSeReemplazaSinEscribirAtraves() {
  QTemporaryDir dir;
  const auto ruta = [&](const char* n) { return dir.filePath(QString::fromLatin1(n)); };
  const auto leer = [](const QString& archivo) {
    QFile f(archivo);
    // A file that cannot be opened reads as empty, which differs from the expected content and so
    // fails the comparison at the end.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  {
    // The inner block closes the file, and so flushes its 14 bytes, before any link to it is made.
    QFile ajeno(ruta("ajeno.txt"));
    QVERIFY(ajeno.open(QIODevice::WriteOnly) && ajeno.write("del ingeniero\n") == 14);
  }
  // The smallest possible map, one cell of one category, used for d.png so that the cell map
  // overload of `exportar` meets a link as well.
  MapaCeldas mapa;
  mapa.titulo = QStringLiteral("Mapa");
  mapa.columnas = {QStringLiteral("10")};
  mapa.filas = {QStringLiteral("0,5")};
  mapa.celdas = {0};
  mapa.categorias = {{QStringLiteral("cumple"), Qt::green}};
  for (const char* nombre : {"a.png", "b.svg", "c.pdf", "d.png"}) {
    const QString archivo = ruta(nombre);
    const bool colgante = QByteArray(nombre) == "b.svg";
    // `QFile::link` takes the target first and the name of the link second. Only b.svg points to a
    // file that does not exist; the other three share ajeno.txt.
    QVERIFY(QFile::link(colgante ? ruta("no-existe.svg") : ruta("ajeno.txt"), archivo));
    QString error;
    const bool ok = QByteArray(nombre) == "d.png" ? exportar(mapa, archivo, QSize(300, 200), &error)
                                                   : exportar(momentos(), archivo, QSize(300, 200), &error);
    QVERIFY2(ok, qPrintable(error));
    // `isFile` follows links, so a link still pointing to ajeno.txt would pass it; the `isSymLink`
    // check is what tells the two apart.
    QVERIFY2(!QFileInfo(archivo).isSymLink() && QFileInfo(archivo).isFile(), nombre);
    QVERIFY2(QFileInfo(archivo).size() > 100, nombre);
  }
  QCOMPARE(leer(ruta("ajeno.txt")), QByteArray("del ingeniero\n"));
  QVERIFY(!QFileInfo::exists(ruta("no-existe.svg")));
  QCOMPARE(QImage(ruta("a.png")).size(), QSize(300, 200));

  // The folder is given something inside, so that the check further down can tell whether it was
  // removed or emptied.
  QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("carpeta.png/dentro")));
  QString error;
  QVERIFY(!exportar(momentos(), ruta("carpeta.png"), QSize(300, 200), &error));
  QVERIFY2(error.contains(ruta("carpeta.png")) && error.contains(QStringLiteral("es una carpeta")), qPrintable(error));
  QVERIFY(QFileInfo(ruta("carpeta.png/dentro")).isDir());
  // Looks for leftover working files after both the successful exports and the refused one. The
  // Hidden and System flags are needed to list names that start with a dot and broken links.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral(".nuevo-")),
           QStringList());
}

void GraficosTest::valorBajoElPuntero() {
  Grafico g = momentos();
  // A second curve over other abscissae (read between its points), a shear that jumps at
  // x = 15 (two values there), a mark at 15,3 and an unnamed helper line.
  g.series.push_back(linea(QStringLiteral("CM"), {{0, 0}, {10, 100}, {20, 100}, {30, 0}}));
  g.series.push_back(linea(QStringLiteral("V"), {{0, 60}, {15, -30}, {15, 30}, {30, -60}}));
  g.series.push_back(marcas(QStringLiteral("Sobre tracción (1)"), {{15.3, 7}}));
  g.series.push_back(linea(QString(), {{0, 1}, {30, 1}}));
  // The mark at 15.3 is nearer to 15.2 than the section at 15, yet the reading must settle on 15.
  // The mark still appears in the text, while the unnamed line is left out.
  const Lectura l = lecturaEn(g, 15.2, 0.5);
  QVERIFY(l.encontrada);
  QCOMPARE(l.x, 15.0);  // snapped to the abscissa of the sections
  QCOMPARE(textoLectura(g, l), QStringLiteral("x = 15 m · PP: 450 T·m · CM: 100 T·m · V: izq. -30 / der. 30 T·m · "
                                              "Sobre tracción (1): 7 T·m"));
  // At 4.5 the other curves are interpolated: CM = 100 · 4.5 / 10 = 45 and V = 60 - 90 · 4.5 / 15
  // = 33. The mark at 15.3 is too far away to be listed.
  const Lectura entre = lecturaEn(g, 4.4, 0.5);
  QCOMPARE(entre.x, 4.5);
  QCOMPARE(textosValores(g, entre), QStringList({QStringLiteral("PP: 229,5 T·m"), QStringLiteral("CM: 45 T·m"),
                                                 QStringLiteral("V: 33 T·m")}));
  // The last abscissa is 30, ten units short of the pointer and far beyond the 0.5 given.
  QVERIFY(!lecturaEn(g, 40.0, 0.5).encontrada);
  // With the default three decimals this rounds to zero, and the minus sign must go with the
  // decimals.
  QCOMPARE(numero(-0.0004), QStringLiteral("0"));
  QCOMPARE(numero(12.5), QStringLiteral("12,5"));

  VistaGrafico vista(g);
  vista.resize(800, 500);
  // The view must be sized and exposed before positions are computed from it, because the mapping
  // below depends on the laid out plot.
  vista.show();
  QVERIFY(QTest::qWaitForWindowExposed(&vista));
  QSignalSpy senal(&vista, &VistaGrafico::valorBajoPuntero);
  const QPointF enChart = vista.chart()->mapToPosition(QPointF(4.5, 2.0 * 4.5 * 25.5));
  // Goes from chart to scene to viewport pixels. The small offset puts the pointer beside the
  // point, so the reading has to snap to it.
  const QPoint enVista = vista.mapFromScene(vista.chart()->mapToScene(enChart)) + QPoint(2, 1);
  QMouseEvent mover(QEvent::MouseMove, QPointF(enVista), vista.viewport()->mapToGlobal(QPointF(enVista)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The event goes to the viewport, which is where a graphics view receives the mouse, and
  // `sendEvent` returns after it is handled, so the value can be checked at once.
  QApplication::sendEvent(vista.viewport(), &mover);
  QCOMPARE(vista.valorActual(), QStringLiteral("x = 4,5 m · PP: 229,5 T·m · CM: 45 T·m · V: 33 T·m"));
  QCOMPARE(senal.count(), 1);
  // Outside the plot: nothing under the pointer.
  QVERIFY(vista.valorEn(QPoint(2, 2)).isEmpty());
}

// Tick labels at the multiples of the step with a decimal comma, zero never "-0,0"; the
// abscissae end where the data do (a 65 m deck at 65 m), ticks at round values inside.
void GraficosTest::etiquetasDeLosEjes() {
  Grafico g;
  g.x = eje(QStringLiteral("Abscisa"), QStringLiteral("m"));
  g.y = eje(QStringLiteral("Cota"), QStringLiteral("m"));
  g.series.push_back(linea(QStringLiteral("Tendón"), {{0, -0.5}, {20, -0.85}, {65, -0.15}}));
  // The tendon stays below zero, so this line is what brings 0 into the y axis and makes the "0,0"
  // label due.
  g.horizontales.push_back({QString(), 0.0});
  std::unique_ptr<QChart> chart(construirChart(g));
  auto* ex = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
  auto* ey = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Vertical).value(0));
  QVERIFY(ex && ey);
  QCOMPARE(ex->min(), 0.0);
  QCOMPARE(ex->max(), 65.0);
  // The axis ends at 65, which is not a multiple of the step of 10, so the last label is 60.
  QCOMPARE(ex->categoriesLabels(), QStringList({"0", "10", "20", "30", "40", "50", "60"}));
  const QStringList y = ey->categoriesLabels();
  QVERIFY2(y.contains(QStringLiteral("0,0")) && y.contains(QStringLiteral("-0,4")) && !y.contains(QStringLiteral("-0,0")),
           qPrintable(y.join(QLatin1Char(' '))));
  // A label names the abscissa by its axis: x along a deck, the span on a sweep chart.
  QCOMPARE(textoExtremo(g, extremos(g).minimo, false), QStringLiteral("mín. -0,85 m en x = 20 m"));
  g.x = eje(QStringLiteral("Luz"), QStringLiteral("m"));
  // The largest value is the tendon's -0.15 and not the 0 of the reference line, since only series
  // count for the extremes.
  QCOMPARE(textoExtremo(g, extremos(g).maximo, true), QStringLiteral("máx. -0,15 m en luz = 65 m"));
  // Two extremes side by side: their labels do not cover each other.
  Grafico junto;
  junto.x = eje(QStringLiteral("Abscisa"), QStringLiteral("m"));
  junto.y = eje(QStringLiteral("Momento"), QStringLiteral("T·m"));
  // (a reference line far below keeps both near the top of the plot)
  junto.series.push_back(linea(QStringLiteral("M"), {{0, 95}, {10, 100}, {10.5, 90}, {30, 95}}));
  // The y axis now spans at least 1100 units, so the extremes, 100 at x = 10 and 90 at 10.5, are
  // under 1 % of its height apart and their labels would collide if simply placed at their points.
  junto.horizontales.push_back({QString(), -1000.0});
  QGraphicsScene escena;
  QChart* otro = construirChart(junto);
  // The scene takes ownership of the chart here, so unlike the chart above it must not also be
  // held by a smart pointer.
  escena.addItem(otro);
  otro->setGeometry(QRectF(0, 0, 800, 500));
  // Delivers the events Qt has queued for the new geometry, so that the layout is up to date
  // before the label boxes are read.
  QCoreApplication::sendPostedEvents();
  std::vector<QRectF> cajas;
  for (QGraphicsItem* i : otro->childItems())
    if (auto* r = dynamic_cast<Rotulo*>(i); r && !r->lineas().isEmpty()) cajas.push_back(r->sceneBoundingRect());
  // Also protects the next line: a failed comparison leaves the test before the two boxes are
  // indexed.
  QCOMPARE(int(cajas.size()), 2);
  QVERIFY(!cajas[0].intersects(cajas[1]));
}

// Checks the cell map from its data to its pixels: category lookup, the cell under a position, its
// text and the exported image.
void GraficosTest::mapaDeCeldas() {
  MapaCeldas m;
  m.titulo = QStringLiteral("Verificación");
  m.tituloColumnas = QStringLiteral("Luz (m)");
  m.tituloFilas = QStringLiteral("Canto (m)");
  m.columnas = {QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30")};
  m.filas = {QStringLiteral("0,8"), QStringLiteral("1")};
  m.categorias = {{QStringLiteral("Cumple"), QColor(0, 200, 0)}, {QStringLiteral("Falla"), QColor(0, 0, 230)}};
  // Cells run row by row, each value an index into `categorias`, with -1 for a cell without data.
  // Row 1, column 2 is therefore entry 1 · 3 + 2 = 5, the -1.
  m.celdas = {0, 0, 1, 0, 1, -1};  // bottom row (0,8) then top row (1)
  QCOMPARE(m.categoria(0, 2), 1);
  QCOMPARE(m.categoria(1, 2), -1);
  QCOMPARE(m.categoria(2, 0), -1);
  // Column 3 does not exist. Plain index arithmetic would land on entry 3, the first cell of the
  // next row, and return 0, so the column has to be checked by itself.
  QCOMPARE(m.categoria(0, 3), -1);

  const QRectF area(0, 0, 600, 400);
  QImage imagen(600, 400, QImage::Format_ARGB32);
  // The painter serves only to obtain a font for the metrics; nothing is drawn on this image.
  // `rectanguloCeldas` and `celdaEn` must be given the same area and metrics for their positions
  // to agree.
  QPainter p(&imagen);
  const QFontMetricsF letra(p.font());
  const QRectF celdas = rectanguloCeldas(m, area, letra);
  int fila = -1, columna = -1;
  // y grows downwards on the screen while rows are numbered from the bottom, so the bottom left
  // corner is row 0 and the top right one is row 1, column 2.
  QVERIFY(celdaEn(m, area, letra, celdas.bottomLeft() + QPointF(2, -2), fila, columna));
  QCOMPARE(fila, 0);
  QCOMPARE(columna, 0);
  QVERIFY(celdaEn(m, area, letra, celdas.topRight() + QPointF(-2, 2), fila, columna));
  QCOMPARE(fila, 1);
  QCOMPARE(columna, 2);
  QCOMPARE(textoCelda(m, 0, 2), QStringLiteral("Luz (m) = 30; Canto (m) = 0,8: Falla"));
  QCOMPARE(textoCelda(m, 1, 2), QStringLiteral("Luz (m) = 30; Canto (m) = 1: sin dato"));
  QVERIFY(!celdaEn(m, area, letra, QPointF(1, 1), fila, columna));
  p.end();

  QTemporaryDir dir;
  const QString archivo = dir.filePath(QStringLiteral("mapa.png"));
  QVERIFY(exportar(m, archivo, QSize(600, 400)));
  QImage hecho(archivo);
  // Three green cells, two blue ones: green takes about 3/2 the area of blue.
  const int verdes = pixelesParecidos(hecho, QColor(0, 200, 0), 10);
  const int azules = pixelesParecidos(hecho, QColor(0, 0, 230), 10);
  // Besides proving that the blue cells are drawn, this keeps the division below away from zero.
  QVERIFY2(azules > 5000, qPrintable(QString::number(azules)));
  // The cell without data must take neither colour: counted as green it would move the ratio to
  // 4/2 = 2, and as blue to 3/3 = 1, both outside the tolerance.
  QVERIFY2(std::abs(double(verdes) / azules - 1.5) < 0.15, qPrintable(QStringLiteral("%1 %2").arg(verdes).arg(azules)));
}

// Supplies `main` with the application object that the charts and the view need. The moc file is
// included after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(GraficosTest)
#include "graficos_test.moc"
