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
      {"option1-check", 0, {}, {}, {}},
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
        (s.trazo == graficos::Serie::Trazo::Linea ? curvas : puntos).push_back(&s);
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
    for (std::size_t i = 0; i < rr.etapas.size(); ++i) {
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

QTEST_MAIN(DiagramasTest)
#include "diagramas_test.moc"
