// Sweeps run from the window with the real engine: the result files are those of the
// console front end on the same fields, the window stays responsive with its commands
// disabled, the stop command, closing the window and a stop signal end the sweep at once,
// and a sweep that cannot start or that fails tells the engineer in the boxes of the sweep.
#include <signal.h>

#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "sequencer/sections/section.h"
#include "sequencer/sweep/senales_de_parada.h"
#include "sequencer/ui/estilo.h"
#include "graficos/vistas.h"
#include "sequencer/ui/frm_1_vano.h"
#include "sequencer/ui/frm_graficos.h"
#include "sequencer/ui/frm_menu.h"
#include "sequencer/ui/frm_principal.h"
#include "sequencer/ui/prueba_avisos.h"

using namespace Sorvane;

namespace {

QString plantilla(const char* carpeta) {
  return QStringLiteral(KAVOR_SOURCE_DIR "/examples/sequencer/%1/KAVOR.DAT").arg(carpeta);
}

QByteArray leer(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return "(no se puede leer " + ruta.toUtf8() + ")";
  return f.readAll();
}

QStringList archivos(const QString& carpeta) {
  return QDir(carpeta).entryList(QDir::Files, QDir::Name);
}

// A stand-in for the engine: a script that does what `cuerpo` says.
QString motorFalso(const QTemporaryDir& dir, const char* nombre, const char* cuerpo) {
  const QString ruta = dir.filePath(nombre);
  QFile f(ruta);
  f.open(QIODevice::WriteOnly);
  f.write(QByteArray("#!/bin/sh\n") + cuerpo + "\n");
  f.close();
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  return ruta;
}

}  // namespace

class SweepWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<AvisadorGrabador> avisador_;
  std::unique_ptr<FrmPrincipal> principal_;
  Frm_1_Vano* ventana_ = nullptr;

  QLineEdit* campo(const char* nombre) const { return ventana_->findChild<QLineEdit*>(nombre); }
  QPushButton* boton(const char* nombre) const { return ventana_->findChild<QPushButton*>(nombre); }
  QProgressBar* progreso() const { return ventana_->findChild<QProgressBar*>("PrgSecuencia"); }

  // Opens the sweep window with a menu command, on a working folder holding `plantilla`.
  // The boxes go to the recorder unless `avisador` is given.
  void abrir(const char* comando, const QTemporaryDir& trabajo, const QString& deTemplate,
             const QString& motor, Avisador* avisador = nullptr) {
    avisador_ = std::make_unique<AvisadorGrabador>();
    principal_ = std::make_unique<FrmPrincipal>(avisador ? *avisador : *avisador_);
    principal_->showMaximized();
    principal_->activateWindow();  // where no window manager gives it the focus
    QVERIFY(QTest::qWaitForWindowActive(principal_.get()));
    QTest::mouseClick(principal_->menu()->findChild<QPushButton*>(comando), Qt::LeftButton);
    ventana_ = principal_->barrido();
    QVERIFY(ventana_->isVisible());
    QVERIFY(QFile::copy(deTemplate, trabajo.filePath("KAVOR.DAT")));
    ventana_->fijarCarpeta(trabajo.path().toStdString());
    ventana_->fijarMotor(motor.toStdString());
  }

  void rangos(const char* luzIni, const char* luzFin, const char* pasoLuz, const char* hIni,
              const char* hFin, const char* pasoH) {
    campo("TxtLuzIni")->setText(luzIni);
    campo("TxtLuzFin")->setText(luzFin);
    campo("TxtPasoLuz")->setText(pasoLuz);
    campo("TxtHini")->setText(hIni);
    campo("TxtHfin")->setText(hFin);
    campo("TxtPasoH")->setText(pasoH);
    campo("TxtDt")->setText("0");
  }

 private slots:
  void init() {
#if !defined(KAVOR2_PATH) || !defined(SORVANE_BATCH_PATH)
    QSKIP("the engine kavor2 or sorvane-batch is not part of this build");
#endif
    // A fresh program designs its first step from no earlier force.
    Secuenciador::FijarPancActual(0);
  }
  void cleanup() {
    principal_.reset();
    ventana_ = nullptr;
  }

#if defined(KAVOR2_PATH) && defined(SORVANE_BATCH_PATH)
  void igualQueLaConsola_data() {
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("plantilla");
    QTest::addColumn<QStringList>("opcionesConsola");
    QTest::addColumn<QString>("tabla");
    QTest::newRow("1 Vano") << "Cmd_1_Vano" << plantilla("1vano") << QStringList{"--vanos", "1"}
                            << "Secuencia.txt";
    QTest::newRow("2 Vanos") << "Cmd_2_Vanos" << plantilla("2vanos") << QStringList{"--vanos", "2"}
                             << "Secuencia.txt";
    QTest::newRow("Lambda 2 vanos") << "CmdLambda2" << plantilla("2vanos") << QStringList{"--lambda"}
                                    << "Lambda.txt";
  }

  void igualQueLaConsola() {
    QFETCH(QString, comando);
    QFETCH(QString, plantilla);
    QFETCH(QStringList, opcionesConsola);
    QFETCH(QString, tabla);
    QTemporaryDir ventanaDir, consolaDir;
    abrir(qPrintable(comando), ventanaDir, plantilla, KAVOR2_PATH);
    rangos("20", "21", "1", "0.8", "0,85", "0.05");

    // While the sweep runs, the window's events are processed: record what the engineer
    // could use then.
    int vistas = 0;
    bool bloqueados = true;
    QTimer sonda;
    connect(&sonda, &QTimer::timeout, this, [&] {
      if (!ventana_->enSecuencia()) return;
      ++vistas;
      bloqueados = bloqueados && !boton("CmdSecuenciar")->isEnabled() &&
                   !boton("CmdMenu")->isEnabled() && !boton("CmdCalcSec")->isEnabled() &&
                   boton("CmdDetener")->isEnabled() && campo("TxtB")->isReadOnly() &&
                   campo("TxtLuzFin")->isReadOnly() && !campo("TxtDt")->isReadOnly();
    });
    sonda.start(1);
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);  // returns when it ends
    sonda.stop();

    for (const AvisoRecibido& a : avisador_->avisos) qWarning() << a.titulo << a.texto;
    QVERIFY(avisador_->avisos.isEmpty());
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::Completado);
    QCOMPARE(ventana_->ultimoResultado().pasosHechos, 4);
    QVERIFY(vistas > 0);
    QVERIFY(bloqueados);
    QVERIFY(boton("CmdSecuenciar")->isEnabled() && boton("CmdMenu")->isEnabled() &&
            boton("CmdCalcSec")->isEnabled() && !boton("CmdDetener")->isEnabled());
    QVERIFY(!campo("TxtB")->isReadOnly());
    QCOMPARE(progreso()->value(), 4);
    QCOMPARE(progreso()->maximum(), 4);
    // The last step: L = 21, H = 0.85, and its section in the result fields.
    QCOMPARE(campo("TxtLuzAct")->text(), QString("21"));
    QCOMPARE(campo("TxtCantoAct")->text(), QString("0,85"));
    const auto ultima = Secciones::CalcularSeccion(Secciones::Dimensions{}, 0.85f);
    QCOMPARE(campo("Txtbb")->text(), QString::fromStdString(ultima.texts.bb));
    QCOMPARE(campo("TxtI")->text(), QString::fromStdString(ultima.texts.I));
    QCOMPARE(leer(ventanaDir.filePath("KAVOR.DAT")), leer(plantilla));

    QVERIFY(QFile::copy(plantilla, consolaDir.filePath("KAVOR.DAT")));
    QProcess consola;
    consola.start(SORVANE_BATCH_PATH,
                  QStringList{"--dir", consolaDir.path(), "--engine", KAVOR2_PATH, "--luz", "20",
                              "21", "1", "--h", "0.8", "0,85", "0.05", "--dt", "0"} +
                      opcionesConsola);
    QVERIFY(consola.waitForFinished(300000));
    QVERIFY2(consola.exitCode() == 0, consola.readAllStandardError().constData());

    const QString deVentana = ventanaDir.filePath("Secuencia"), deConsola = consolaDir.filePath("Secuencia");
    QCOMPARE(archivos(deVentana), archivos(deConsola));
    QVERIFY(archivos(deVentana).contains(tabla));
    QVERIFY(archivos(deVentana).contains("KVR_2x2.RES"));
    for (const QString& nombre : archivos(deVentana))
      QVERIFY2(leer(deVentana + "/" + nombre) == leer(deConsola + "/" + nombre), qPrintable(nombre));
    QCOMPARE(leer(deVentana + "/" + tabla).count('\n'), 5);  // the header and 4 rows

    // The window's summary says what the console's does, but for the folder it names.
    const QString resumen = ventana_->findChild<QPlainTextEdit*>("TxtResumen")->toPlainText();
    QStringList deLaVentana = resumen.split('\n');
    QStringList deLaConsola = QString::fromUtf8(consola.readAllStandardOutput()).split('\n');
    QCOMPARE(deLaVentana.takeFirst(), "Resultados en " + QDir(deVentana).absolutePath() + ":");
    QCOMPARE(deLaConsola.takeFirst(), "Resultados en " + QDir(deConsola).absolutePath() + ":");
    QCOMPARE(deLaVentana, deLaConsola);
    QVERIFY(resumen.contains(tabla.left(tabla.size() - 4) + ".csv"));
    QCOMPARE(resumen.contains("Luz 21 m: "), tabla == "Secuencia.txt");

    // The charts window came up with the sweep's charts: one curve per depth.
    FrmGraficos* graficosVentana = ventana_->ventanaGraficos();
    QVERIFY(graficosVentana && graficosVentana->isVisible());
    const char* primero = tabla == "Secuencia.txt" ? "panc" : "lambda";
    auto* vista = graficosVentana->findChild<graficos::VistaGrafico*>(primero);
    QVERIFY2(vista, primero);
    QCOMPARE(vista->grafico().series.size(), std::size_t(2));
    QCOMPARE(vista->grafico().series[0].puntos.size(), std::size_t(2));
    QCOMPARE(graficosVentana->findChild<graficos::VistaMapa*>("mapa") != nullptr, tabla == "Secuencia.txt");
  }

  // The folder a killed sweep left in the temporary folder goes at the next sweep, and
  // the window says so under its summary.
  void carpetaDeUnBarridoMuertoSeBorraYSeDice() {
    QTemporaryDir trabajo, temporal;
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporal.path().toUtf8());
    const QString muerta = temporal.filePath("sorvane-muerto");
    QVERIFY(QDir().mkpath(muerta + "/1"));
    QFile nota(muerta + "/PROPIETARIO");
    QVERIFY(nota.open(QIODevice::WriteOnly));
    // A process id above any the system gives, of this boot.
    nota.write("pid=999999999\narranque=1\nboot=" + leer("/proc/sys/kernel/random/boot_id").trimmed() + "\n");
    nota.close();
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), KAVOR2_PATH);
    rangos("20", "20", "1", "1", "1", "1");
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    if (antes.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", antes);
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::Completado);
    QVERIFY(!QFileInfo::exists(muerta));
    const QString resumen = ventana_->findChild<QPlainTextEdit*>("TxtResumen")->toPlainText();
    QVERIFY2(resumen.contains("Borrada la carpeta temporal " + muerta + ", de un barrido que ya no está en marcha"),
             qPrintable(resumen));
    QVERIFY2(resumen.contains("una fila por paso (1 fila)"), qPrintable(resumen));
  }

  // The default sweep of the window (only Delta t at 0): it ends with the summary of its
  // 11 spans, the CSV beside Secuencia.txt and the charts window on every step.
  void barridoPorDefecto() {
    QTemporaryDir trabajo;
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), KAVOR2_PATH);
    campo("TxtDt")->setText("0");
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::Completado);
    QCOMPARE(ventana_->ultimoResultado().pasosHechos, 165);

    const QString resumen = ventana_->findChild<QPlainTextEdit*>("TxtResumen")->toPlainText();
    QVERIFY2(resumen.contains("Secuencia.txt y Secuencia.csv: una fila por paso (165 filas)"), qPrintable(resumen));
    QStringList luces;
    for (const QString& l : resumen.split('\n'))
      if (l.startsWith("  Luz ")) luces << l.section(' ', 3, 3);
    QCOMPARE(luces, (QStringList{"20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30"}));
    QCOMPARE(leer(trabajo.filePath("Secuencia/Secuencia.csv")).count("\r\n"), 166);

    FrmGraficos* g = ventana_->ventanaGraficos();
    QVERIFY(g && g->isVisible());
    const auto& panc = g->findChild<graficos::VistaGrafico*>("panc")->grafico();
    QCOMPARE(panc.series.size(), std::size_t(15));  // 0,8 to 1,5 by 0,05
    for (const auto& serie : panc.series) QCOMPARE(serie.puntos.size(), std::size_t(11));
    const graficos::MapaCeldas& mapa = g->findChild<graficos::VistaMapa*>("mapa")->mapa();
    QCOMPARE(mapa.columnas.size(), std::size_t(11));
    QCOMPARE(mapa.filas.size(), std::size_t(15));
    for (int f = 0; f < 15; ++f)
      for (int c = 0; c < 11; ++c) QVERIFY(mapa.categoria(f, c) >= 0);
  }

  // "Detener" during the default sweep of 165 steps: the sweep ends, keeps its finished
  // rows and puts the template back.
  void detener() {
    QTemporaryDir trabajo;
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), KAVOR2_PATH);
    campo("TxtDt")->setText("0");
    int pedidoCon = -1;
    QStringList textos;  // of the progress bar at every step done
    connect(progreso(), &QProgressBar::valueChanged, this, [&] { textos << progreso()->text(); });
    QTimer usuario;
    connect(&usuario, &QTimer::timeout, this, [&] {
      if (pedidoCon < 0 && ventana_->enSecuencia() && progreso()->value() >= 4) {
        pedidoCon = progreso()->value();
        QTest::mouseClick(boton("CmdDetener"), Qt::LeftButton);
        QVERIFY(!boton("CmdDetener")->isEnabled());  // asked once
      }
    });
    usuario.start(1);
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    usuario.stop();

    const Secuenciador::Resultado& r = ventana_->ultimoResultado();
    QCOMPARE(r.estado, Secuenciador::Estado::DetenidoPorUsuario);
    QCOMPARE(r.pasosTotal, 165);
    QVERIFY(pedidoCon >= 4);
    // The time left shows once three steps have run: the pace of those over the 162 left.
    QVERIFY2(textos.contains("2 de 165 pasos"), qPrintable(textos.join(" | ")));
    bool conTiempo = false;
    for (const QString& t : textos)
      conTiempo = conTiempo || QRegularExpression("^([3-9]|\\d\\d) de 165 pasos; (quedan unos \\d+ (min \\d\\d )?s|queda alrededor de 1 s)$").match(t).hasMatch();
    QVERIFY2(conTiempo, qPrintable(textos.join(" | ")));
    // The step running when the stop was asked may still finish; no other does.
    QVERIFY(r.pasosHechos >= pedidoCon && r.pasosHechos <= pedidoCon + 1);
    QVERIFY(avisador_->avisos.isEmpty());
    const QByteArray filas = leer(trabajo.filePath("Secuencia/Secuencia.txt"));
    QCOMPARE(filas.count('\n'), r.pasosHechos + 1);
    QCOMPARE(leer(trabajo.filePath("KAVOR.DAT")), leer(plantilla("1vano")));
    QVERIFY(progreso()->text().startsWith("Detenida"));
    QCOMPARE(progreso()->value(), r.pasosHechos);
    QVERIFY(boton("CmdSecuenciar")->isEnabled() && !boton("CmdDetener")->isEnabled());
  }

  // The engineer clears "Delta t (seg.)" to type a new bound, and types a letter, during
  // the sweep: the sweep goes on with the last valid one until a valid one is typed, and
  // no box interrupts it.
  void deltaTBorradoDuranteLaSecuencia() {
    QTemporaryDir trabajo;
    // An engine that takes 0,2 s a run, so that the sweep lasts while the field is typed.
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), motorFalso(trabajo, "lento", "sleep 0.2\nexec " KAVOR2_PATH));
    rangos("20", "20", "1", "0.8", "0.9", "0.1");
    campo("TxtDt")->setText("0,25");
    QStringList textos;
    QTimer usuario;
    connect(&usuario, &QTimer::timeout, this, [&] {
      if (!ventana_->enSecuencia() || !textos.isEmpty()) return;
      campo("TxtDt")->setFocus();
      campo("TxtDt")->selectAll();
      QTest::keyClick(campo("TxtDt"), Qt::Key_Backspace);
      textos << campo("TxtDt")->text();
      QTest::keyClick(campo("TxtDt"), Qt::Key_A);
      textos << campo("TxtDt")->text();
    });
    usuario.start(1);
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    usuario.stop();
    QCOMPARE(textos, (QStringList{"", "a"}));
    for (const AvisoRecibido& a : avisador_->avisos) qWarning() << a.titulo << a.texto;
    QVERIFY(avisador_->avisos.isEmpty());
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::Completado);
    QCOMPARE(leer(trabajo.filePath("Secuencia/Secuencia.txt")).count('\n'), 3);
  }

  // "Detener" while the engine runs: the run is ended at once (this engine would sleep
  // half a minute), and the stopped step leaves no copy.
  void detenerTerminaElMotor() {
    QTemporaryDir trabajo;
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), motorFalso(trabajo, "lento", "exec sleep 30"));
    ventana_->fijarEsperaMaxima(60);
    QElapsedTimer reloj;
    QTimer::singleShot(300, this, [&] {
      reloj.start();
      QTest::mouseClick(boton("CmdDetener"), Qt::LeftButton);
    });
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    QVERIFY(reloj.isValid());
    QVERIFY2(reloj.elapsed() < 3000, qPrintable(QString::number(reloj.elapsed())));
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::DetenidoPorUsuario);
    QCOMPARE(leer(trabajo.filePath("KAVOR.DAT")), leer(plantilla("1vano")));
    QVERIFY(archivos(trabajo.filePath("Secuencia")).filter("KVR_").isEmpty());
    QVERIFY(archivos(trabajo.filePath("Secuencia")).contains("Secuencia.txt"));
    QVERIFY(avisador_->avisos.isEmpty());
  }

  // SIGTERM to the program during a sweep: the run is ended at once, the template put
  // back, and the program closes asking to end with status 143.
  void senalDuranteLaSecuencia() {
    QTemporaryDir trabajo;
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), motorFalso(trabajo, "lento", "exec sleep 30"));
    ventana_->fijarEsperaMaxima(60);
    Secuenciador::SenalesDeParada senales;
    connect(&senales, &Secuenciador::SenalesDeParada::senal, principal_.get(), &FrmPrincipal::detenerPorSenal);
    QSignalSpy salida(principal_.get(), &FrmPrincipal::salir);
    QTimer::singleShot(300, this, [] { ::raise(SIGTERM); });
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::DetenidoPorUsuario);
    QCOMPARE(leer(trabajo.filePath("KAVOR.DAT")), leer(plantilla("1vano")));
    QVERIFY(!principal_->isVisible());
    QCOMPARE(salida.size(), 1);
    QCOMPARE(salida.at(0).at(0).toInt(), 143);
  }

  // The program itself, on a stop signal with no sweep running: it ends at once with
  // 128 + the signal's number.
  void senalesAlPrograma_data() {
    QTest::addColumn<int>("senal");
    QTest::addColumn<int>("estado");
    QTest::newRow("SIGINT") << SIGINT << 130;
    QTest::newRow("SIGTERM") << SIGTERM << 143;
    QTest::newRow("SIGHUP") << SIGHUP << 129;
  }

  void senalesAlPrograma() {
    QFETCH(int, senal);
    QFETCH(int, estado);
    QTemporaryDir trabajo, configuracion;
    QProcess sorvane;
    sorvane.setWorkingDirectory(trabajo.path());
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    entorno.insert("XDG_CONFIG_HOME", configuracion.path());
    sorvane.setProcessEnvironment(entorno);
    sorvane.start(SORVANE_PATH, QStringList());
    QVERIFY(sorvane.waitForStarted());
    // Sent once the program catches it (its mask of caught signals says so).
    const auto atrapada = [&] {
      QFile estadoProceso(QStringLiteral("/proc/%1/status").arg(sorvane.processId()));
      if (!estadoProceso.open(QIODevice::ReadOnly)) return false;
      for (const QByteArray& linea : estadoProceso.readAll().split('\n'))
        if (linea.startsWith("SigCgt:")) return ((linea.mid(7).trimmed().toULongLong(nullptr, 16) >> (senal - 1)) & 1) != 0;
      return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(atrapada(), 10000);
    ::kill(static_cast<pid_t>(sorvane.processId()), senal);
    QVERIFY(sorvane.waitForFinished(10000));
    QCOMPARE(sorvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sorvane.exitCode(), estado);
  }

  // Closing the program during a sweep stops it the same way, and the program closes
  // once the template is back.
  void cerrarDuranteLaSecuencia() {
    QTemporaryDir trabajo;
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), KAVOR2_PATH);
    campo("TxtDt")->setText("0");
    bool cerrada = false;
    QTimer usuario;
    connect(&usuario, &QTimer::timeout, this, [&] {
      if (!cerrada && ventana_->enSecuencia() && progreso()->value() >= 1) {
        principal_->close();
        cerrada = true;
        QVERIFY(principal_->isVisible());  // not while a step file stands over the template
      }
    });
    usuario.start(1);
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    usuario.stop();
    QVERIFY(cerrada);
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::DetenidoPorUsuario);
    QVERIFY(!principal_->isVisible());
    QCOMPARE(leer(trabajo.filePath("KAVOR.DAT")), leer(plantilla("1vano")));
  }

  // A range that does not allow a sweep is told, naming the field, before anything in
  // the working folder is touched; the focus goes to that field.
  void rangoNoValido_data() {
    QTest::addColumn<QString>("campoMalo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("etiqueta");  // how the box names the field
    QTest::newRow("zero step") << "TxtPasoLuz" << "0" << "Paso de Luz";
    QTest::newRow("negative step") << "TxtPasoH" << "-0.05" << "Paso de H";
    QTest::newRow("last below first") << "TxtLuzFin" << "19" << "Luz Final";
    QTest::newRow("no number") << "TxtHini" << "0,8," << "H Inicial";
    QTest::newRow("negative span") << "TxtLuzIni" << "-5" << "Luz Inicial";
    QTest::newRow("Bv over 4 m") << "TxtBv" << "4,5" << "Bv";
    QTest::newRow("h not below H Inicial") << "Txthh" << "0,8" << "h";
    QTest::newRow("no section at the last depth") << "TxtHfin" << "8" << "H Final";
  }

  void rangoNoValido() {
    QFETCH(QString, campoMalo);
    QFETCH(QString, texto);
    QFETCH(QString, etiqueta);
    QTemporaryDir trabajo;
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), KAVOR2_PATH);
    QDir(trabajo.path()).mkdir("Secuencia");
    QFile testigo(trabajo.filePath("Secuencia/anterior.txt"));
    QVERIFY(testigo.open(QIODevice::WriteOnly));
    testigo.close();
    ventana_->findChild<QLineEdit*>(campoMalo)->setText(texto);
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);

    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::CampoNoValido);
    QCOMPARE(avisador_->avisos.size(), 1);
    QCOMPARE(avisador_->avisos[0].titulo, QString("Sorvane"));
    QVERIFY2(avisador_->avisos[0].texto.startsWith(etiqueta + ": "), qPrintable(avisador_->avisos[0].texto));
    QVERIFY2(!avisador_->avisos[0].texto.contains("Txt"), qPrintable(avisador_->avisos[0].texto));
    QCOMPARE(archivos(trabajo.filePath("Secuencia")), QStringList{"anterior.txt"});
    QCOMPARE(archivos(trabajo.path()), QStringList{"KAVOR.DAT"});
    QCOMPARE(QApplication::focusWidget()->objectName(), campoMalo);
  }

  // A field left with a value its check refuses, straight to "Secuenciar": one box, the
  // field's, the focus back in it, and no sweep.
  void campoDejadoQueFalla() {
    QTemporaryDir trabajo;
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), KAVOR2_PATH);
    campo("TxtBv")->setFocus();
    campo("TxtBv")->setText("4,5");
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    QTRY_COMPARE(avisador_->avisos.size(), 1);
    QTest::qWait(50);
    QCOMPARE(avisador_->avisos.size(), 1);
    QCOMPARE(avisador_->avisos[0].texto, QString("Bv no puede ser <= 0 y la he limitado a 4m"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("TxtBv"));
    QCOMPARE(archivos(trabajo.path()), QStringList{"KAVOR.DAT"});
  }

  // A sweep of more than 5000 steps asks first; "No" and nothing is touched.
  void barridoGrandePregunta() {
    QTemporaryDir trabajo;
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), KAVOR2_PATH);
    rangos("20", "30", "0,01", "0.8", "1.5", "0,01");
    avisador_->respuesta = false;
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::Rechazado);
    QCOMPARE(avisador_->preguntas.size(), 1);
    QVERIFY2(avisador_->preguntas[0].texto.contains("71071 pasos") && avisador_->preguntas[0].texto.contains("MB"),
             qPrintable(avisador_->preguntas[0].texto));
    QVERIFY(avisador_->avisos.isEmpty());
    QCOMPARE(archivos(trabajo.path()), QStringList{"KAVOR.DAT"});
    QVERIFY(boton("CmdSecuenciar")->isEnabled());
  }

  // An engine that runs past the bound: the box of a wait too short, and the focus in
  // TxtDt so that the engineer can lengthen it.
  void esperaCorta() {
    QTemporaryDir trabajo;
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), motorFalso(trabajo, "lento", "exec sleep 30"));
    ventana_->fijarEsperaMaxima(0.3);
    rangos("20", "21", "1", "0.8", "0.85", "0.05");
    campo("TxtB")->setFocus();
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::DetenidoPorError);
    QCOMPARE(avisador_->avisos.size(), 1);
    QCOMPARE(avisador_->avisos[0].titulo, QString("Error, Delta t pequeño!!!"));
    QVERIFY(avisador_->avisos[0].texto.startsWith(
        "Debe aumentar el intervalo de tiempo del periodo para dar tiempo a KAVOR a generar el "
        "archivo kavor.res"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("TxtDt"));
    QCOMPARE(leer(trabajo.filePath("KAVOR.DAT")), leer(plantilla("1vano")));
    QVERIFY(progreso()->text().startsWith("Error"));
  }

  // The same with the toolkit's modal box, closed with its OK button: when it closes, the
  // focus is in TxtDt, not back where it was before the box took it.
  void esperaCortaConLaCajaModal() {
    QTemporaryDir trabajo;
    AvisadorModal modal;
    abrir("Cmd_1_Vano", trabajo, plantilla("1vano"), motorFalso(trabajo, "lento", "exec sleep 30"),
          &modal);
    ventana_->fijarEsperaMaxima(0.3);
    rangos("20", "21", "1", "0.8", "0.85", "0.05");
    QStringList cajas;
    QTimer usuario;
    connect(&usuario, &QTimer::timeout, this, [&] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caja || !caja->isVisible()) return;
      cajas << caja->windowTitle();
      QTest::mouseClick(caja->button(QMessageBox::Ok), Qt::LeftButton);
    });
    usuario.start(10);
    campo("TxtB")->setFocus();
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::DetenidoPorError);
    QCOMPARE(cajas, QStringList{"Error, Delta t pequeño!!!"});
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("TxtDt"));
  }

  // An engine that fails: the box of a failed step with the running step number, the
  // header kept, the template as it was.
  void motorQueFalla() {
    QTemporaryDir trabajo;
    abrir("Cmd_2_Vanos", trabajo, plantilla("2vanos"),
          motorFalso(trabajo, "roto", "echo 'kavor.dat: registro 3 ilegible' >&2; exit 1"));
    rangos("20", "21", "1", "0.8", "0.85", "0.05");
    QTest::mouseClick(boton("CmdSecuenciar"), Qt::LeftButton);
    QCOMPARE(ventana_->ultimoResultado().estado, Secuenciador::Estado::DetenidoPorError);
    QCOMPARE(avisador_->avisos.size(), 1);
    QCOMPARE(avisador_->avisos[0].titulo, QString("ERROR!!"));
    QVERIFY2(avisador_->avisos[0].texto.startsWith("Error inesperado en iteración 1, depurar"),
             qPrintable(avisador_->avisos[0].texto));
    QVERIFY(avisador_->avisos[0].texto.contains("registro 3 ilegible"));
    // No report: the box names no report file, and none stands in Secuencia.
    QVERIFY2(avisador_->avisos[0].texto.contains("terminó con el estado 1 sin dejar kavor.res"),
             qPrintable(avisador_->avisos[0].texto));
    QVERIFY(!avisador_->avisos[0].texto.contains(".RES"));
    QVERIFY(!QFile::exists(trabajo.filePath("Secuencia/KVR_1x1.RES")));
    QCOMPARE(leer(trabajo.filePath("Secuencia/Secuencia.txt")).count('\n'), 1);
    QCOMPARE(leer(trabajo.filePath("KAVOR.DAT")), leer(plantilla("2vanos")));
    QVERIFY(boton("CmdSecuenciar")->isEnabled());
  }
#endif
};

int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  aplicarEstilo(aplicacion);
  SweepWindowTest prueba;
  return QTest::qExec(&prueba, argc, argv);
}
#include "sweep_window_test.moc"
