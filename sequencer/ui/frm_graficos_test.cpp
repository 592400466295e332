// The charts window of a sweep, from a table made by hand: one tab per chart with one
// series per depth, the map's cells, the result table with a tooltip on every column
// name, the legend beside them, and the export of the chart in view. Then the sweep
// window's command "Gráficos", which opens it from the table already on disk.
#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "graficos/vistas.h"
#include "sequencer/sweep/leyenda.h"
#include "sequencer/ui/frm_1_vano.h"
#include "sequencer/ui/frm_graficos.h"
#include "sequencer/ui/frm_principal.h"
#include "sequencer/ui/prueba_avisos.h"

using namespace Sorvane;

namespace {

// Builds a design row of fifteen values in the order of the legend. The zeros hold the places of
// checks that pass: vc lands at index 5 and elu at index 8, while index 4 is the VT column read
// further down.
std::vector<float> fila(float luz, float canto, float panc, float vc, float elu) {
  return {luz, canto, panc, 0, 0, vc, 0, 0, elu, 50, 2, 21000, 20000, 9000, 8000};
}

// Three spans × two depths; (21, 1) fails VC and ELU, (22, 0,8) fails ELU.
Secuenciador::TablaResultados tabla() {
  Secuenciador::TablaResultados t;
  // Rows go by span and then by depth, so row 2 × span + depth is the one for a pair: (21, 1) is
  // span 1, depth 1, hence row 3. Later checks count on this order.
  t.filas = {fila(20, 0.8f, 9000, 0, 0),  fila(20, 1, 8500, 0, 0),  fila(21, 0.8f, 9500, 0, 0),
             fila(21, 1, 9100, -1, -1),   fila(22, 0.8f, 9900, 0, -1), fila(22, 1, 9600, 0, 0)};
  return t;
}

}  // namespace

class FrmGraficosTest : public QObject {
  Q_OBJECT

  std::unique_ptr<AvisadorGrabador> avisador_;

 private slots:
  // Qt Test calls this before each test function, so the notices recorded by one test are never
  // counted in the next.
  void init() { avisador_ = std::make_unique<AvisadorGrabador>(); }

  // Checks the tabs and the data behind them, then loads a lambda table into the same window to
  // see that the first set is gone.
  void unaPestanaPorGrafico() {
    FrmGraficos v(*avisador_);
    v.mostrarTabla(tabla(), QStringLiteral("Secuencia/Secuencia.txt"));
    auto* pestanas = v.findChild<QTabWidget*>("TabGraficos");
    QStringList rotulos;
    for (int k = 0; k < pestanas->count(); ++k) rotulos << pestanas->tabText(k);
    QCOMPARE(rotulos, (QStringList{"Panc", "Cordones", "Mapa de comprobaciones", "Margen Mu / MAXMOM",
                                   "Tabla (Secuencia.txt)"}));
    // The views are found by the object names that mostrarTabla takes from the chart's file name,
    // not by the tab labels.
    for (const char* nombre : {"panc", "cordones", "margen"}) {
      auto* g = v.findChild<graficos::VistaGrafico*>(nombre);
      QVERIFY2(g, nombre);
      QCOMPARE(g->grafico().series.size(), std::size_t(2));  // two depths
      // Series follow the depths in rising order, so index 0 is 0,8 and index 1 is 1.
      QCOMPARE(g->grafico().series[1].nombre, QStringLiteral("1"));
      QCOMPARE(g->grafico().series[1].puntos.size(), std::size_t(3));  // three spans
      QVERIFY(g->grafico().x.textoTitulo() == QStringLiteral("Luz (m)"));
      QVERIFY(!g->toolTip().isEmpty());
    }
    // Depth 1 at the second span is row 3 of the hand-made table: span 21, panc 9100.
    QCOMPARE(v.findChild<graficos::VistaGrafico*>("panc")->grafico().series[1].puntos[1], QPointF(21, 9100));
    auto* mapa = v.findChild<graficos::VistaMapa*>("mapa");
    QVERIFY(mapa);
    // The first index is the depth and the second the span. Cell (1, 1) fails both VC and ELU, yet
    // only VC is named, as the first failure in the order of the checks.
    QCOMPARE(graficos::textoCelda(mapa->mapa(), 1, 1), QStringLiteral("Luz (m) = 21; Canto (m) = 1: Falla VC"));
    // Here only ELU is -1, so it is the one named; the depth is written with a decimal comma.
    QCOMPARE(graficos::textoCelda(mapa->mapa(), 0, 2), QStringLiteral("Luz (m) = 22; Canto (m) = 0,8: Falla ELU"));
    QCOMPARE(graficos::textoCelda(mapa->mapa(), 1, 0), QStringLiteral("Luz (m) = 20; Canto (m) = 1: Cumple"));

    // A lambda table has its one chart.
    Secuenciador::TablaResultados l;
    l.lambda = true;
    // A lambda row has just three values: span, depth and lambda.
    l.filas = {{20, 0.8f, 0.31f}, {21, 0.8f, 0.33f}};
    v.mostrarTabla(l, QStringLiteral("Secuencia/Lambda.txt"));
    // One chart and the table. The pointer to the tab widget is still good because only its pages
    // are replaced.
    QCOMPARE(pestanas->count(), 2);
    QCOMPARE(pestanas->tabText(0), QStringLiteral("Lambda"));
    QVERIFY(v.findChild<graficos::VistaGrafico*>("lambda"));
    // A page taken out of the tabs but not deleted would still be found as a child, so this proves
    // it was destroyed.
    QVERIFY(!v.findChild<graficos::VistaGrafico*>("panc"));
  }

  // Every column name of the table carries its unit and meaning; the legend beside the
  // charts lists every column; the verdicts say what 0 and -1 mean.
  void leyendaYAyudasDeLasColumnas() {
    FrmGraficos v(*avisador_);
    // One window serves both kinds of table, so the second pass also checks that the legend and
    // the headers are rebuilt.
    for (bool lambda : {false, true}) {
      Secuenciador::TablaResultados t = tabla();
      // The comma joins both assignments under the if, so the rows change together with the flag
      // and keep the width the lambda legend expects.
      if (lambda) t.lambda = true, t.filas = {{20, 0.8f, 0.31f}};
      v.mostrarTabla(t, QStringLiteral("S"));
      auto* tablaVista = v.findChild<QTableWidget*>("TablaResultados");
      const QString leyenda = v.findChild<QTextBrowser*>("TxtLeyenda")->toPlainText();
      const auto& columnas = Secuenciador::Leyenda(lambda);
      QCOMPARE(tablaVista->columnCount(), int(columnas.size()));
      QCOMPARE(tablaVista->rowCount(), int(t.filas.size()));
      for (int c = 0; c < tablaVista->columnCount(); ++c) {
        const QTableWidgetItem* cabecera = tablaVista->horizontalHeaderItem(c);
        QCOMPARE(cabecera->text(), QString::fromUtf8(columnas[std::size_t(c)].cabecera));
        // The unit is checked with its label in front, since a short unit alone could match some
        // other part of the tooltip.
        QVERIFY2(cabecera->toolTip().contains(QStringLiteral("Unidad: ") + QString::fromUtf8(columnas[std::size_t(c)].unidad)),
                 qPrintable(cabecera->toolTip()));
        QVERIFY(leyenda.contains(QString::fromUtf8(columnas[std::size_t(c)].cabecera)));
        QVERIFY(leyenda.contains(QString::fromUtf8(columnas[std::size_t(c)].csv)));
      }
      if (!lambda) {
        // Column 4 is VT; its tooltip has to explain both outcomes, 0 and -1.
        const QString vt = tablaVista->horizontalHeaderItem(4)->toolTip();
        QVERIFY2(vt.contains(QStringLiteral("tracción")) && vt.contains(QStringLiteral("construcción")) &&
                     vt.contains(QStringLiteral("0: ")) && vt.contains(QStringLiteral("-1: ")),
                 qPrintable(vt));
        QVERIFY(tablaVista->horizontalHeaderItem(7)->toolTip().contains(QStringLiteral("situación final")));
        // Row 3 is the pair (21, 1) and column 2 its panc, shown with no decimals.
        QCOMPARE(tablaVista->item(3, 2)->text(), QStringLiteral("9100"));
        QVERIFY(leyenda.contains(QStringLiteral("VT = VC = ST = SC = 0 y ELU = 0")));
      }
    }
  }

  void exportaElGraficoALaVista() {
    FrmGraficos v(*avisador_);
    v.mostrarTabla(tabla(), QStringLiteral("S"));
    auto* pestanas = v.findChild<QTabWidget*>("TabGraficos");
    QTemporaryDir dir;
    QString error;
    for (int k : {0, 2}) {
      pestanas->setCurrentIndex(k);
      for (const char* ext : {".png", ".svg", ".pdf"}) {
        const QString archivo = dir.filePath(QString::number(k) + QLatin1String(ext));
        QVERIFY2(v.exportarActual(archivo, &error), qPrintable(error));
        QVERIFY(QFile(archivo).size() > 1000);
      }
    }
    QCOMPARE(QImage(dir.filePath("2.png")).isNull(), false);
    pestanas->setCurrentIndex(pestanas->count() - 1);  // the table
    QVERIFY(!v.findChild<QPushButton*>("CmdExportar")->isEnabled());
    QVERIFY(!v.exportarActual(dir.filePath("t.png"), &error));
    pestanas->setCurrentIndex(1);
    QVERIFY(v.findChild<QPushButton*>("CmdExportar")->isEnabled());

    // A link at the chosen name is replaced by the chart, and the file it points to is
    // left as it was; a folder there is an error that names the file and the reason.
    for (int k : {0, 2}) {
      pestanas->setCurrentIndex(k);
      QFile ajeno(dir.filePath("ajeno.txt"));
      QVERIFY(ajeno.open(QIODevice::WriteOnly | QIODevice::Truncate) && ajeno.write("mio\n") == 4);
      ajeno.close();
      const QString enlace = dir.filePath(QStringLiteral("enlace%1.png").arg(k));
      QVERIFY(QFile::link(ajeno.fileName(), enlace));
      QVERIFY2(v.exportarActual(enlace, &error), qPrintable(error));
      QVERIFY(!QFileInfo(enlace).isSymLink());
      QVERIFY(!QImage(enlace).isNull());
      QVERIFY(ajeno.open(QIODevice::ReadOnly));
      QCOMPARE(ajeno.readAll(), QByteArray("mio\n"));
      ajeno.close();
    }
    QVERIFY(QDir(dir.path()).mkdir("carpeta.svg"));
    QVERIFY(!v.exportarActual(dir.filePath("carpeta.svg"), &error));
    QVERIFY2(error.contains(dir.filePath("carpeta.svg")) && error.contains(QStringLiteral("es una carpeta")),
             qPrintable(error));
  }

  // "Gráficos" in the sweep window: without a table in Secuencia it says so; with one it
  // shows its charts.
  void comandoGraficosDeLaVentanaDelBarrido() {
    // Starts from the menu, which the main window shows on construction, and runs the command
    // first without a table and then with one.
    QTemporaryDir trabajo;
    FrmPrincipal principal(*avisador_);
    principal.show();
    QTest::mouseClick(principal.findChild<QPushButton*>("Cmd_1_Vano"), Qt::LeftButton);
    Frm_1_Vano* barrido = principal.barrido();
    // The folder goes straight to the sweep window. FrmPrincipal::abrirCarpeta would refuse this
    // one, which has no KAVOR.DAT.
    barrido->fijarCarpeta(trabajo.path().toStdString());
    auto* cmd = barrido->findChild<QPushButton*>("CmdGraficos");
    QVERIFY(cmd && cmd->isEnabled());
    QTest::mouseClick(cmd, Qt::LeftButton);
    QCOMPARE(avisador_->avisos.size(), 1);
    QVERIFY2(avisador_->avisos[0].texto.contains(QStringLiteral("No hay Secuencia.txt ni Lambda.txt")),
             qPrintable(avisador_->avisos[0].texto));
    // The failed command must not leave an empty charts window behind.
    QVERIFY(!barrido->ventanaGraficos());

    QVERIFY(QDir(trabajo.path()).mkdir("Secuencia"));
    QFile txt(trabajo.filePath("Secuencia/Lambda.txt"));
    QVERIFY(txt.open(QIODevice::WriteOnly));
    // Two spans at one depth, written with decimal commas under a header line; that gives one
    // series of two points.
    txt.write("LUZ   CANTO   LAMBDA\n20 0,8 0,31\n21 0,8 0,33\n");
    txt.close();
    QTest::mouseClick(cmd, Qt::LeftButton);
    // Still the one notice of the first click: success adds none.
    QCOMPARE(avisador_->avisos.size(), 1);
    QVERIFY(barrido->ventanaGraficos() && barrido->ventanaGraficos()->isVisible());
    auto* lambda = barrido->ventanaGraficos()->findChild<graficos::VistaGrafico*>("lambda");
    QVERIFY(lambda);
    // The expected values are float literals on purpose: 0.31f widened to double is not equal to
    // 0.31.
    QCOMPARE(lambda->grafico().series[0].puntos, (std::vector<QPointF>{{20, 0.31f}, {21, 0.33f}}));

    // The menu bar's "Resultados > Gráficos del barrido" does the same.
    barrido->ventanaGraficos()->close();
    // The window was closed just before, so its being visible again can only come from this
    // action.
    auto* accion = principal.findChild<QAction*>("AccGraficos");
    QVERIFY(accion);
    accion->trigger();
    QVERIFY(barrido->ventanaGraficos()->isVisible());
    QCOMPARE(avisador_->avisos.size(), 1);
  }
};

QTEST_MAIN(FrmGraficosTest)
#include "frm_graficos_test.moc"
