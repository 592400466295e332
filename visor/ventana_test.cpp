// The viewer's window on every bundled example deck: every stage in the selector, every
// diagram of every stage shown in turn and drawn, the value under the pointer in the
// status bar, and a folder without a report refused with a message.
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include "graficos/vistas.h"
#include "visor/ejemplos_prueba.h"
#include "visor/ventana.h"

using namespace visor;

class VentanaTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // The choices of the menu "Ver" are kept in a settings file of our own.
    qputenv("XDG_CONFIG_HOME", configuracion_.path().toLocal8Bit());
    ejemplos_ = std::make_unique<prueba::Ejemplos>();
  }
  void muestraCadaDiagramaDeCadaEtapa();
  void valorBajoElPunteroEnLaBarraDeEstado();
  void carpetaSinInforme();
  void abreEnLosDatosDelTablero();
  void informeCortado();
  void eleccionesDelMenuVer();
  void unaFibraCadaVez();

 private:
  QTemporaryDir configuracion_;
  std::unique_ptr<prueba::Ejemplos> ejemplos_;
};

// Walks through the selector and the list as a user would, so the signal connections are tested
// along with the contents. `donde` names example, stage and diagram in the failure messages.
void VentanaTest::muestraCadaDiagramaDeCadaEtapa() {
  int mostrados = 0;
  for (const auto& ejemplo : ejemplos_->todos()) {
    Ventana ventana;
    ventana.resize(1000, 640);
    ventana.show();
    // The chart gets its real size only once the window is shown; the grab further down depends on
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QVERIFY2(ventana.abrir(ejemplo.carpeta), qPrintable(ejemplo.nombre));
    QVERIFY(ventana.windowTitle().startsWith(QStringLiteral("kavor-visor")));
    // Refers to the window's own vector, valid here because the folder is not opened again within
    // the loop.
    const auto& etapas = ventana.etapas();
    QCOMPARE(ventana.selectorEtapa()->count(), int(etapas.size()));
    for (int e = 0; e < int(etapas.size()); ++e) {
      // For the first stage the index is already 0 and no signal is sent, so the checks then cover
      // what abrir() itself displayed.
      ventana.selectorEtapa()->setCurrentIndex(e);
      QCOMPARE(ventana.selectorEtapa()->currentText(), etapas[e].nombre);
      QCOMPARE(ventana.lista()->count(), int(etapas[e].diagramas.size()));
      QVERIFY2(ventana.lista()->count() > 0, qPrintable(ejemplo.nombre + QLatin1Char(' ') + etapas[e].nombre));
      for (int d = 0; d < ventana.lista()->count(); ++d) {
        ventana.lista()->setCurrentRow(d);
        const QString donde = ejemplo.nombre + QStringLiteral(" / ") + etapas[e].nombre + QStringLiteral(" / ") +
                              ventana.lista()->item(d)->text();
        graficos::VistaGrafico* vista = ventana.vista();
        QCOMPARE(vista->grafico().titulo, ventana.lista()->item(d)->text());
        QCOMPARE(vista->chart()->title(), etapas[e].diagramas[d].grafico.titulo);
        QVERIFY2(!vista->chart()->series().isEmpty(), qPrintable(donde));
        // The axes may reach beyond the data but must not cut it off: with data from 0 to 65, an
        // axis from 0 to 70 passes and one from 0 to 60 fails. A missing axis fails as well,
        // before it is dereferenced.
        const graficos::Rango datos = graficos::rangoDatos(vista->grafico());
        auto* ex = qobject_cast<QValueAxis*>(vista->chart()->axes(Qt::Horizontal).value(0));
        auto* ey = qobject_cast<QValueAxis*>(vista->chart()->axes(Qt::Vertical).value(0));
        QVERIFY2(ex && ey && ex->min() <= datos.xmin && ex->max() >= datos.xmax && ey->min() <= datos.ymin &&
                     ey->max() >= datos.ymax,
                 qPrintable(donde));
        // The series check above proves only that the chart holds data; counting pixels in the
        // grabbed image proves that something was drawn.
        const int color = prueba::pixelesDeColor(vista->grab().toImage());
        QVERIFY2(color > 300, qPrintable(donde + QStringLiteral(": %1 píxeles de color").arg(color)));
        ++mostrados;
      }
    }
  }
  // Keeps the test from passing when the loops ran over few examples or none.
  QVERIFY(mostrados > 100);
}

void VentanaTest::valorBajoElPunteroEnLaBarraDeEstado() {
  Ventana ventana;
  ventana.resize(1000, 640);
  ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ventana));
  QVERIFY(ventana.abrir(ejemplos_->carpeta(QStringLiteral("ps-two-span"))));
  ventana.selectorEtapa()->setCurrentIndex(1);  // the final situation
  ventana.lista()->setCurrentRow(0);            // moments per load case
  graficos::VistaGrafico* vista = ventana.vista();
  QCOMPARE(vista->grafico().series.front().nombre, QStringLiteral("PP"));
  QApplication::processEvents();
  const QPointF apoyo(20.0, -800.0);
  const QPoint enVista = vista->mapFromScene(vista->chart()->mapToScene(vista->chart()->mapToPosition(apoyo)));
  QMouseEvent mover(QEvent::MouseMove, QPointF(enVista), vista->viewport()->mapToGlobal(QPointF(enVista)), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(vista->viewport(), &mover);
  // Every load case at the support, not the nearest curve only.
  const QString esperado = QStringLiteral("x = 20 m · PP: -800 T·m · CM: -100 T·m · T: 224 T·m · SC+: 0 T·m · "
                                          "SC-: -160 T·m · Carro+: 0 T·m · Carro-: -56,79 T·m");
  QCOMPARE(vista->valorActual(), esperado);
  bool enLaBarra = false;
  for (QLabel* l : ventana.statusBar()->findChildren<QLabel*>()) enLaBarra |= l->text() == esperado;
  QVERIFY(enLaBarra);
}

void VentanaTest::carpetaSinInforme() {
  QTemporaryDir vacia;
  Ventana ventana;
  QString error;
  QVERIFY(!ventana.abrir(vacia.path(), &error));
  QVERIFY2(error.contains(QStringLiteral("kavor.res")), qPrintable(error));
  // abrir() returns before it fills the selector when there is no readable report, so a new window
  // stays without stages.
  QCOMPARE(ventana.selectorEtapa()->count(), 0);
}

// The window opens on the drawing of the deck's data; choosing a stage shows its
// results. A folder with a report and no kavor.dat says there is nothing to draw; one
// with a kavor.dat and no report shows the drawing.
void VentanaTest::abreEnLosDatosDelTablero() {
  Ventana ventana;
  ventana.resize(1000, 640);
  ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ventana));
  QVERIFY(ventana.abrir(ejemplos_->carpeta(QStringLiteral("ps-three-stage-opt4"))));
  QCOMPARE(ventana.pestanas()->currentIndex(), 0);
  QCOMPARE(ventana.pestanas()->tabText(0), QStringLiteral("Datos del tablero"));
  QVERIFY(ventana.dibujoSvg().find("junta 49,00") != std::string::npos);
  QVERIFY(prueba::pixelesDeColor(ventana.dibujo()->pixmap().toImage()) > 1000);
  ventana.selectorEtapa()->setCurrentIndex(1);
  QCOMPARE(ventana.pestanas()->currentIndex(), 1);

  QTemporaryDir sinDatos;
  QVERIFY(QFile::copy(ejemplos_->carpeta(QStringLiteral("ps-one-span")) + QStringLiteral("/kavor.res"),
                      sinDatos.filePath(QStringLiteral("kavor.res"))));
  QVERIFY(ventana.abrir(sinDatos.path()));
  QCOMPARE(ventana.pestanas()->currentIndex(), 0);
  QVERIFY(ventana.dibujoSvg().empty());
  QVERIFY2(ventana.dibujo()->text().contains(QStringLiteral("no tiene kavor.dat")), qPrintable(ventana.dibujo()->text()));

  // Data not yet computed: no report to read, and the deck drawn all the same.
  QTemporaryDir sinCalcular;
  QVERIFY(QFile::copy(QStringLiteral(KAVOR_SOURCE_DIR "/examples/ps-two-span/kavor.dat"),
                      sinCalcular.filePath(QStringLiteral("kavor.dat"))));
  QVERIFY(!ventana.abrir(sinCalcular.path()));
  QCOMPARE(ventana.pestanas()->currentIndex(), 0);
  QVERIFY(ventana.dibujoSvg().find("Vano 2: 20,00 m") != std::string::npos);

  // A kavor.dat far larger than any deck is not read, and the reason is said in Spanish.
  QTemporaryDir enorme;
  QFile grande(enorme.filePath(QStringLiteral("kavor.dat")));
  QVERIFY(grande.open(QIODevice::WriteOnly));
  QVERIFY(grande.resize(qint64(65) * 1024 * 1024));
  grande.close();
  QVERIFY(!ventana.abrir(enorme.path()));
  QVERIFY(ventana.dibujoSvg().empty());
  QVERIFY2(ventana.dibujo()->text().contains(QStringLiteral("no se puede leer: es demasiado grande")),
           qPrintable(ventana.dibujo()->text()));
}

// A report cut at any point shows what was read: the stages it reached, each with the
// diagrams it has, drawn; the cut is among the warnings.
void VentanaTest::informeCortado() {
  QFile original(ejemplos_->carpeta(QStringLiteral("ps-three-stage-opt3")) + QStringLiteral("/kavor.res"));
  QVERIFY(original.open(QIODevice::ReadOnly));
  const QByteArray texto = original.readAll();
  for (int k = 1; k <= 6; ++k) {
    QTemporaryDir dir;
    QFile cortado(dir.filePath(QStringLiteral("kavor.res")));
    QVERIFY(cortado.open(QIODevice::WriteOnly));
    // Cuts at one to six sevenths: a report of 7000 bytes is tried at 1000, 2000 and so on up to
    // 6000, never whole.
    cortado.write(texto.left(texto.size() * k / 7));
    // Closing writes out the buffered bytes; without it the window could read a shorter file than
    // intended.
    cortado.close();
    Ventana ventana;
    ventana.resize(900, 600);
    ventana.show();
    QVERIFY2(ventana.abrir(dir.path()), qPrintable(QString::number(k)));
    QVERIFY(!ventana.avisos().isEmpty());
    // A cut that comes before any stage leaves these loops empty, and then only the opening and
    // the warnings are tested.
    for (int e = 0; e < ventana.selectorEtapa()->count(); ++e) {
      ventana.selectorEtapa()->setCurrentIndex(e);
      for (int d = 0; d < ventana.lista()->count(); ++d) {
        ventana.lista()->setCurrentRow(d);
        QVERIFY(!ventana.vista()->chart()->series().isEmpty());
        QVERIFY(prueba::pixelesDeColor(ventana.vista()->grab().toImage()) > 100);
      }
    }
  }
}

namespace {

int fila(QListWidget* lista, const QString& titulo) {
  for (int i = 0; i < lista->count(); ++i)
    if (lista->item(i)->text() == titulo) return i;
  return -1;
}

}  // namespace

// Moments on the tension side and the report's units by default; the choices redraw the
// chart and are there again in the next window.
void VentanaTest::eleccionesDelMenuVer() {
  {
    Ventana ventana;
    QVERIFY(ventana.abrir(ejemplos_->carpeta(QStringLiteral("ps-two-span"))));
    ventana.lista()->setCurrentRow(fila(ventana.lista(), QStringLiteral("Momentos flectores por hipótesis")));
    const graficos::Grafico& g = ventana.vista()->grafico();
    QVERIFY(g.y.invertido);
    QCOMPARE(g.y.unidad, QStringLiteral("T·m"));
    QVERIFY(ventana.accionMomentosTraccion()->isChecked());
    ventana.accionMomentosTraccion()->trigger();
    QVERIFY(!ventana.vista()->grafico().y.invertido);
    QVERIFY(ventana.vista()->grafico().y.textoTitulo().contains(QStringLiteral("positivos arriba")));
    ventana.accionUnidadesSi()->trigger();
    QCOMPARE(ventana.vista()->grafico().y.unidad, QStringLiteral("kN·m"));
    auto* ey = qobject_cast<QValueAxis*>(ventana.vista()->chart()->axes(Qt::Vertical).value(0));
    QVERIFY(ey && ey->titleText().startsWith(QStringLiteral("Momento flector (kN·m)")));
  }
  Ventana otra;
  QVERIFY(!otra.convenciones().momentosDelLadoTraccionado);
  QCOMPARE(otra.convenciones().unidades, Util::SistemaUnidades::Internacional);
  QVERIFY(otra.accionUnidadesSi()->isChecked());
  otra.setConvenciones(Convenciones{});  // back to the defaults for the other tests
  QVERIFY(Ventana().convenciones().momentosDelLadoTraccionado);
}

// The stress diagram shows all its curves, or one fibre and term with the limits and
// the points over them.
void VentanaTest::unaFibraCadaVez() {
  Ventana ventana;
  QVERIFY(ventana.abrir(ejemplos_->carpeta(QStringLiteral("ps-two-span"))));
  ventana.lista()->setCurrentRow(fila(ventana.lista(), QStringLiteral("Tensiones en las fibras, hipótesis 1")));
  QComboBox* curvas = ventana.selectorCurvas();
  QVERIFY(curvas->isEnabled());
  QStringList opciones;
  for (int i = 0; i < curvas->count(); ++i) opciones << curvas->itemText(i);
  QCOMPARE(opciones, QStringList({"Todas", "Sup. corto", "Inf. corto", "Sup. largo", "Inf. largo"}));
  const int todas = int(ventana.vista()->grafico().series.size());
  curvas->setCurrentIndex(4);
  const graficos::Grafico& g = ventana.vista()->grafico();
  QVERIFY(int(g.series.size()) < todas);
  QVERIFY(g.titulo.endsWith(QStringLiteral(": Inf. largo")));
  for (const graficos::Serie& s : g.series)
    QVERIFY2(s.grupo.isEmpty() || s.grupo == QStringLiteral("Inf. largo"), qPrintable(s.nombre));
  QVERIFY(!g.horizontales.empty());
  // The same fibre stays chosen in the next hypothesis' diagram; other diagrams have none.
  ventana.selectorEtapa()->setCurrentIndex(1);
  ventana.lista()->setCurrentRow(fila(ventana.lista(), QStringLiteral("Tensiones en las fibras, hipótesis 2")));
  QCOMPARE(curvas->currentText(), QStringLiteral("Inf. largo"));
  ventana.lista()->setCurrentRow(0);
  QVERIFY(!curvas->isEnabled());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(VentanaTest)
#include "ventana_test.moc"
