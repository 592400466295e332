// A sweep with one engine run at a time and with eight side by side leaves the same
// bytes: every file of Secuencia and of the working folder, the message, the rows kept
// and the force carried to the next sweep. Also that no scratch folder outlives a
// sweep, and that Δt no longer holds a sweep back.
#include "sequencer/sweep/barrido.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "sequencer/sweep/test_window.h"
#include "sequencer/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Secuenciador::Campo;
using Secuenciador::Estado;

// Every file under `carpeta`, by its path inside it, with its content.
std::map<std::string, std::string> contenido(const fs::path& carpeta) {
  std::map<std::string, std::string> archivos;
  for (const auto& e : fs::recursive_directory_iterator(carpeta))
    if (e.is_regular_file()) archivos[fs::relative(e.path(), carpeta).string()] = prueba::leer(e.path());
  return archivos;
}

// An environment variable set for the life of the object.
class Entorno {
 public:
  Entorno(const char* nombre, const std::string& valor) : nombre_(nombre) {
    if (const char* v = std::getenv(nombre)) antes_ = v;
    ::setenv(nombre, valor.c_str(), 1);
  }
  ~Entorno() {
    if (antes_)
      ::setenv(nombre_, antes_->c_str(), 1);
    else
      ::unsetenv(nombre_);
  }

 private:
  const char* nombre_;
  std::optional<std::string> antes_;
};

// One sweep in a fresh working folder, with its scratch folders in a temporary folder
// of its own that must be empty afterwards.
struct Corrida {
  TempFolder carpeta, temporal;
  prueba::Ventana ventana;
  Secuenciador::Resultado r;
  float PancTras = 0;

  std::string mensaje() const {
    std::string t = r.aviso.titulo + "\n" + r.aviso.texto;
    const std::string ruta = carpeta.path().string();
    for (std::size_t p; (p = t.find(ruta)) != std::string::npos;) t.replace(p, ruta.size(), "<carpeta>");
    return t;
  }
};

struct Caso {
  const char* nombre;
  int vanos;
  bool lambda;
  int luces, cantos;  // the range of prueba::Ventana::rango
  const char* motor;
  Estado estado;
  int filas;  // rows expected
  std::function<void(std::string&)> plantilla = {};
  std::function<void(Secuenciador::Opciones&)> opciones = {};
  std::vector<std::pair<const char*, const char*>> entorno = {};
  std::function<void(const Corrida&)> ademas = {};  // what else the case must show
};

// A case is shown by its name when a test fails.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// The bundled template of `vanos` spans.
std::string ejemplo(int vanos) {
  const char* carpeta[] = {"1vano", "2vanos", "3vanos"};
  return prueba::leer(fs::path(SEQUENCER_EXAMPLES) / carpeta[vanos - 1] / "KAVOR.DAT");
}

// `temporal`: where the step folders go, when not in the run's own temporary folder.
void correr(const Caso& c, int trabajos, Corrida& corrida, const std::string& temporal = {}) {
  std::string plantilla = ejemplo(c.vanos);
  ASSERT_FALSE(plantilla.empty());
  if (c.plantilla) c.plantilla(plantilla);
  corrida.carpeta.write("KAVOR.DAT", plantilla);
  // What an earlier sweep or the engineer left: replaced, or kept, the same way.
  corrida.carpeta.write("kavor.res", "informe de otro barrido\n");
  corrida.carpeta.write("GEOM.TXT", "tabla de otro barrido\n");
  corrida.carpeta.write("notas.txt", "notas del ingeniero\n");
  corrida.ventana.rango(c.luces, c.cantos);
  corrida.ventana.campos[Campo::TxtDt] = "0,5";
  Secuenciador::Opciones o;
  o.NumVanos = c.vanos;
  o.ModoLambda = c.lambda;
  o.carpeta = corrida.carpeta.path();
  o.motor = c.motor;
  o.trabajos = trabajos;
  if (c.opciones) c.opciones(o);
  std::vector<std::unique_ptr<Entorno>> entorno;
  entorno.push_back(std::make_unique<Entorno>("TMPDIR", temporal.empty() ? corrida.temporal.path().string() : temporal));
  for (const auto& [nombre, valor] : c.entorno) entorno.push_back(std::make_unique<Entorno>(nombre, valor));
  Secuenciador::FijarPancActual(1234.5f);  // a force left by an earlier sweep
  corrida.r = Secuenciador::Secuenciar(corrida.ventana, o);
  corrida.PancTras = Secuenciador::PancActual();
}

// Rows of a one-span deck whose dead load lifts it: the thin decks, whose own weight
// does not outweigh it, have a governing moment that hogs, and keep the force of the
// step before them; the thick ones get a force of their own.
void cargaMuertaHaciaArriba(std::string& plantilla) {
  const std::string linea = "3.0 10.0 0.4 20.0 20.0 20.0 0.5";
  const std::size_t p = plantilla.find(linea);
  ASSERT_NE(p, std::string::npos);
  plantilla.replace(p, 3, "-40");
}

// What a sweep leaves in the working folder is what a sweep run step by step there
// leaves: the engine's report and tables, the scratch files, the backup and what was
// there before; and every file it leaves, there and in Secuencia, is a file of its own.
// A file with a second name elsewhere would be written over with it: the engine writes
// its report over in place when it next runs in the working folder.
void soloLosArchivosDeUnBarrido(const fs::path& carpeta) {
  const std::set<std::string> propios = {"KAVOR.DAT",    "KAVOR.BAK",    "TEMP.DAT",    "TEMPORAL.TMP",
                                         "KAVOR.RES",    "GEOM.TXT",     "MOMENTAC.TXT", "TRAZADO.TXT",
                                         "HIPRET.TXT",   "PERDIDAS.TXT", "FALLO.TXT",   "NOTAS.TXT"};
  for (const auto& e : fs::directory_iterator(carpeta)) {
    if (e.is_directory()) continue;
    std::string n = e.path().filename().string();
    for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(propios.count(n), 1u) << "left in the working folder: " << e.path().filename();
  }
  for (const auto& e : fs::recursive_directory_iterator(carpeta)) {
    if (e.is_regular_file()) {
      EXPECT_EQ(e.hard_link_count(), 1u) << e.path() << " has another name";
    }
  }
}

// The rows of a sweep, the values of each as they are written.
std::vector<std::vector<std::string>> filas(const Corrida& c) {
  std::vector<std::vector<std::string>> v;
  const auto l = prueba::lineas(c.carpeta.path() / "Secuencia" / "Secuencia.txt");
  for (std::size_t k = 1; k < l.size(); ++k) {
    std::istringstream in(l[k]);
    v.emplace_back();
    for (std::string x; in >> x;) v.back().push_back(x);
  }
  return v;
}

// Steps that keep the force of the step before them, among which the first step, which
// keeps the one left by the earlier sweep; and steps that get a force of their own.
void conservaLaFuerza(const Corrida& c) {
  const auto f = filas(c);
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f[0][2], "1234,5");
  int conservan = 0, propias = 0;
  for (std::size_t k = 1; k < f.size(); ++k) (f[k][2] == f[k - 1][2] ? conservan : propias)++;
  EXPECT_GE(conservan, 2);
  EXPECT_GE(propias, 2);
}

// Step 7 is told, with its own files; its report is the failed run's.
void falla7(const Corrida& c) {
  EXPECT_EQ(c.r.aviso.texto.rfind("Error inesperado en iteración 7, depurar\nSecuencia/KVR_2x1.DAT", 0), 0u)
      << c.r.aviso.texto;
  EXPECT_NE(c.r.aviso.texto.find("se esperaba un número"), std::string::npos);
  EXPECT_TRUE(c.carpeta.read("Secuencia/KVR_2x1.RES") == "*************************************\n");
  EXPECT_NE(c.r.aviso.texto.find("su informe está en Secuencia/KVR_2x1.RES"), std::string::npos);
  EXPECT_FALSE(c.carpeta.exists("Secuencia/KVR_2x2.DAT"));
}

// Step 3 runs where step 1 ran (one engine: the folders serve step after step) and its
// engine leaves a report and no table: the tables step 1 left there are not its own.
void paso3SinTablas(const Corrida& c) {
  EXPECT_EQ(c.r.aviso.texto.rfind("Error inesperado en iteración 3, depurar\nSecuencia/KVR_2x1.DAT", 0), 0u)
      << c.r.aviso.texto;
  EXPECT_NE(c.r.aviso.texto.find("el motor no dejó MOMENTAC.TXT"), std::string::npos) << c.r.aviso.texto;
  EXPECT_EQ(c.carpeta.read("Secuencia/KVR_2x1.RES"), "*************************************\n");
  EXPECT_EQ(c.carpeta.read("kavor.res"), "*************************************\n");
  EXPECT_FALSE(c.carpeta.exists("MOMENTAC.TXT"));
  EXPECT_FALSE(c.carpeta.exists("GEOM.TXT"));
}

class MismosArchivos : public ::testing::TestWithParam<Caso> {};

TEST_P(MismosArchivos, WhateverTheNumberOfEnginesSideBySide) {
  const Caso& c = GetParam();
  Corrida uno, ocho;
  correr(c, 1, uno);
  correr(c, 8, ocho);

  EXPECT_EQ(uno.r.estado, c.estado) << uno.mensaje();
  EXPECT_EQ(uno.r.pasosHechos, c.filas);
  const std::string tabla = std::string("Secuencia/") + (c.lambda ? "Lambda.txt" : "Secuencia.txt");
  EXPECT_EQ(prueba::lineas(uno.carpeta.path() / tabla).size(), static_cast<std::size_t>(c.filas + 1));
  const auto a = contenido(uno.carpeta.path()), b = contenido(ocho.carpeta.path());
  EXPECT_EQ(a.count("SORVANE.LCK") + a.count("SORVANE.PASO"), 0u);
  EXPECT_EQ(a.at("KAVOR.DAT"), b.at("KAVOR.DAT"));
  EXPECT_EQ(a.at("notas.txt"), "notas del ingeniero\n");
  std::vector<std::string> nombresA, nombresB;
  for (const auto& [n, _] : a) nombresA.push_back(n);
  for (const auto& [n, _] : b) nombresB.push_back(n);
  ASSERT_EQ(nombresA, nombresB);
  for (const auto& [n, texto] : a) EXPECT_TRUE(texto == b.at(n)) << n << " differs";
  EXPECT_EQ(uno.r.estado, ocho.r.estado);
  EXPECT_EQ(uno.r.pasosHechos, ocho.r.pasosHechos);
  EXPECT_EQ(uno.mensaje(), ocho.mensaje());
  EXPECT_EQ(uno.PancTras, ocho.PancTras);
  if (c.ademas) c.ademas(uno);
  soloLosArchivosDeUnBarrido(uno.carpeta.path());
  soloLosArchivosDeUnBarrido(ocho.carpeta.path());
  EXPECT_TRUE(fs::is_empty(uno.temporal.path()));
  EXPECT_TRUE(fs::is_empty(ocho.temporal.path()));
}

// Without a temporary folder for the steps the sweep cannot run, and says so before it
// touches anything.
TEST(CarpetasDePaso, NoTemporaryFolderStopsBeforeAnythingIsTouched) {
  TempFolder carpeta;
  carpeta.write("KAVOR.DAT", ejemplo(1));
  fs::create_directories(carpeta.path() / "Secuencia");
  carpeta.write("Secuencia/Secuencia.txt", "filas anteriores\n");
  prueba::Ventana v;
  v.rango(1, 1);
  Secuenciador::Opciones o;
  o.carpeta = carpeta.path();
  o.motor = STAND_IN_SILENT;
  Secuenciador::Resultado r;
  {
    Entorno tmpdir("TMPDIR", (carpeta.path() / "no-existe").string());
    r = Secuenciador::Secuenciar(v, o);
  }
  EXPECT_EQ(r.estado, Estado::DetenidoPorError);
  EXPECT_NE(r.aviso.texto.find("carpeta temporal"), std::string::npos) << r.aviso.texto;
  EXPECT_EQ(carpeta.read("Secuencia/Secuencia.txt"), "filas anteriores\n");
  EXPECT_FALSE(carpeta.exists("KAVOR.BAK"));
  EXPECT_FALSE(carpeta.exists("SORVANE.LCK"));
}

#ifdef REAL_ENGINE
// A second sweep in the same folder, over what the first left in Secuencia.
void barrerOtraVez(Corrida& c, int luces, int cantos, const char* motor, int trabajos) {
  c.ventana.rango(luces, cantos);
  Secuenciador::Opciones o;
  o.NumVanos = 1;
  o.carpeta = c.carpeta.path();
  o.motor = motor;
  o.trabajos = trabajos;
  Entorno tmpdir("TMPDIR", c.temporal.path().string());
  Secuenciador::FijarPancActual(1234.5f);
  c.r = Secuenciador::Secuenciar(c.ventana, o);
}

// The files an earlier sweep left in Secuencia go, and none is written again: the new
// sweep's files are what a sweep in a fresh folder writes, none of the earlier ones is
// left, and an earlier report never passes for a run's (an engine that writes nothing
// still leaves no report).
TEST(CarpetasDePaso, AnEarlierSweepsFilesNeverPassForTheNewOnes) {
  const Caso grande{"grande", 1, false, 3, 3, REAL_ENGINE, Estado::Completado, 9};
  const Caso pequeno{"pequeno", 1, false, 2, 2, REAL_ENGINE, Estado::Completado, 4};
  for (int trabajos : {1, 8}) {
    SCOPED_TRACE(trabajos);
    Corrida nueva, encima, mudo;
    correr(pequeno, trabajos, nueva);
    correr(grande, trabajos, encima);
    ASSERT_EQ(encima.r.estado, Estado::Completado);
    barrerOtraVez(encima, 2, 2, REAL_ENGINE, trabajos);
    ASSERT_EQ(encima.r.estado, Estado::Completado) << encima.mensaje();
    const auto a = contenido(nueva.carpeta.path() / "Secuencia"), b = contenido(encima.carpeta.path() / "Secuencia");
    EXPECT_TRUE(a == b);
    EXPECT_EQ(b.size(), 2u + 2u * 4u);  // the table, its CSV and the files of 4 steps
    soloLosArchivosDeUnBarrido(encima.carpeta.path());
    EXPECT_TRUE(fs::is_empty(encima.temporal.path()));

    correr(grande, trabajos, mudo);
    barrerOtraVez(mudo, 2, 2, STAND_IN_SILENT, trabajos);
    EXPECT_EQ(mudo.r.estado, Estado::DetenidoPorError);
    EXPECT_NE(mudo.r.aviso.texto.find("el motor no dejó kavor.res"), std::string::npos) << mudo.r.aviso.texto;
    EXPECT_FALSE(mudo.carpeta.exists("Secuencia/KVR_1x1.RES"));
    EXPECT_FALSE(mudo.carpeta.exists("Secuencia/KVR_3x3.RES"));
    EXPECT_TRUE(fs::is_empty(mudo.temporal.path()));
  }
}

// Step folders on another file system than the working folder (files are then copied
// where they would be moved): the same files.
TEST(CarpetasDePaso, OnAnotherFileSystemTheSameFiles) {
  std::error_code ec;
  struct stat shm {}, tmp {};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(fs::temp_directory_path(ec).c_str(), &tmp) != 0 ||
      shm.st_dev == tmp.st_dev)
    GTEST_SKIP() << "no second file system for the step folders";
  const Caso c{"un_vano", 1, false, 2, 2, REAL_ENGINE, Estado::Completado, 4};
  Corrida aqui, fuera;
  correr(c, 4, aqui);
  std::string patron = "/dev/shm/sorvane_XXXXXX";
  ASSERT_NE(::mkdtemp(patron.data()), nullptr);
  correr(c, 4, fuera, patron);
  EXPECT_TRUE(fs::is_empty(patron));
  fs::remove_all(patron, ec);
  ASSERT_EQ(aqui.r.estado, Estado::Completado);
  ASSERT_EQ(fuera.r.estado, Estado::Completado) << fuera.mensaje();
  EXPECT_TRUE(contenido(aqui.carpeta.path()) == contenido(fuera.carpeta.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Barridos, MismosArchivos,
    ::testing::Values(
        Caso{"un_vano", 1, false, 3, 3, REAL_ENGINE, Estado::Completado, 9},
        Caso{"dos_vanos", 2, false, 2, 4, REAL_ENGINE, Estado::Completado, 8},
        Caso{"tres_vanos", 3, false, 2, 3, REAL_ENGINE, Estado::Completado, 6},
        Caso{"lambda", 2, true, 3, 3, REAL_ENGINE, Estado::Completado, 9},
        Caso{"fuerza_conservada", 1, false, 2, 5, REAL_ENGINE, Estado::Completado, 10, cargaMuertaHaciaArriba,
             {}, {}, conservaLaFuerza},
        Caso{"detenido_tras_la_fila_5", 1, false, 3, 3, REAL_ENGINE, Estado::DetenidoPorUsuario, 5, {},
             [](Secuenciador::Opciones& o) { o.detenerTrasFila = 5; }},
        // Steps 7 to 12 are of span 21: every one fails, and step 7 is the one told.
        Caso{"paso_7_falla_en_su_primera_corrida", 1, false, 2, 6, STAND_IN_FAILS_AT,
             Estado::DetenidoPorError, 6, {}, {}, {{"STANDIN_LUZ", "21"}}, falla7},
        Caso{"paso_7_falla_en_su_segunda_corrida", 1, false, 2, 6, STAND_IN_FAILS_AT,
             Estado::DetenidoPorError, 6, {}, {}, {{"STANDIN_LUZ", "21"}, {"STANDIN_OPCION", "4"}}, falla7},
        Caso{"paso_3_sin_tablas_donde_corrio_el_paso_1", 1, false, 2, 2, STAND_IN_FAILS_AT,
             Estado::DetenidoPorError, 2, {}, {}, {{"STANDIN_LUZ", "21"}, {"STANDIN_SIN_TABLAS", "1"}},
             paso3SinTablas}),
    [](const auto& p) { return std::string(p.param.nombre); });
#endif

}  // namespace
