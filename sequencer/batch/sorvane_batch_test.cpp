// sorvane-batch as the engineer runs it: exit statuses, what it prints, and that the
// console and a window give the same result files from the same fields.
#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sequencer/sweep/test_window.h"
#include "sequencer/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Salida {
  int estado = -1;
  std::string out, err;
};

QStringList qt(const std::vector<std::string>& v) {
  QStringList l;
  for (const std::string& s : v) l << QString::fromStdString(s);
  return l;
}

Salida batch(const fs::path& carpeta, const std::vector<std::string>& args) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(carpeta.string()));
  p.start(QStringLiteral(SORVANE_BATCH), qt(args));
  Salida s;
  if (!p.waitForStarted() || !p.waitForFinished(120000)) return s;
  s.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  s.out = p.readAllStandardOutput().toStdString();
  s.err = p.readAllStandardError().toStdString();
  return s;
}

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
  };
  for (const auto& [args, nombra] : casos) {
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--engine", STAND_IN_SILENT});
    SCOPED_TRACE(qt(a).join(' ').toStdString());
    const Salida s = batch(carpeta.path(), a);
    EXPECT_EQ(s.estado, 2);
    EXPECT_NE(s.err.find(nombra), std::string::npos) << s.err;
    intacta();
  }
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
  s = batch(carpeta.path(), {"--desconocida"});
  EXPECT_EQ(s.estado, 2);
  EXPECT_NE(s.err.find("Opción desconocida"), std::string::npos) << s.err;
  s = batch(carpeta.path(), {"--dir"});
  EXPECT_EQ(s.estado, 2);
  EXPECT_NE(s.err.find("Falta valor"), std::string::npos) << s.err;
  intacta();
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

TEST_F(SorvaneBatch, NoTemplateOrNoEngineExits1) {
  fs::remove(carpeta.path() / "KAVOR.DAT");
  Salida s = batch(carpeta.path(), {"--engine", STAND_IN_SILENT});
  EXPECT_EQ(s.estado, 1);
  EXPECT_NE(s.err.find("KAVOR.DAT"), std::string::npos) << s.err;
  carpeta.write("KAVOR.DAT", plantilla);
  s = batch(carpeta.path(), {"--engine", "no-existe/kavor2"});
  EXPECT_EQ(s.estado, 1);
  EXPECT_NE(s.err.find("no-existe"), std::string::npos) << s.err;
}

// A sweep killed while a step file stands over KAVOR.DAT: the marker stays, and the next
// sweep puts the template back before anything else, and says so.
TEST_F(SorvaneBatch, KilledSweepLeavesAMarkerThatTheNextSweepHonours) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(carpeta.path().string()));
  p.start(QStringLiteral(SORVANE_BATCH), {"--engine", STAND_IN_HANGS, "--dt", "0"});
  ASSERT_TRUE(p.waitForStarted());
  const fs::path pid = carpeta.path() / "STANDIN.PID";
  for (int k = 0; k < 1000 && !fs::exists(pid); ++k) QThread::msleep(10);
  ASSERT_TRUE(fs::exists(pid));
  p.kill();
  p.waitForFinished();
  long hijo = 0;
  for (int k = 0; k < 100 && hijo == 0; ++k) {
    std::ifstream(pid) >> hijo;
    if (hijo == 0) QThread::msleep(10);
  }
  if (hijo > 0) ::kill(static_cast<pid_t>(hijo), SIGKILL);  // the stand-in the killed sweep left running

  EXPECT_TRUE(carpeta.exists("SORVANE.PASO"));
  EXPECT_NE(carpeta.read("KAVOR.DAT"), plantilla);  // the step file of KVR_1x1
  const Salida s = batch(carpeta.path(), {"--engine", STAND_IN_SILENT, "--luz", "20", "20", "1", "--h", "1", "1", "1"});
  EXPECT_NE(s.err.find("se ha repuesto la plantilla desde KAVOR.BAK"), std::string::npos) << s.err;
  EXPECT_EQ(s.estado, 1);  // the silent engine leaves no report
  EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);
  EXPECT_FALSE(carpeta.exists("SORVANE.PASO"));
}

#ifdef REAL_ENGINE

TEST_F(SorvaneBatch, CompletedSweepExits0WithOneProgressLinePerStep) {
  const Salida s = batch(carpeta.path(), {"--engine", REAL_ENGINE, "--luz", "20", "21", "1", "--h", "0,8",
                                          "0.9", "0.05", "--dt", "0"});
  EXPECT_EQ(s.estado, 0) << s.err;
  EXPECT_NE(s.err.find("luz 20, canto 0,8: paso 1 de 6\n"), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("luz 21, canto 0,9: paso 6 de 6\n"), std::string::npos) << s.err;
  EXPECT_EQ(prueba::lineas(carpeta.path() / "Secuencia" / "Secuencia.txt").size(), 7u);
  EXPECT_FALSE(carpeta.exists("Secuencia/anterior.txt"));  // the folder is emptied first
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

TEST_F(SorvaneBatch, CtrlCStopsAfterTheRunInProgressWithTheTemplateBack) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(carpeta.path().string()));
  p.setReadChannel(QProcess::StandardError);
  p.start(QStringLiteral(SORVANE_BATCH), {"--engine", REAL_ENGINE, "--dt", "0,2"});
  ASSERT_TRUE(p.waitForStarted());
  std::string err;
  while (err.find("paso 2 de 165") == std::string::npos && p.waitForReadyRead(10000))
    err += p.readAllStandardError().toStdString();
  ::kill(static_cast<pid_t>(p.processId()), SIGINT);
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 130);
  EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);
  EXPECT_FALSE(carpeta.exists("SORVANE.PASO"));
  const auto filas = prueba::lineas(carpeta.path() / "Secuencia" / "Secuencia.txt");
  EXPECT_GE(filas.size(), 2u);
  EXPECT_LE(filas.size(), 3u);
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
