// The diagrams of the bundled example decks, rendered on the offscreen platform: every
// one spans its data and draws them, the right kinds exist in every stage, and the
// values drawn are the report's, checked by hand where the beam is simple.
#include <algorithm>
#include <cmath>
#include <limits>

#include <QApplication>
#include <QChart>
#include <QImage>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include "graficos/exportar.h"
#include "graficos/rotulos.h"
#include "visor/convenciones.h"
#include "visor/diagramas.h"
#include "visor/ejemplos_prueba.h"

using namespace visor;

namespace {

const Diagrama* buscar(const DiagramasEtapa& e, const QString& clave) {
  for (const Diagrama& d : e.diagramas)
    if (d.clave == clave) return &d;
  return nullptr;
}

const graficos::Serie* serie(const Diagrama& d, const QString& nombre) {
  for (const graficos::Serie& s : d.grafico.series)
    if (s.nombre == nombre) return &s;
  return nullptr;
}

// The y of the series at abscissa x (the first point there).
double en(const graficos::Serie& s, double x) {
  for (QPointF p : s.puntos)
    if (std::fabs(p.x() - x) < 1e-4) return p.y();
  return std::nan("");
}

}  // namespace

class DiagramasTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ejemplos_ = std::make_unique<prueba::Ejemplos>(); }
  void cadaDiagramaCubreSusDatosYSeDibuja();
  void clasesDeDiagramaPorTablero();
  void momentosDeUnaVigaContinuaDeDosVanos();
  void trazadoCoincideConLasAlturasDelInforme();
  void fallosMarcadosDondeElInformeLosLista();
  void flechasEnMilimetros();
  void picosEnTodasLasSecciones();
  void sinCalculoPropioLasSeccionesDelInforme();
  void momentosDelLadoTraccionado();
  void extremosRotuladosConSuAbscisa();
  void unidadesSi();

 private:
  std::unique_ptr<prueba::Ejemplos> ejemplos_;
};

void DiagramasTest::cadaDiagramaCubreSusDatosYSeDibuja() {
  QTemporaryDir dir;
  int vistos = 0;
  for (const auto& ejemplo : ejemplos_->todos()) {
    const Resultados r = leerResultados(ejemplo.carpeta);
    QVERIFY2(r.legible, qPrintable(ejemplo.nombre));
    for (const DiagramasEtapa& e : r.etapas)
      for (const Diagrama& d : e.diagramas) {
        const QString donde = ejemplo.nombre + QStringLiteral(" / ") + e.nombre + QStringLiteral(" / ") + d.grafico.titulo;
        const graficos::Rango datos = graficos::rangoDatos(d.grafico);
        QVERIFY2(!datos.vacio, qPrintable(donde));
        std::unique_ptr<QChart> chart(graficos::construirChart(d.grafico));
        auto* ex = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
        auto* ey = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
        QVERIFY2(ex && ey, qPrintable(donde));
        QVERIFY2(ex->min() <= datos.xmin && ex->max() >= datos.xmax, qPrintable(donde));
        QVERIFY2(ey->min() <= datos.ymin && ey->max() >= datos.ymax, qPrintable(donde));
        QVERIFY2(ex->titleText().contains(QStringLiteral("(m)")), qPrintable(donde));
        QVERIFY2(ey->titleText().contains(QLatin1Char('(')), qPrintable(donde));  // a unit
        const QString png = dir.filePath(QStringLiteral("d%1.png").arg(vistos++));
        QVERIFY2(graficos::exportar(d.grafico, png, QSize(640, 400)), qPrintable(donde));
        const int color = prueba::pixelesDeColor(QImage(png));
        QVERIFY2(color > 300, qPrintable(donde + QStringLiteral(": %1 píxeles de color").arg(color)));
      }
  }
  QVERIFY(vistos > 100);
}

void DiagramasTest::clasesDeDiagramaPorTablero() {
  struct Caso {
    const char* deck;
    int etapas;
    QStringList enCadaEtapa;
    QStringList enLasConstructivas;
    QStringList enLaFinal;
  };
  const Caso casos[] = {
      {"ps-two-span", 2,
       {"momentos", "cortantes", "reacciones", "tensiones-h1", "flechas", "calculo-momentos"},
       {"trazado", "fuerza"},
       {"momentos-casos", "envolventes-momentos", "envolventes-cortantes", "tensiones-h6"}},
      {"ps-three-stage-opt3", 4, {"tensiones-h1", "flechas"}, {"trazado", "fuerza"}, {"momentos-casos"}},
      {"rc-three-span", 4, {"flechas", "calculo-momentos", "calculo-cortantes"}, {}, {"momentos-casos", "envolventes-momentos"}},
      {"option1-check", 1, {"alzado"}, {}, {"alzado"}},
  };
  for (const Caso& c : casos) {
    const Resultados r = leerResultados(ejemplos_->carpeta(QString::fromLatin1(c.deck)));
    QVERIFY2(r.legible, c.deck);
    QCOMPARE(int(r.etapas.size()), c.etapas);
    for (const DiagramasEtapa& e : r.etapas) {
      QStringList claves = c.enCadaEtapa;
      claves += &e == &r.etapas.back() ? c.enLaFinal : c.enLasConstructivas;
      for (const QString& clave : claves)
        QVERIFY2(buscar(e, clave), qPrintable(QStringLiteral("%1 %2: falta %3").arg(c.deck, e.nombre, clave)));
    }
  }
  // Only a stage that tensions groups draws their layout: the final situation of the
  // two-span deck lists none.
  const Resultados dos = leerResultados(ejemplos_->carpeta(QStringLiteral("ps-two-span")));
  QVERIFY(buscar(dos.etapas.front(), QStringLiteral("trazado")));
  QVERIFY(!buscar(dos.etapas.back(), QStringLiteral("trazado")));
  // An option-1 deck shows its elevation and says what its option computes, never an
  // empty chart.
  const Resultados uno = leerResultados(ejemplos_->carpeta(QStringLiteral("option1-check")));
  const graficos::Grafico& alzado = uno.etapas.front().diagramas.front().grafico;
  QVERIFY(graficos::tieneDatos(alzado));
  QVERIFY2(alzado.nota.contains(QStringLiteral("Opción de cálculo 1")), qPrintable(alzado.nota));
  QCOMPARE(uno.etapas.front().nombre, QStringLiteral("Opción de cálculo 1"));
  // Stage 1 of the three-stage decks casts span 1 and 5 m of span 2 (to x = 25 m): no
  // curve runs on over the spans not cast yet, where the report prints zeros.
  const Resultados opt3 = leerResultados(ejemplos_->carpeta(QStringLiteral("ps-three-stage-opt3")));
  int vistos = 0;
  for (const Diagrama& d : opt3.etapas.front().diagramas)
    for (const graficos::Serie& s : d.grafico.series)
      for (QPointF p : s.puntos)
        if (std::isfinite(p.y())) {
          QVERIFY2(p.x() <= 25.0 + 1e-6, qPrintable(QStringLiteral("%1: x = %2").arg(d.grafico.titulo).arg(p.x())));
          ++vistos;
        }
  QVERIFY(vistos > 100);
  // The axes still run over the whole 65 m deck.
  QCOMPARE(graficos::rangoEjes(buscar(opt3.etapas.front(), QStringLiteral("trazado"))->grafico).xmax, 65.0);
  // Stage 1 of the three-stage option-2 deck: its tendons, the force along them after
  // friction and the force each section requires.
  const Resultados tres = leerResultados(ejemplos_->carpeta(QStringLiteral("ps-three-stage")));
  for (const char* clave : {"trazado", "rozamiento", "fuerza-necesaria", "momentos-casos", "cortantes-casos"})
    QVERIFY2(buscar(tres.etapas.front(), QString::fromLatin1(clave)), clave);
  // Stage 1 casts span 1 (20 m) with a 5 m cantilever, self weight w = 2,5 × 8 = 20 T/m:
  // −w·5²/2 = −250 T·m over the support; the end reaction R = wL/2 − 250/L = 187,5 T;
  // M(9 m) = 187,5·9 − 20·9²/2 = 877,5 T·m, the largest at a section (the peak,
  // 878,9 T·m, lies at R/w = 9,375 m). Only the self weight acts yet.
  const Diagrama* porCaso = buscar(tres.etapas.front(), QStringLiteral("momentos-casos"));
  const Diagrama* cortantes = buscar(tres.etapas.front(), QStringLiteral("cortantes-casos"));
  QCOMPARE(porCaso->grafico.series.size(), std::size_t(1));
  QCOMPARE(porCaso->grafico.series.front().nombre, QStringLiteral("PP"));
  QVERIFY(std::fabs(en(porCaso->grafico.series.front(), 20.0) - (-250.0)) < 0.01);
  const graficos::Extremos e = graficos::extremos(porCaso->grafico);
  QVERIFY(std::fabs(e.maximo.punto.y() - 877.5) < 0.01 && std::fabs(e.maximo.punto.x() - 9.0) < 1e-4);
  QVERIFY(std::fabs(en(cortantes->grafico.series.front(), 0.0) - 187.5) < 0.01);
}

// Two continuous spans of 20 m under self weight w = 2.5 T/m3 × 6.4 m2 = 16 T/m: the
// moment over the middle support is −wL²/8 = −800 T·m, the largest span moment
// 9wL²/128 = 450 T·m at 3L/8 = 7.5 m, the end reactions 3wL/8 = 120 T.
void DiagramasTest::momentosDeUnaVigaContinuaDeDosVanos() {
  const Resultados r = leerResultados(ejemplos_->carpeta(QStringLiteral("ps-two-span")));
  const Diagrama* casos = buscar(r.etapas.back(), QStringLiteral("momentos-casos"));
  QVERIFY(casos);
  const graficos::Serie* pp = serie(*casos, QStringLiteral("PP"));
  QVERIFY(pp);
  QCOMPARE(int(pp->puntos.size()), 42);  // every section of MOMENTAC.TXT
  QVERIFY(std::fabs(en(*pp, 20.0) - (-800.0)) < 0.01);
  double mayor = -1e9;
  for (QPointF p : pp->puntos) mayor = std::max(mayor, p.y());
  QVERIFY(std::fabs(mayor - 448.0) < 0.01);  // at 7 and 8 m, beside the 450 at 7.5 m
  QVERIFY(std::fabs(en(*pp, 1.0) - (120.0 * 1.0 - 16.0 / 2.0)) < 0.01);
  // Hypothesis 1 of the service efforts is the self weight itself.
  const Diagrama* servicio = buscar(r.etapas.front(), QStringLiteral("momentos"));
  QVERIFY(servicio);
  QVERIFY(std::fabs(en(servicio->grafico.series.front(), 20.0) - (-800.0)) < 0.01);
  QVERIFY(std::fabs(en(servicio->grafico.series.front(), 10.0) - 400.0) < 0.01);  // wL²/8 − 800/2
}

void DiagramasTest::trazadoCoincideConLasAlturasDelInforme() {
  for (const char* deck : {"ps-two-span", "ps-three-stage-opt3", "ps-one-span"}) {
    const Resultados r = leerResultados(ejemplos_->carpeta(QString::fromLatin1(deck)));
    int comprobados = 0;
    for (const DiagramasEtapa& e : r.etapas) {
      const Diagrama* t = buscar(e, QStringLiteral("trazado"));
      if (!t) continue;
      // The curves drawn from the layout pass through the heights above the soffit the
      // report prints at every fifth section (the dark points).
      std::vector<const graficos::Serie*> curvas, puntos;
      for (const graficos::Serie& s : t->grafico.series)
        if (s.nombre != QStringLiteral("Apoyos")) (s.trazo == graficos::Serie::Trazo::Linea ? curvas : puntos).push_back(&s);
      QVERIFY(!curvas.empty());
      QCOMPARE(puntos.size(), curvas.size());
      for (std::size_t g = 0; g < curvas.size(); ++g)
        for (QPointF p : puntos[g]->puntos) {
          if (!std::isfinite(p.y())) continue;
          double cerca = 1e9;
          for (std::size_t k = 1; k < curvas[g]->puntos.size(); ++k) {
            const QPointF a = curvas[g]->puntos[k - 1], b = curvas[g]->puntos[k];
            if (p.x() < std::min(a.x(), b.x()) - 1e-6 || p.x() > std::max(a.x(), b.x()) + 1e-6) continue;
            const double f = b.x() == a.x() ? 0 : (p.x() - a.x()) / (b.x() - a.x());
            cerca = std::min(cerca, std::fabs(a.y() + f * (b.y() - a.y()) - p.y()));
          }
          QVERIFY2(cerca < 0.004, qPrintable(QStringLiteral("%1 %2 x=%3: %4").arg(deck, e.nombre).arg(p.x()).arg(cerca)));
          ++comprobados;
        }
    }
    QVERIFY2(comprobados >= 5, deck);
  }
}

void DiagramasTest::fallosMarcadosDondeElInformeLosLista() {
  // Stage 1 of the two-span deck lists sections 20 and 21 of span 1 and 1 and 2 of span
  // 2 over the tension limit (0 at short term during construction).
  const Resultados r = leerResultados(ejemplos_->carpeta(QStringLiteral("ps-two-span")));
  const Diagrama* t = buscar(r.etapas.front(), QStringLiteral("tensiones-h1"));
  QVERIFY(t);
  const graficos::Serie* marcas = nullptr;
  for (const graficos::Serie& s : t->grafico.series)
    if (s.nombre.startsWith(QStringLiteral("Sobre tracción"))) marcas = &s;
  QVERIFY(marcas);
  QCOMPARE(marcas->nombre, QStringLiteral("Sobre tracción (4)"));
  QCOMPARE(int(marcas->puntos.size()), 4);
  const double xs[] = {19.0, 20.0, 20.0, 21.0};
  const double tension[] = {41.33, 233.64, 233.64, 41.33};
  for (int i = 0; i < 4; ++i) {
    QVERIFY(std::fabs(marcas->puntos[i].x() - xs[i]) < 1e-4);
    QVERIFY(std::fabs(marcas->puntos[i].y() - tension[i]) < 1e-3);
  }
  bool limiteCero = false;
  for (const auto& h : t->grafico.horizontales) limiteCero |= h.nombre.startsWith(QStringLiteral("Tracción, corto")) && h.y == 0.0;
  QVERIFY(limiteCero);
  // Every listed point of every deck and stage is marked once, in its hypothesis.
  for (const auto& ejemplo : ejemplos_->todos()) {
    const Resultados rr = leerResultados(ejemplo.carpeta);
    for (std::size_t i = 0; i < rr.modelo->stages.size(); ++i) {
      const auto& etapa = rr.modelo->stages[i];
      int marcados = 0;
      for (const Diagrama& d : rr.etapas[i].diagramas)
        for (const graficos::Serie& s : d.grafico.series)
          if (s.nombre.startsWith(QStringLiteral("Sobre "))) marcados += int(s.puntos.size());
      QCOMPARE(marcados, int(etapa.tensionCheck.rows.size() + etapa.compressionCheck.rows.size()));
    }
  }
}

void DiagramasTest::flechasEnMilimetros() {
  const Resultados r = leerResultados(ejemplos_->carpeta(QStringLiteral("ps-two-span")));
  const Diagrama* f = buscar(r.etapas.front(), QStringLiteral("flechas"));
  QVERIFY(f);
  const graficos::Serie* diferida = serie(*f, QStringLiteral("Flecha diferida"));
  QVERIFY(diferida);
  // −0.01169 m in the report, which rounds the engine's value to 0.01 mm.
  QVERIFY(std::fabs(en(*diferida, 10.0) - (-11.69)) <= 0.005);
  QCOMPARE(f->grafico.y.unidad, QStringLiteral("mm"));
}

namespace {

double maximo(const std::vector<QPointF>& puntos) {
  double m = -std::numeric_limits<double>::infinity();
  for (QPointF p : puntos)
    if (std::isfinite(p.y())) m = std::max(m, p.y());
  return m;
}

// The folder's files and their contents, to tell that nothing was written there.
QMap<QString, QByteArray> contenido(const QString& carpeta) {
  QMap<QString, QByteArray> c;
  for (const QString& f : QDir(carpeta).entryList(QDir::Files)) {
    QFile a(QDir(carpeta).filePath(f));
    if (a.open(QIODevice::ReadOnly)) c[f] = a.readAll();
  }
  return c;
}

// The rows of a rendered chart where pixels of a colour lie (within a small tolerance),
// and the row of the horizontal line of another colour that crosses the whole plot.
struct Filas {
  std::vector<int> curva;
  int eje = -1;
};

Filas filas(const QImage& imagen, QColor curva, QColor eje) {
  Filas f;
  auto cerca = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
  };
  int mejor = 0;
  for (int y = 0; y < imagen.height(); ++y) {
    int enEje = 0;
    for (int x = 0; x < imagen.width(); ++x) {
      const QColor c = imagen.pixelColor(x, y);
      if (cerca(c, curva)) f.curva.push_back(y);
      if (c.green() - std::max(c.red(), c.blue()) > 60 && std::abs(eje.green() - c.green()) < 90) ++enEje;
    }
    if (enEje > mejor) mejor = enEje, f.eje = y;
  }
  return f;
}

}  // namespace

// The folders hold no SECCIONES.TXT: the viewer runs the engine itself, and every
// diagram drawn from a column of the file peaks where the column does, over every
// section (the report prints every fifth one). On ps-two-span, stage 1, the self weight
// peaks at 448 T·m between the report's 400 at x = 5 and 10 m.
void DiagramasTest::picosEnTodasLasSecciones() {
  struct Caso {
    const char* clave;
    const char* serie;   // %1: the hypothesis
    const char* columna;
  };
  const Caso casos[] = {{"momentos", "H%1", "M%1"},
                        {"momentos", "H%1 máx.", "M%1"},
                        {"cortantes", "H%1", "V%1"},
                        {"momentos-hiperestaticos", "H%1", "MH%1"},
                        {"momentos-hiperestaticos", "H%1 máx.", "MH%1"},
                        {"calculo-momentos", "Md positivo", "MDPOS"},
                        {"calculo-cortantes", "Qd positivo", "QDPOS"},
                        {"tensiones-h%1", "Inf. corto", "SII%1"},
                        {"tensiones-h%1", "Sup. largo", "SSD%1"}};
  int comparados = 0;
  for (const auto& ejemplo : ejemplos_->todos()) {
    const auto antes = contenido(ejemplo.carpeta);
    const Resultados r = leerResultados(ejemplo.carpeta);
    QCOMPARE(contenido(ejemplo.carpeta), antes);  // nothing written into the user's folder
    if (r.modelo->deck.OPCION == 1) continue;
    QVERIFY2(r.modelo->sections.present && r.modelo->sections.privateRun, qPrintable(ejemplo.nombre));
    for (const DiagramasEtapa& e : r.etapas)
      for (const Caso& c : casos)
        for (int h = 1; h <= 6; ++h) {
          const Diagrama* d = buscar(e, QString::fromUtf8(c.clave).arg(h));
          if (!d) continue;
          const graficos::Serie* s = serie(*d, QString::fromUtf8(c.serie).arg(h));
          if (!s) continue;
          QVERIFY2(!d->grafico.titulo.contains(QStringLiteral("secciones del informe")), qPrintable(d->grafico.titulo));
          double todas = -std::numeric_limits<double>::infinity();
          const std::string columna = QString::fromUtf8(c.columna).arg(h).toStdString();
          for (const auto& p : r.modelo->sections.along(e.etapa, columna)) todas = std::max(todas, double(p.value));
          QVERIFY2(maximo(s->puntos) == todas, qPrintable(ejemplo.nombre + QStringLiteral(" / ") + e.nombre +
                                                           QStringLiteral(" / ") + d->grafico.titulo + QStringLiteral(" / ") + s->nombre));
          ++comparados;
        }
  }
  QVERIFY(comparados > 50);
  const Resultados r = leerResultados(ejemplos_->carpeta(QStringLiteral("ps-two-span")));
  const graficos::Serie* h1 = serie(*buscar(r.etapas.front(), QStringLiteral("momentos")), QStringLiteral("H1"));
  QVERIFY(h1);
  QVERIFY(std::fabs(maximo(h1->puntos) - 448.0) < 0.01);
}

// A folder whose report the engine does not give again (here one edited by hand), or
// whose SECCIONES.TXT is older than its report: the diagrams take the report's sections
// and say so; the old file is not read.
void DiagramasTest::sinCalculoPropioLasSeccionesDelInforme() {
  QTemporaryDir dir;
  const QString origen = ejemplos_->carpeta(QStringLiteral("ps-two-span"));
  for (const QString& f : QDir(origen).entryList(QDir::Files)) QFile::copy(origen + QLatin1Char('/') + f, dir.filePath(f));
  {
    QFile viejo(dir.filePath(QStringLiteral("SECCIONES.TXT")));
    QVERIFY(viejo.open(QIODevice::WriteOnly));
    viejo.write("ETAPA VANO SECCION X M1\n1 1 1 0 999999\n");
    viejo.close();
    QVERIFY(viejo.open(QIODevice::ReadWrite));
    QVERIFY(viejo.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
  }
  QFile informe(dir.filePath(QStringLiteral("kavor.res")));
  QVERIFY(informe.open(QIODevice::Append));
  informe.write("\r\n");
  informe.close();
  const auto antes = contenido(dir.path());
  const Resultados r = leerResultados(dir.path());
  QCOMPARE(contenido(dir.path()), antes);
  QVERIFY(!r.modelo->sections.present);
  QVERIFY(r.modelo->sections.stale);
  const Diagrama* d = buscar(r.etapas.front(), QStringLiteral("momentos"));
  QVERIFY(d);
  QVERIFY(d->grafico.titulo.contains(QStringLiteral("(dibujado en las secciones del informe)")));
  const graficos::Serie* h1 = serie(*d, QStringLiteral("H1"));
  QVERIFY(h1);
  QCOMPARE(maximo(h1->puntos), 400.0);
}

// A simply supported span under a uniform load sags everywhere: drawn on the tension
// side the whole curve lies below the axis; with the other choice, above it.
void DiagramasTest::momentosDelLadoTraccionado() {
  graficos::Grafico g;
  g.titulo = QStringLiteral("Momentos");
  g.x = graficos::eje(QStringLiteral("Abscisa"), QStringLiteral("m"));
  g.y = graficos::eje(QStringLiteral("Momento flector"), QStringLiteral("T·m"));
  g.leyenda = false;
  g.extremos = false;
  std::vector<QPointF> m;
  for (int i = 0; i <= 40; ++i) m.emplace_back(i * 0.5, 8.0 * i * 0.5 * (20.0 - i * 0.5));  // wx(L-x)/2, w = 16
  g.series.push_back(graficos::linea(QStringLiteral("PP"), m, QColor(220, 0, 0)));
  g.horizontales.push_back({QString(), 0.0, QColor(0, 170, 0), false});
  QTemporaryDir dir;
  for (const bool traccion : {true, false}) {
    Convenciones c;
    c.momentosDelLadoTraccionado = traccion;
    const graficos::Grafico dibujado = aplicar(g, c);
    QCOMPARE(dibujado.y.invertido, traccion);
    QVERIFY(dibujado.y.textoTitulo().contains(traccion ? QStringLiteral("positivos abajo")
                                                       : QStringLiteral("positivos arriba")));
    const QString png = dir.filePath(QStringLiteral("m%1.png").arg(traccion));
    QVERIFY(graficos::exportar(dibujado, png, QSize(800, 500)));
    const Filas f = filas(QImage(png), QColor(220, 0, 0), QColor(0, 170, 0));
    QVERIFY(f.eje > 0);
    QVERIFY(f.curva.size() > 100);
    int debajo = 0, encima = 0;
    for (int y : f.curva) {
      if (y > f.eje + 2) ++debajo;
      else if (y < f.eje - 2) ++encima;
    }
    // The 800 T·m at midspan is 150 and more pixels away from the axis.
    const int lejos = traccion ? *std::max_element(f.curva.begin(), f.curva.end()) - f.eje
                               : f.eje - *std::min_element(f.curva.begin(), f.curva.end());
    QVERIFY2(lejos > 150, qPrintable(QString::number(lejos)));
    QVERIFY2(traccion ? encima == 0 && debajo > 100 : debajo == 0 && encima > 100,
             qPrintable(QStringLiteral("%1 debajo, %2 encima").arg(debajo).arg(encima)));
  }
  // The moment diagrams of a deck take the choice; the others keep their axis.
  const Resultados r = leerResultados(ejemplos_->carpeta(QStringLiteral("ps-two-span")));
  const std::vector<DiagramasEtapa> dibujadas = aplicar(r.etapas, Convenciones{});
  for (const Diagrama& d : dibujadas.back().diagramas)
    QCOMPARE(d.grafico.y.invertido, d.grafico.y.unidad == QStringLiteral("T·m"));
}

// Two continuous 20 m spans, self weight 16 T/m: −800 T·m over the middle support
// (wL²/8), 448 T·m at 7 and 8 m beside the 450 T·m at 7,5 m. The labels say so, on the
// chart as drawn.
void DiagramasTest::extremosRotuladosConSuAbscisa() {
  const Resultados r = leerResultados(ejemplos_->carpeta(QStringLiteral("ps-two-span")));
  const Diagrama* casos = buscar(r.etapas.back(), QStringLiteral("momentos-casos"));
  QVERIFY(casos);
  graficos::Grafico pp = casos->grafico;
  pp.series.resize(1);  // PP alone
  const graficos::Extremos e = graficos::extremos(pp);
  QCOMPARE(graficos::textoExtremo(pp, e.maximo, true), QStringLiteral("máx. 448 T·m en x = 7 m"));
  QCOMPARE(graficos::textoExtremo(pp, e.minimo, false), QStringLiteral("mín. -800 T·m en x = 20 m"));
  std::unique_ptr<QChart> chart(graficos::construirChart(pp));
  QStringList rotulos;
  for (QGraphicsItem* i : chart->childItems())
    if (auto* r = dynamic_cast<graficos::Rotulo*>(i)) rotulos << r->lineas();
  QVERIFY2(rotulos.contains(QStringLiteral("máx. 448 T·m en x = 7 m")), qPrintable(rotulos.join(QLatin1Char('|'))));
  QVERIFY(rotulos.contains(QStringLiteral("mín. -800 T·m en x = 20 m")));
  // Every diagram of every deck labels the largest and the smallest of its values.
  for (const auto& ejemplo : ejemplos_->todos())
    for (const DiagramasEtapa& etapa : leerResultados(ejemplo.carpeta).etapas)
      for (const Diagrama& d : etapa.diagramas) {
        if (d.clave == QStringLiteral("alzado")) continue;  // the deck's outline, no result
        QVERIFY2(d.grafico.extremos, qPrintable(d.grafico.titulo));
        double mayor = -1e300, menor = 1e300;
        for (const graficos::Serie& s : d.grafico.series)
          for (QPointF p : s.puntos)
            if (s.enExtremos && std::isfinite(p.y()) && std::isfinite(p.x())) mayor = std::max(mayor, p.y()), menor = std::min(menor, p.y());
        const graficos::Extremos x = graficos::extremos(d.grafico);
        QVERIFY2(x.maximo.hay && x.maximo.punto.y() == mayor && x.minimo.punto.y() == menor, qPrintable(d.grafico.titulo));
      }
}

// In kN, kN·m and MPa: 1 T = 9,80665 kN, 1 T/m² = 0,00980665 MPa; deflections stay in mm.
void DiagramasTest::unidadesSi() {
  const Resultados r = leerResultados(ejemplos_->carpeta(QStringLiteral("ps-two-span")));
  Convenciones c;
  c.unidades = Util::SistemaUnidades::Internacional;
  const auto si = aplicar(r.etapas, c);
  const Diagrama* casos = buscar(si.back(), QStringLiteral("momentos-casos"));
  QVERIFY(casos);
  QCOMPARE(casos->grafico.y.unidad, QStringLiteral("kN·m"));
  QVERIFY(std::fabs(en(casos->grafico.series.front(), 20.0) - (-800.0 * 9.80665)) < 0.1);
  const Diagrama* t = buscar(si.front(), QStringLiteral("tensiones-h1"));
  QVERIFY(t);
  QCOMPARE(t->grafico.y.unidad, QStringLiteral("MPa"));
  const graficos::Serie* sobre = serie(*t, QStringLiteral("Sobre tracción (4)"));
  QVERIFY(sobre);
  QVERIFY(std::fabs(sobre->puntos.front().y() - 41.33 * 0.00980665) < 1e-6);  // a point over the limit
  const Diagrama* f = buscar(si.front(), QStringLiteral("flechas"));
  QVERIFY(f);
  QCOMPARE(f->grafico.y.unidad, QStringLiteral("mm"));
  for (const DiagramasEtapa& e : si)
    for (const Diagrama& d : e.diagramas) QVERIFY2(!d.grafico.y.unidad.startsWith(QLatin1Char('T')), qPrintable(d.grafico.titulo));
}

QTEST_MAIN(DiagramasTest)
#include "diagramas_test.moc"
