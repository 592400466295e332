// sorvane-batch as the engineer runs it: exit statuses, what it prints, and that the
// console and a window give the same result files from the same fields.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "sequencer/batch/prueba_batch.h"
#include "sequencer/sweep/test_window.h"
#include "sequencer/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using prueba::arrancar;
using prueba::batch;
using prueba::pidDelMotor;
using prueba::qt;
using prueba::Salida;

class SorvaneBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    plantilla = prueba::plantilla(1);
    carpeta.write("KAVOR.DAT", plantilla);
    fs::create_directories(carpeta.path() / "Secuencia");
    carpeta.write("Secuencia/anterior.txt", "filas de un barrido anterior\n");
  }
  // Nothing was deleted or written.
  void intacta() const {
    EXPECT_TRUE(carpeta.exists("Secuencia/anterior.txt"));
    EXPECT_FALSE(carpeta.exists("KAVOR.BAK"));
    EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);
  }
  TempFolder carpeta;
  std::string plantilla;
};

TEST_F(SorvaneBatch, UsageErrorsAndFieldsThatAllowNoSweepExit2BeforeTouchingAnything) {
  const std::pair<std::vector<std::string>, const char*> casos[] = {
      {{"--vanos", "4"}, "--vanos"},
      {{"--lambda", "--vanos", "1"}, "--lambda"},
      {{"--luz", "20", "30"}, "--luz"},
      {{"--desconocida"}, "desconocida"},
      {{"sobrante"}, "sobrante"},
      {{"--luz", "a", "30", "1"}, "--luz INI"},
      {{"--luz", "20", "30", "0"}, "--luz PASO"},
      {{"--h", "0.8", "1.5", "-0,05"}, "--h PASO"},
      {{"--h", "1.5", "0.8", "0.05"}, "--h FIN"},
      {{"--luz", "20", "19,9", "1"}, "--luz FIN"},
      {{"--dt", "medio"}, "--dt"},
      {{"--dt", "-0,5"}, "--dt"},
      {{"--seccion", "12", "8", "x", "0.2"}, "--seccion BV"},
      {{"--comprobar", "alto"}, "--comprobar"},
      {{"--luz", "-5", "10", "5"}, "--luz INI"},
      {{"--luz", "0", "0", "1"}, "--luz INI"},
      {{"--seccion", "12", "14", "5", "0,2"}, "Bcort ha de ser mayor que 0 y no mayor que B"},
      {{"--seccion", "12", "8", "5", "0,2"}, "--seccion BV: Bv, el vuelo de cada lado"},
      {{"--seccion", "12", "8", "3", "0,9"}, "--seccion HH: h ha de ser menor que el canto más pequeño del barrido (--h INI = 0,8)"},
      {{"--h", "0,8", "8", "0,1"}, "--h FIN: la sección de canto"},
      {{"--luz", "20", "19,9", "1"}, "--luz FIN: el valor final no puede ser menor que el inicial (--luz INI)"},
      {{"--luz", "20", "30", "0,01", "--h", "0,8", "1,5", "0,01"},
       "El barrido tiene 71071 pasos, más de 5000, y sus copias en Secuencia ocuparán unos 7107 MB"},
  };
  for (const auto& [args, nombra] : casos) {
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--engine", STAND_IN_SILENT});
    SCOPED_TRACE(qt(a).join(' ').toStdString());
    const Salida s = batch(carpeta.path(), a);
    EXPECT_EQ(s.estado, 2);
    EXPECT_NE(s.err.find(nombra), std::string::npos) << s.err;
    EXPECT_EQ(s.err.find("Txt"), std::string::npos) << s.err;  // options, not the window's controls
    intacta();
  }
}

// Every file of a folder and its bytes, to tell a folder left as it was.
std::map<std::string, std::string> contenido(const fs::path& carpeta) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(carpeta))
    if (e.is_regular_file()) r[fs::relative(e.path(), carpeta).string()] = prueba::leer(e.path());
  return r;
}

// The section checks of --seccion and --comprobar with the value given and the range it
// must lie in; the limits are the window's (0 < Bv <= 4, 0 < Bcort <= B, 0 < h < H), a
// value on a limit is accepted and nothing out of range is clamped: it allows no sweep.
// The message is all of stderr, after the program's name.
TEST_F(SorvaneBatch, SectionChecksSayTheValueAndTheRangeAndRefuse) {
  const std::string barrido = "--luz 20 20 1 --h 1 1 1";
  struct Caso {
    std::string args;
    int estado;
    const char* err;  // the first line of stderr; nullptr: the step ran
  };
  const Caso casos[] = {
      {"--seccion 12 8 5 0.2", 2, "sorvane-batch: --seccion BV: Bv, el vuelo de cada lado, ha de ser mayor que 0 y como "
                                   "mucho 4 m; se dio 5 m"},
      {"--seccion 12 8 4,5 0.2", 2, "sorvane-batch: --seccion BV: Bv, el vuelo de cada lado, ha de ser mayor que 0 y "
                                     "como mucho 4 m; se dio 4,5 m"},
      {"--seccion 12 8 0 0.2", 2, "sorvane-batch: --seccion BV: Bv, el vuelo de cada lado, ha de ser mayor que 0 y como "
                                   "mucho 4 m; se dio 0 m"},
      {"--seccion 12 8 4 0.2", 1, nullptr},  // on the limit: the step runs (the silent engine stops it)
      {"--seccion 0 8 3 0.2", 2, "sorvane-batch: --seccion B: B ha de ser mayor que 0; se dio 0 m"},
      {"--seccion 12 14 3 0.2", 2, "sorvane-batch: --seccion BCORT: Bcort ha de ser mayor que 0 y no mayor que B (12 "
                                    "m); se dio 14 m"},
      {"--seccion 12 12 3 0.2", 1, nullptr},
      {"--seccion 12 8 3 -0,1", 2, "sorvane-batch: --seccion HH: h ha de ser mayor que 0 y menor que H; se dio -0,1 m"},
      {"--seccion 12 8 3 1", 2, "sorvane-batch: --seccion HH: h ha de ser menor que el canto más pequeño del barrido "
                                 "(--h INI = 1)"},
      {"--comprobar 1,2 --seccion 12 8 3 1,2", 2, "sorvane-batch: --comprobar: h ha de ser mayor que 0 y menor que H "
                                                   "(1,2 m); se dio 1,2 m"},
      {"--comprobar 1,2 --seccion 12 8 6 0,2", 2, "sorvane-batch: --seccion BV: Bv, el vuelo de cada lado, ha de ser "
                                                   "mayor que 0 y como mucho 4 m; se dio 6 m"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args);
    std::vector<std::string> a = {"--engine", STAND_IN_SILENT};
    std::istringstream palabras(c.args + (c.args.rfind("--comprobar", 0) == 0 ? "" : " " + barrido));
    for (std::string w; palabras >> w;) a.push_back(w);
    const Salida s = batch(carpeta.path(), a);
    EXPECT_EQ(s.estado, c.estado) << s.err;
    if (c.err == nullptr) {
      EXPECT_NE(s.err.find("no dejó kavor.res"), std::string::npos) << s.err;
      SetUp();  // the sweep that ran left its backup and took the earlier files away
      fs::remove(carpeta.path() / "KAVOR.BAK");
      continue;
    }
    EXPECT_EQ(s.err.substr(0, s.err.find('\n')), c.err);
    EXPECT_EQ(s.err.find("Sorvane\n"), std::string::npos) << s.err;
    intacta();
  }
}

// A template whose spans (NVANOS, line 3) are not those of the sweep asked for is
// refused before anything is written: exit 2, the folder byte for byte as it was, and
// the message alone on stderr.
TEST_F(SorvaneBatch, ATemplateOfOtherSpansThanTheModeAskedForIsRefused) {
  struct Caso {
    int vanos;  // of the template
    std::vector<std::string> modo;
    const char* err;
  };
  const Caso casos[] = {
      {2, {"--vanos", "1"}, "La plantilla KAVOR.DAT es de 2 vanos (cuarto valor de la línea 3) y el barrido pedido es de 1 vano."},
      {1, {"--vanos", "3"}, "La plantilla KAVOR.DAT es de 1 vano (cuarto valor de la línea 3) y el barrido pedido es de 3 vanos."},
      {3, {"--vanos", "2"}, "La plantilla KAVOR.DAT es de 3 vanos (cuarto valor de la línea 3) y el barrido pedido es de 2 vanos."},
      {1, {"--lambda"}, "La plantilla KAVOR.DAT es de 1 vano (cuarto valor de la línea 3) y el barrido lambda es de 2 vanos."},
      {3, {"--lambda"}, "La plantilla KAVOR.DAT es de 3 vanos (cuarto valor de la línea 3) y el barrido lambda es de 2 vanos."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(qt(c.modo).join(' ').toStdString() + " con " + std::to_string(c.vanos));
    carpeta.write("KAVOR.DAT", prueba::plantilla(c.vanos));
    const auto antes = contenido(carpeta.path());
    std::vector<std::string> a = {"--engine", STAND_IN_SILENT, "--luz", "20", "20", "1", "--h", "1", "1", "1"};
    a.insert(a.end(), c.modo.begin(), c.modo.end());
    const Salida s = batch(carpeta.path(), a);
    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.err, std::string("sorvane-batch: ") + c.err + "\n");
    EXPECT_EQ(contenido(carpeta.path()), antes);
  }
  // A template that does not say its spans (line 3 short of the seven general data)
  // leaves the count to --vanos.
  std::string corta = prueba::plantilla(1);
  corta.replace(corta.find("3 2 1 1 1 51 1"), 14, "3 2 1 1");
  carpeta.write("KAVOR.DAT", corta);
  const auto antes = contenido(carpeta.path());
  const Salida s = batch(carpeta.path(), {"--engine", STAND_IN_SILENT});
  EXPECT_EQ(s.estado, 2);
  EXPECT_EQ(s.err, "sorvane-batch: La línea 3 de la plantilla KAVOR.DAT no trae los siete datos generales y no dice "
                   "el número de vanos (cuarto valor): indique el número de vanos del barrido.\n");
  EXPECT_EQ(contenido(carpeta.path()), antes);
}

// --help and --version print and end well; the parser's own texts come in Spanish
// through the toolkit's translation, whatever the language of the session.
TEST_F(SorvaneBatch, HelpVersionAndTheParsersOwnMessagesInSpanish) {
  Salida s = batch(carpeta.path(), {"--version"});
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.out.rfind("sorvane-batch " KAVOR_VERSION "\n", 0), 0u) << s.out;
  s = batch(carpeta.path(), {"--help"});
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.out.rfind("Uso: ", 0), 0u) << s.out;
  for (const char* opcion : {"--dir", "--engine", "--vanos", "--lambda", "--luz", "--dt", "--seccion",
                             "--comprobar", "--version", "Opciones:"})
    EXPECT_NE(s.out.find(opcion), std::string::npos) << opcion;
  EXPECT_EQ(s.out.find("Usage"), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("(si no se da, el de la"), std::string::npos) << s.out;  // --vanos
  s = batch(carpeta.path(), {"--desconocida"});
  EXPECT_EQ(s.estado, 2);
  EXPECT_NE(s.err.find("Opción desconocida"), std::string::npos) << s.err;
  s = batch(carpeta.path(), {"--dir"});
  EXPECT_EQ(s.estado, 2);
  EXPECT_NE(s.err.find("Falta valor"), std::string::npos) << s.err;
  intacta();
}

// --si lets a sweep of many steps start (the silent engine then stops it at step 1).
TEST_F(SorvaneBatch, SiLetsASweepOfManyStepsRun) {
  const Salida s = batch(carpeta.path(), {"--engine", STAND_IN_SILENT, "--luz", "20", "30", "0,01", "--h", "0,8",
                                          "1,5", "0,01", "--dt", "0", "--si"});
  EXPECT_EQ(s.estado, 1);
  EXPECT_NE(s.err.find("paso 1 de 71071"), std::string::npos) << s.err;
  EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);
}

TEST_F(SorvaneBatch, ComprobarPrintsTheFiveSectionFields) {
  // The default section at H = 1.2, as the window's result fields show it.
  Salida s = batch(carpeta.path(), {"--comprobar", "1,2"});
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.out, "b 5,207\nA 8,513093\nvsup 0,498\nvinf 0,702\nI 1,088654\n");
  s = batch(carpeta.path(), {"--comprobar", "1.2", "--seccion", "12", "8", "3", "0,2"});
  EXPECT_EQ(s.out, "b 5,207\nA 8,513093\nvsup 0,498\nvinf 0,702\nI 1,088654\n");
  intacta();
}

TEST_F(SorvaneBatch, SweepThatStopsOnAnErrorExits1WithTheBoxOfTheStep) {
  const Salida s = batch(carpeta.path(), {"--engine", STAND_IN_FAILS, "--luz", "20", "21", "1", "--dt", "0"});
  EXPECT_EQ(s.estado, 1);
  EXPECT_NE(s.err.find("ERROR!!\nError inesperado en iteración 1, depurar\n"), std::string::npos) << s.err;
  EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);
}

// No template stops the sweep (exit 1); an engine named that is not there is a usage
// error (exit 2).
TEST_F(SorvaneBatch, NoTemplateExits1AndNoEngineExits2) {
  fs::remove(carpeta.path() / "KAVOR.DAT");
  Salida s = batch(carpeta.path(), {"--engine", STAND_IN_SILENT});
  EXPECT_EQ(s.estado, 1);
  EXPECT_NE(s.err.find("KAVOR.DAT"), std::string::npos) << s.err;
  carpeta.write("KAVOR.DAT", plantilla);
  s = batch(carpeta.path(), {"--engine", "no-existe/kavor2"});
  EXPECT_EQ(s.estado, 2);
  EXPECT_NE(s.err.find("no-existe"), std::string::npos) << s.err;
}

// A sweep killed outright while an engine runs: the template, which a sweep never
// writes over, is as it was, the lock left behind is held by nobody, and the next sweep
// runs at once.
TEST_F(SorvaneBatch, KilledSweepLeavesTheTemplateAsItWas) {
  QProcess p;
  // A killed sweep cannot remove its step folders: they go to a temporary folder of the
  // test's, not to the system's.
  TempFolder temporal;
  arrancar(p, carpeta.path(), {"--engine", STAND_IN_HANGS, "--dt", "0"}, {"TMPDIR=" + temporal.path().string()});
  ASSERT_TRUE(p.waitForStarted());
  const long hijo = pidDelMotor(carpeta.path() / "STANDIN.PID");
  ASSERT_GT(hijo, 0);
  p.kill();
  p.waitForFinished();
  ::kill(static_cast<pid_t>(hijo), SIGKILL);  // the stand-in the killed sweep left running
  EXPECT_TRUE(carpeta.exists("SORVANE.LCK"));
  EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);
  const Salida s = batch(carpeta.path(), {"--engine", STAND_IN_SILENT, "--luz", "20", "20", "1", "--h", "1", "1", "1"});
  EXPECT_EQ(s.estado, 1) << s.err;  // the silent engine leaves no report
  EXPECT_NE(s.err.find("no dejó kavor.res"), std::string::npos) << s.err;
  EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);
  EXPECT_FALSE(carpeta.exists("SORVANE.LCK"));
}

// Ctrl-C, SIGTERM and SIGHUP end the engine run in progress at once (the stand-in would
// sleep for a minute), put the template back and leave nothing of the stopped step; the
// exit status is 128 + the signal. KAVOR.DAT is read the moment the process has ended.
TEST_F(SorvaneBatch, StopSignalsEndTheEngineRunAtOnceWithTheTemplateBack) {
  const std::pair<int, int> casos[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& [senal, estado] : casos) {
    SCOPED_TRACE(senal);
    const fs::path pid = carpeta.path() / "STANDIN.PID";
    fs::remove(pid);
    QProcess p;
    arrancar(p, carpeta.path(), {"--engine", STAND_IN_HANGS, "--dt", "0"});
    ASSERT_TRUE(p.waitForStarted());
    const long hijo = pidDelMotor(pid);
    ASSERT_GT(hijo, 0);
    const auto inicio = std::chrono::steady_clock::now();
    ::kill(static_cast<pid_t>(p.processId()), senal);
    ASSERT_TRUE(p.waitForFinished(10000));
    const std::string dat = carpeta.read("KAVOR.DAT");
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    EXPECT_EQ(dat, plantilla);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), estado);
    EXPECT_LT(segundos, 5.0);
    EXPECT_NE(::kill(static_cast<pid_t>(hijo), 0), 0);  // the engine is gone too
    if (::kill(static_cast<pid_t>(hijo), 0) == 0) ::kill(static_cast<pid_t>(hijo), SIGKILL);
    EXPECT_FALSE(carpeta.exists("SORVANE.LCK"));
    EXPECT_FALSE(carpeta.exists("Secuencia/KVR_1x1.DAT"));
    EXPECT_EQ(prueba::lineas(carpeta.path() / "Secuencia" / "Secuencia.txt").size(), 1u);
  }
}

// --solo-graficos reads the table already in Secuencia: a missing or damaged table is
// named with its file and line, exit 1, and no chart is written.
TEST_F(SorvaneBatch, ChartsOfATableOnDiskNameWhatIsWrongWithIt) {
  const std::vector<std::string> sinPantalla = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
  Salida s = batch(carpeta.path(), {"--solo-graficos"});
  EXPECT_EQ(s.estado, 2);
  EXPECT_NE(s.err.find("--solo-graficos necesita --graficos DIR"), std::string::npos) << s.err;

  s = batch(carpeta.path(), {"--graficos", "g", "--solo-graficos"}, sinPantalla);
  EXPECT_EQ(s.estado, 1);
  EXPECT_NE(s.err.find("No hay Secuencia.txt ni Lambda.txt en "), std::string::npos) << s.err;

  const std::string cabecera =
      "LUZ   CANTO   Panc   VAINA(0=NO,-1=SI) VT  VC  ST  SC ELU  @0.6''  @25   Mu   MAXMOM  Pkini  Pkinf\n";
  carpeta.write("Secuencia/Secuencia.txt", cabecera + "20 0,8 1 0 0 0 0 0 0 1 0 2 1 1 1\n20 0,9 1 0 0 0 0 0 0 1 0 2 1 1\n");
  s = batch(carpeta.path(), {"--graficos", "g", "--solo-graficos"}, sinPantalla);
  EXPECT_EQ(s.estado, 1);
  EXPECT_NE(s.err.find("Secuencia.txt, línea 3: se esperaban 15 números y hay 14"), std::string::npos) << s.err;
  EXPECT_FALSE(carpeta.exists("g"));
}

// The window libraries come with the charts module, loaded only for charts: a plain
// run loads none of them, and a program without its module beside it (a build or an
// installation without charts) says so and exits 1.
TEST_F(SorvaneBatch, ChartLibrariesAreLoadedOnlyForCharts) {
  const std::vector<std::string> sinPantalla = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
  Salida s = batch(carpeta.path(), {"--version"}, {"LD_DEBUG=files"});
  ASSERT_EQ(s.estado, 0) << s.err;
  EXPECT_NE(s.err.find("libQt6Core"), std::string::npos) << "LD_DEBUG gave no list of the libraries loaded";
  for (const char* biblioteca : {"libQt6Gui", "libQt6Widgets", "libQt6Charts", "graficos.so"})
    EXPECT_EQ(s.err.find(biblioteca), std::string::npos) << biblioteca;

  const std::string cabecera =
      "LUZ   CANTO   Panc   VAINA(0=NO,-1=SI) VT  VC  ST  SC ELU  @0.6''  @25   Mu   MAXMOM  Pkini  Pkinf\n";
  carpeta.write("Secuencia/Secuencia.txt",
                cabecera + "20 0,8 100 0 0 0 0 0 0 10 0 2 1 1 1\n20 0,9 90 0 0 0 0 0 0 9 0 2 1 1 1\n");
  TempFolder instalado;
  fs::create_directories(instalado.path() / "bin");
  fs::copy_file(SORVANE_BATCH, instalado.path() / "bin" / "sorvane-batch");
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(carpeta.path().string()));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
  p.setProcessEnvironment(env);
  p.start(QString::fromStdString((instalado.path() / "bin" / "sorvane-batch").string()),
          {QStringLiteral("--graficos"), QStringLiteral("g"), QStringLiteral("--solo-graficos")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_NE(p.readAllStandardError().toStdString().find("esta compilación no incluye los gráficos"), std::string::npos);
  EXPECT_FALSE(carpeta.exists("g"));

#ifdef SORVANE_GRAFICOS
  // The build's own program finds its module in the build tree.
  s = batch(carpeta.path(), {"--graficos", "g", "--solo-graficos"}, sinPantalla);
  EXPECT_EQ(s.estado, 0) << s.err;
  EXPECT_TRUE(carpeta.exists("g/panc.svg"));
#endif
}

#ifdef REAL_ENGINE

TEST_F(SorvaneBatch, CompletedSweepExits0WithOneProgressLinePerStep) {
  const Salida s = batch(carpeta.path(), {"--engine", REAL_ENGINE, "--luz", "20", "21", "1", "--h", "0,8",
                                          "0.9", "0.05", "--dt", "0"});
  EXPECT_EQ(s.estado, 0) << s.err;
  EXPECT_NE(s.err.find("luz 20, canto 0,8: paso 1 de 6\n"), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("luz 21, canto 0,9: paso 6 de 6\n"), std::string::npos) << s.err;
  EXPECT_EQ(prueba::lineas(carpeta.path() / "Secuencia" / "Secuencia.txt").size(), 7u);
  EXPECT_TRUE(carpeta.exists("Secuencia/anterior.txt"));  // not a file that sweeps write
  EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);

  // The summary on standard output: where the results are, and the designs whose five
  // verdict columns (VT, VC, ST, SC, ELU) are all 0, counted here from the table.
  const auto filas = prueba::lineas(carpeta.path() / "Secuencia" / "Secuencia.txt");
  int cumplen = 0;
  for (std::size_t k = 1; k < filas.size(); ++k) {
    std::istringstream in(filas[k]);
    std::vector<std::string> v;
    for (std::string x; in >> x;) v.push_back(x);
    ASSERT_EQ(v.size(), 15u);
    cumplen += v[4] == "0" && v[5] == "0" && v[6] == "0" && v[7] == "0" && v[8] == "0";
  }
  EXPECT_EQ(s.out.rfind("Resultados en " + (fs::canonical(carpeta.path()) / "Secuencia").string() + ":\n", 0), 0u)
      << s.out;
  EXPECT_NE(s.out.find("Secuencia.txt y Secuencia.csv"), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("(VT = VC = ST = SC = 0 y ELU = 0): " + std::to_string(cumplen) + " de 6\n"),
            std::string::npos) << s.out;
  EXPECT_NE(s.out.find("  Luz 20 m: "), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("  Luz 21 m: "), std::string::npos) << s.out;
}

#ifdef SORVANE_GRAFICOS
// The charts after the default sweep and from its table on disk, with no display and no
// platform chosen; a sweep without charts needs no GUI platform at all.
TEST_F(SorvaneBatch, ChartsAreWrittenWithoutADisplay) {
  const std::vector<std::string> sinPantalla = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
  const std::vector<std::string> barrido = {"--engine", REAL_ENGINE, "--luz", "20", "21", "1", "--h", "0,8", "0.9",
                                            "0.1", "--dt", "0"};
  Salida s = batch(carpeta.path(), barrido, {"QT_QPA_PLATFORM=ninguna"});
  EXPECT_EQ(s.estado, 0) << s.err;

  // The default sweep, 11 spans × 15 depths: its summary names every span.
  s = batch(carpeta.path(), {"--engine", REAL_ENGINE, "--dt", "0", "--graficos", "graficos"}, sinPantalla);
  ASSERT_EQ(s.estado, 0) << s.err;
  EXPECT_NE(s.out.find("una fila por paso (165 filas)"), std::string::npos) << s.out;
  for (int luz = 20; luz <= 30; ++luz)
    EXPECT_NE(s.out.find("\n  Luz " + std::to_string(luz) + " m: "), std::string::npos) << luz;
  const char* nombres[] = {"panc", "cordones", "mapa", "margen"};
  std::map<std::string, std::string> tras;
  for (const char* n : nombres)
    for (const char* ext : {".png", ".svg"}) {
      const std::string archivo = std::string("graficos/") + n + ext;
      EXPECT_TRUE(carpeta.exists(archivo)) << archivo;
      tras[archivo] = carpeta.read(archivo);
    }
  EXPECT_EQ(carpeta.read("graficos/panc.png").rfind("\x89PNG", 0), 0u);
  EXPECT_NE(carpeta.read("graficos/mapa.svg").find("<svg"), std::string::npos);
  EXPECT_NE(s.out.find("Gráficos en graficos: panc.png, panc.svg, cordones.png"), std::string::npos) << s.out;

  // From the table on disk, the same SVG drawings as from the sweep's own rows.
  fs::remove_all(carpeta.path() / "graficos");
  s = batch(carpeta.path(), {"--graficos", "graficos", "--solo-graficos"}, sinPantalla);
  ASSERT_EQ(s.estado, 0) << s.err;
  for (const char* n : nombres) {
    const std::string archivo = std::string("graficos/") + n + ".svg";
    EXPECT_EQ(carpeta.read(archivo), tras[archivo]) << archivo;
  }
}
#endif  // SORVANE_GRAFICOS

// The engine is looked for in the working folder first, under either name and in any case.
TEST_F(SorvaneBatch, EngineIsFoundInTheWorkingFolder) {
  for (const char* nombre : {"kavor2", "Kavor2.exe"}) {
    SCOPED_TRACE(nombre);
    fs::copy_file(REAL_ENGINE, carpeta.path() / nombre, fs::copy_options::overwrite_existing);
    const Salida s = batch(carpeta.path(), {"--luz", "20", "20", "1", "--h", "1", "1", "1", "--dt", "0"});
    EXPECT_EQ(s.estado, 0) << s.err;
    fs::remove(carpeta.path() / nombre);
  }
}

// SIGTERM in the middle of a sweep of a slow engine: the finished steps keep their rows
// and their copies KVR_*.DAT and .RES, the steps that were running leave none, and the
// template is as it was the moment the process has ended.
TEST_F(SorvaneBatch, SigtermMidSweepKeepsTheFinishedStepsWithTheirCopiesOnly) {
  QProcess p;
  p.setReadChannel(QProcess::StandardError);
  arrancar(p, carpeta.path(), {"--engine", STAND_IN_LATE, "--dt", "0"});
  ASSERT_TRUE(p.waitForStarted());
  std::string err;
  while (err.find("paso 3 de 165") == std::string::npos && p.waitForReadyRead(10000))
    err += p.readAllStandardError().toStdString();
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);
  EXPECT_EQ(p.exitCode(), 143);
  EXPECT_FALSE(carpeta.exists("SORVANE.LCK"));
  const auto filas = prueba::lineas(carpeta.path() / "Secuencia" / "Secuencia.txt");
  ASSERT_GE(filas.size(), 3u);  // the header and steps 1 and 2
  ASSERT_LT(filas.size(), 166u);
  const std::size_t hechos = filas.size() - 1;
  std::vector<std::string> copias;
  for (const auto& e : fs::directory_iterator(carpeta.path() / "Secuencia")) {
    const std::string n = e.path().filename().string();
    if (n.rfind("KVR_", 0) == 0) copias.push_back(n);
  }
  std::sort(copias.begin(), copias.end());
  std::vector<std::string> esperadas;
  for (std::size_t k = 1; k <= hechos; ++k)  // 15 depths to a span
    for (const char* ext : {".DAT", ".RES"})
      esperadas.push_back("KVR_" + std::to_string((k - 1) / 15 + 1) + "x" + std::to_string((k - 1) % 15 + 1) + ext);
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(copias, esperadas);
}

// A sweep stopped after its fifth row by the test hook leaves the same bytes in its
// folder with one engine run at a time and with eight side by side, and exits as a
// sweep stopped on request.
TEST_F(SorvaneBatch, SweepStoppedAfterRow5LeavesTheSameFilesWhateverTheJobs) {
  std::map<std::string, std::string> archivos[2];
  const char* trabajos[2] = {"1", "8"};
  for (int k = 0; k < 2; ++k) {
    TempFolder c;
    c.write("KAVOR.DAT", plantilla);
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(c.path().string()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SORVANE_DETENER_TRAS_FILA"), QStringLiteral("5"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SORVANE_BATCH), qt({"--engine", REAL_ENGINE, "--jobs", trabajos[k], "--luz", "20",
                                               "21", "1", "--h", "0,8", "1,2", "0,1"}));
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 130);
    for (const auto& e : fs::recursive_directory_iterator(c.path()))
      if (e.is_regular_file()) archivos[k][fs::relative(e.path(), c.path()).string()] = prueba::leer(e.path());
  }
  ASSERT_TRUE(archivos[0].count("Secuencia/Secuencia.txt"));
  std::istringstream filas(archivos[0]["Secuencia/Secuencia.txt"]);
  int n = 0;
  for (std::string l; std::getline(filas, l);) ++n;
  EXPECT_EQ(n, 6);  // the heading and five rows
  EXPECT_TRUE(archivos[0].count("Secuencia/KVR_1x5.RES"));
  EXPECT_FALSE(archivos[0].count("Secuencia/KVR_2x1.DAT"));
  EXPECT_TRUE(archivos[0] == archivos[1]);
}

// Two sweeps started together, or a moment apart, in one folder: one runs and
// completes, the other is refused at once with exit status 2, telling that another
// sweep is running there; the template stays byte-identical. The engine takes 0,3 s
// a run, so a sweep lasts at least 0,6 s.
TEST_F(SorvaneBatch, TwoSweepsInOneFolderOneRunsTheOtherIsRefused) {
  const std::vector<std::string> args = {"--engine", STAND_IN_LATE, "--luz", "20", "20", "1",
                                         "--h", "1", "1,1", "0,1", "--dt", "0"};
  for (int retraso : {0, 150, 400}) {
    SCOPED_TRACE(retraso);
    QProcess a, b;
    arrancar(a, carpeta.path(), args);
    if (retraso > 0) QThread::msleep(static_cast<unsigned long>(retraso));
    arrancar(b, carpeta.path(), args);
    ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
    const std::string errA = a.readAllStandardError().toStdString(), errB = b.readAllStandardError().toStdString();
    std::vector<int> estados = {a.exitCode(), b.exitCode()};
    std::sort(estados.begin(), estados.end());
    EXPECT_EQ(estados, (std::vector<int>{0, 2})) << errA << "\n" << errB;
    const std::string& rechazado = a.exitCode() == 2 ? errA : errB;
    EXPECT_NE(rechazado.find("Otro barrido está en marcha en la carpeta"), std::string::npos) << rechazado;
    // Since when, once the one that runs has written it (right after taking the lock).
    if (retraso > 0) {
      EXPECT_NE(rechazado.find(" desde el "), std::string::npos) << rechazado;
    }
    EXPECT_EQ(rechazado.find("paso 1 de"), std::string::npos) << rechazado;
    EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);
    EXPECT_EQ(prueba::lineas(carpeta.path() / "Secuencia" / "Secuencia.txt").size(), 3u);
    for (const char* copia : {"KVR_1x1.DAT", "KVR_1x1.RES", "KVR_1x2.DAT", "KVR_1x2.RES"})
      EXPECT_TRUE(carpeta.exists(std::string("Secuencia/") + copia)) << copia;
    EXPECT_FALSE(carpeta.exists("SORVANE.LCK"));
  }
}

// Without --vanos the sweep has the spans of the template: each bundled template runs
// its step with as many span lengths in the step file (line 5) as it has spans, and the
// second pass (option 4) keeps the template's NVANOS.
TEST_F(SorvaneBatch, WithoutVanosEachBundledTemplateSweepsItsOwnSpans) {
  for (int vanos = 1; vanos <= 3; ++vanos) {
    SCOPED_TRACE(vanos);
    carpeta.write("KAVOR.DAT", prueba::plantilla(vanos));
    const Salida s =
        batch(carpeta.path(), {"--engine", REAL_ENGINE, "--luz", "20", "20", "1", "--h", "1", "1", "1", "--dt", "0"});
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.err, "luz 20, canto 1: paso 1 de 1\nbarrido completo: 1 pasos\n");
    const std::vector<std::string> paso = prueba::lineas(carpeta.path() / "Secuencia" / "KVR_1x1.DAT");
    ASSERT_GE(paso.size(), 5u);
    std::istringstream general(paso[2]);
    int opcion = 0, clase = 0, tipo = 0, nvanos = 0;
    general >> opcion >> clase >> tipo >> nvanos;
    EXPECT_EQ(opcion, 4);
    EXPECT_EQ(nvanos, vanos);
    std::istringstream luces(paso[4]);
    std::vector<double> l;
    for (double x; luces >> x;) l.push_back(x);
    EXPECT_EQ(l, std::vector<double>(static_cast<std::size_t>(vanos), 20.0)) << paso[4];
    EXPECT_EQ(carpeta.read("KAVOR.DAT"), prueba::plantilla(vanos));
  }
}

// The console and a window run the same sweep: byte-identical result files from the
// same field texts, in design and in lambda mode.
TEST_F(SorvaneBatch, ConsoleAndWindowGiveTheSameFiles) {
  for (bool lambda : {false, true}) {
    SCOPED_TRACE(lambda ? "lambda" : "design");
    carpeta.write("KAVOR.DAT", prueba::plantilla(2));
    std::vector<std::string> args = {"--engine", REAL_ENGINE, "--luz", "24", "25,5", "0.5", "--h", ",9",
                                     "1", "0,05", "--dt", "0", "--seccion", "11", "7", "2,5", "0.25"};
    args.push_back(lambda ? "--lambda" : "--vanos");
    if (!lambda) args.push_back("2");
    ASSERT_EQ(batch(carpeta.path(), args).estado, 0);
    const char* archivo = lambda ? "Lambda.txt" : "Secuencia.txt";
    const std::string consola = carpeta.read(std::string("Secuencia/") + archivo);
    const char* csv = lambda ? "Lambda.csv" : "Secuencia.csv";
    const std::string consolaCsv = carpeta.read(std::string("Secuencia/") + csv);
    const std::string paso = carpeta.read("Secuencia/KVR_4x3.DAT");

    prueba::Ventana v;
    using Secuenciador::Campo;
    v.campos[Campo::TxtLuzIni] = "24", v.campos[Campo::TxtLuzFin] = "25,5", v.campos[Campo::TxtPasoLuz] = "0.5";
    v.campos[Campo::TxtHini] = ",9", v.campos[Campo::TxtHfin] = "1", v.campos[Campo::TxtPasoH] = "0,05";
    v.campos[Campo::TxtDt] = "0";
    v.campos[Campo::TxtB] = "11", v.campos[Campo::TxtBcort] = "7", v.campos[Campo::TxtBv] = "2,5";
    v.campos[Campo::Txthh] = "0.25";
    Secuenciador::Opciones o;
    o.NumVanos = 2, o.ModoLambda = lambda, o.carpeta = carpeta.path(), o.motor = REAL_ENGINE;
    Secuenciador::FijarPancActual(0);  // as in a program just started
    ASSERT_EQ(Secuenciador::Secuenciar(v, o).estado, Secuenciador::Estado::Completado);
    EXPECT_EQ(carpeta.read(std::string("Secuencia/") + archivo), consola);
    EXPECT_EQ(carpeta.read(std::string("Secuencia/") + csv), consolaCsv);
    EXPECT_EQ(carpeta.read("Secuencia/KVR_4x3.DAT"), paso);
    EXPECT_EQ(prueba::lineas(carpeta.path() / "Secuencia" / archivo).size(), 13u);
  }
}

#endif  // REAL_ENGINE

}  // namespace
