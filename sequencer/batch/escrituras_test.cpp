// Where sorvane-batch writes, and what it does when it cannot: a link met where it
// writes is replaced, never followed out of its folders; a write that fails (a full
// disk, a file too large, a folder in the way) stops the sweep with the file and the
// system's reason and exit 1, and what was complete before stays complete. Also the
// small things around a sweep: the temporary folder, paths too long, the folders that
// killed sweeps leave, and the values of --engine and --comprobar.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "sequencer/batch/prueba_batch.h"
#include "sequencer/sweep/test_window.h"
#include "sequencer/tests/temp_folder.h"
#include "sequencer/util/safe_file.h"

namespace {

namespace fs = std::filesystem;
using prueba::batch;
using prueba::Salida;

constexpr const char* kVictima = "no se toca\n";

bool esEnlace(const fs::path& p) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(p, ec));
}

// The rows of a result table, every one checked whole: `valores` numbers each.
int filasEnteras(const fs::path& tabla, std::size_t valores, char separador) {
  const std::vector<std::string> l = prueba::lineas(tabla);
  int filas = 0;
  for (std::size_t k = 1; k < l.size(); ++k) {
    std::string linea = l[k];
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    std::size_t n = 1;
    for (char c : linea) n += c == separador;
    EXPECT_EQ(n, valores) << tabla << " línea " << k + 1 << ": " << linea;
    ++filas;
  }
  return filas;
}

// A working folder with the one-span template and a file of the engineer's own in
// Secuencia, a folder outside it whose files must never change, and a temporary
// folder of the test's for the sweep's step folders.
struct Carpetas {
  TempFolder trabajo, fuera, temporal;
  std::string plantilla = prueba::plantilla(1);
  Carpetas() {
    trabajo.write("KAVOR.DAT", plantilla);
    fs::create_directories(trabajo.path() / "Secuencia");
    trabajo.write("Secuencia/notas.txt", "notas del ingeniero\n");
  }
  std::string tmpdir() const { return "TMPDIR=" + temporal.path().string(); }
  // What must be as it was whatever the sweep did.
  void conservada() const {
    EXPECT_EQ(trabajo.read("KAVOR.DAT"), plantilla);
    EXPECT_EQ(trabajo.read("Secuencia/notas.txt"), "notas del ingeniero\n");
  }
  void intacta() const {
    conservada();
    EXPECT_FALSE(trabajo.exists("KAVOR.BAK"));
    EXPECT_FALSE(trabajo.exists("SORVANE.LCK"));
  }
};

// Four steps of the real engine: spans 20 and 21 m, depths 0,8 and 0,9 m.
const std::vector<std::string> kCuatroPasos = {"--luz", "20", "21", "1", "--h", "0,8", "0,9", "0,1", "--dt", "0"};

std::vector<std::string> con(std::vector<std::string> a, const std::vector<std::string>& mas) {
  a.insert(a.end(), mas.begin(), mas.end());
  return a;
}

// The system's reason for `numero` as the messages give it, and never the English one.
void diceLaRazon(const std::string& err, int numero, const char* ingles) {
  EXPECT_NE(err.find(Util::systemReason(numero)), std::string::npos) << err;
  EXPECT_EQ(err.find(ingles), std::string::npos) << err;
}

#ifdef REAL_ENGINE

// Links at every name the sweep writes, in the working folder and in Secuencia, to
// files outside (which must keep their text) or to names outside that do not exist
// (which must not be created). The template itself is a link: it is read through, and
// neither it nor its target is written.
TEST(Enlaces, EveryLinkWhereTheSweepWritesIsReplacedNeverFollowed) {
  struct Caso {
    const char* nombre;
    bool colgante;  // points to a name outside that does not exist
  };
  const Caso casos[] = {
      {"Secuencia/KVR_1x1.DAT", false}, {"Secuencia/KVR_2x2.RES", false}, {"Secuencia/KVR_1x2.RES", true},
      {"Secuencia/KVR_2x1.DAT", true},  {"Secuencia/Secuencia.txt", false}, {"Secuencia/Secuencia.csv", true},
      {"KAVOR.BAK", false},             {"temp.dat", false},                {"TEMPORAL.TMP", true},
      {"kavor.res", false},             {"GEOM.TXT", true},                 {"MOMENTAC.TXT", false},
      {"FALLO.TXT", false},
  };
  {
    Carpetas c;
    c.fuera.write("plantilla.dat", c.plantilla);
    fs::remove(c.trabajo.path() / "KAVOR.DAT");
    fs::create_symlink(c.fuera.path() / "plantilla.dat", c.trabajo.path() / "KAVOR.DAT");
    for (std::size_t k = 0; k < std::size(casos); ++k) {
      const std::string destino = "v" + std::to_string(k);
      if (!casos[k].colgante) c.fuera.write(destino, kVictima);
      fs::create_symlink(c.fuera.path() / destino, c.trabajo.path() / casos[k].nombre);
    }
    const Salida s = batch(c.trabajo.path(),
                           con(kCuatroPasos, {"--engine", REAL_ENGINE}),
                           {c.tmpdir()});
    EXPECT_EQ(s.estado, 0) << s.err;
    for (std::size_t k = 0; k < std::size(casos); ++k) {
      SCOPED_TRACE(casos[k].nombre);
      const std::string destino = "v" + std::to_string(k);
      if (casos[k].colgante)
        EXPECT_FALSE(c.fuera.exists(destino));
      else
        EXPECT_TRUE(c.fuera.read(destino) == kVictima) << "escrito a través del enlace";
      EXPECT_FALSE(esEnlace(c.trabajo.path() / casos[k].nombre));
      EXPECT_TRUE(fs::is_regular_file(c.trabajo.path() / casos[k].nombre));
      // The engineer is told.
      EXPECT_NE(s.err.find((c.trabajo.path() / casos[k].nombre).string() + " es un enlace simbólico (a " +
                           (c.fuera.path() / destino).string() + "): el barrido pone en su lugar un archivo propio"),
                std::string::npos)
          << s.err;
    }
    EXPECT_TRUE(esEnlace(c.trabajo.path() / "KAVOR.DAT"));
    EXPECT_EQ(c.fuera.read("plantilla.dat"), c.plantilla);
    EXPECT_EQ(c.trabajo.read("KAVOR.BAK"), c.plantilla);
    EXPECT_EQ(filasEnteras(c.trabajo.path() / "Secuencia" / "Secuencia.txt", 15, ' '), 4);
    EXPECT_EQ(c.trabajo.read("Secuencia/notas.txt"), "notas del ingeniero\n");
  }
}

#endif  // REAL_ENGINE

// The lock file is written in place (the lock is on the file itself), so a link there
// is refused with nothing touched, exit 2.
TEST(Enlaces, ALinkAsTheLockFileIsRefusedWithNothingTouched) {
  for (bool colgante : {false, true}) {
    SCOPED_TRACE(colgante);
    Carpetas c;
    if (!colgante) c.fuera.write("v", kVictima);
    fs::create_symlink(c.fuera.path() / "v", c.trabajo.path() / "SORVANE.LCK");
    const Salida s = batch(c.trabajo.path(), con(kCuatroPasos, {"--engine", STAND_IN_SILENT}), {c.tmpdir()});
    EXPECT_EQ(s.estado, 2) << s.err;
    EXPECT_NE(s.err.find("SORVANE.LCK"), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("enlace simbólico"), std::string::npos) << s.err;
    if (colgante)
      EXPECT_FALSE(c.fuera.exists("v"));
    else
      EXPECT_EQ(c.fuera.read("v"), kVictima);
    EXPECT_TRUE(esEnlace(c.trabajo.path() / "SORVANE.LCK"));
    EXPECT_EQ(c.trabajo.read("KAVOR.DAT"), c.plantilla);
    EXPECT_FALSE(c.trabajo.exists("KAVOR.BAK"));
  }
}

#ifdef SORVANE_GRAFICOS
// The charts replace a link at their names: neither the file a link points to nor the
// name a dangling link points to is written.
TEST(Enlaces, ChartsReplaceLinksAtTheirNames) {
  Carpetas c;
  const std::string cabecera =
      "LUZ   CANTO   Panc   VAINA(0=NO,-1=SI) VT  VC  ST  SC ELU  @0.6''  @25   Mu   MAXMOM  Pkini  Pkinf\n";
  c.trabajo.write("Secuencia/Secuencia.txt",
                  cabecera + "20 0,8 100 0 0 0 0 0 0 10 0 2 1 1 1\n20 0,9 90 0 0 0 0 0 0 9 0 2 1 1 1\n");
  fs::create_directories(c.trabajo.path() / "g");
  c.fuera.write("v", kVictima);
  fs::create_symlink(c.fuera.path() / "v", c.trabajo.path() / "g" / "panc.png");
  fs::create_symlink(c.fuera.path() / "nuevo.svg", c.trabajo.path() / "g" / "mapa.svg");
  const Salida s = batch(c.trabajo.path(), {"--graficos", "g", "--solo-graficos"},
                         {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
  EXPECT_EQ(s.estado, 0) << s.err;
  EXPECT_EQ(c.fuera.read("v"), kVictima);
  EXPECT_FALSE(c.fuera.exists("nuevo.svg"));
  EXPECT_FALSE(esEnlace(c.trabajo.path() / "g" / "panc.png"));
  EXPECT_EQ(c.trabajo.read("g/panc.png").rfind("\x89PNG", 0), 0u);
  EXPECT_NE(c.trabajo.read("g/mapa.svg").find("<svg"), std::string::npos);
  // A folder where a chart goes stops the charts with its name and the system's reason.
  fs::remove(c.trabajo.path() / "g" / "cordones.svg");
  fs::create_directories(c.trabajo.path() / "g" / "cordones.svg");
  const Salida e = batch(c.trabajo.path(), {"--graficos", "g", "--solo-graficos"},
                         {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
  EXPECT_EQ(e.estado, 1);
  EXPECT_NE(e.err.find("cordones.svg"), std::string::npos) << e.err;
  diceLaRazon(e.err, EISDIR, "Is a directory");
}
#endif  // SORVANE_GRAFICOS

#ifdef REAL_ENGINE

// A folder where the sweep writes a file: the sweep stops there with the file's name
// and the system's reason, exit 1; the rows before stay whole, and so do the template,
// the engineer's files and the folder with what is in it.
TEST(Fallos, AFolderWhereTheSweepWritesStopsIt) {
  struct Caso {
    const char* carpeta;
    int filas;  // rows that stay
  };
  const Caso casos[] = {
      {"Secuencia/KVR_2x2.RES", 3}, {"Secuencia/KVR_1x2.DAT", 1}, {"kavor.res", 4},
      {"temp.dat", 4},              {"GEOM.TXT", 4},              {"TEMPORAL.TMP", 4},
      {"KAVOR.BAK", 0},             {"Secuencia/Secuencia.csv", 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.carpeta);
    Carpetas c;
    fs::create_directories(c.trabajo.path() / caso.carpeta);
    c.trabajo.write(std::string(caso.carpeta) + "/dentro.txt", "dentro\n");
    const Salida s = batch(c.trabajo.path(), con(kCuatroPasos, {"--engine", REAL_ENGINE}), {c.tmpdir()});
    EXPECT_EQ(s.estado, 1) << s.err;
    EXPECT_NE(s.err.find(fs::path(caso.carpeta).filename().string() + ": "), std::string::npos) << s.err;
    diceLaRazon(s.err, EISDIR, "Is a directory");
    EXPECT_EQ(s.err.find("barrido completo"), std::string::npos) << s.err;
    c.conservada();
    EXPECT_EQ(c.trabajo.read(std::string(caso.carpeta) + "/dentro.txt"), "dentro\n");
    if (caso.filas > 0) {
      EXPECT_EQ(filasEnteras(c.trabajo.path() / "Secuencia" / "Secuencia.txt", 15, ' '), caso.filas);
      EXPECT_EQ(filasEnteras(c.trabajo.path() / "Secuencia" / "Secuencia.csv", 15, ';'), caso.filas);
    }
    EXPECT_TRUE(fs::is_empty(c.temporal.path()));
  }
}

// A file that may not grow past a size (RLIMIT_FSIZE in sorvane-batch, SIGXFSZ
// ignored; the engine lifts the limit for itself): the write that fails stops the sweep
// with the file's name and the system's reason, exit 1, and every row before stays
// whole in both tables. Needs no privilege.
TEST(Fallos, AFileThatCannotGrowStopsTheSweepWithTheRowsBeforeWhole) {
  struct Caso {
    rlim_t limite;       // bytes
    const char* nombra;  // the file told
    int filasMinimas, filasMaximas;
  };
  // The CSV rows are the longest (some 105 bytes after a heading of 200); the report
  // copied to the working folder at the end is some 36 kB.
  const Caso casos[] = {{500, "Secuencia.csv", 1, 3}, {1000, "kavor.res", 4, 4}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.limite);
    Carpetas c;
    const rlim_t limite = caso.limite;
    const Salida s = batch(c.trabajo.path(), con(kCuatroPasos, {"--engine", STAND_IN_UNLIMITED}), {c.tmpdir()},
                           [limite] {
                             ::signal(SIGXFSZ, SIG_IGN);
                             rlimit r{};
                             ::getrlimit(RLIMIT_FSIZE, &r);
                             r.rlim_cur = limite;
                             ::setrlimit(RLIMIT_FSIZE, &r);
                           });
    EXPECT_EQ(s.estado, 1) << s.err;
    EXPECT_NE(s.err.find(caso.nombra), std::string::npos) << s.err;
    diceLaRazon(s.err, EFBIG, "File too large");
    c.conservada();
    const int filas = filasEnteras(c.trabajo.path() / "Secuencia" / "Secuencia.txt", 15, ' ');
    EXPECT_GE(filas, caso.filasMinimas);
    EXPECT_LE(filas, caso.filasMaximas);
    EXPECT_EQ(filasEnteras(c.trabajo.path() / "Secuencia" / "Secuencia.csv", 15, ';'), filas);
  }
}

// A working folder on a small file system that fills up (a tmpfs of 100 kB in a mount
// namespace of its own), with the step folders elsewhere and, as usually, on it too.
TEST(Fallos, AFullDiskStopsTheSweepWithTheRowsBeforeWhole) {
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no mount namespace to be had here (unshare -rm): the full disk is tried with a file-size "
                    "limit instead (AFileThatCannotGrowStopsTheSweepWithTheRowsBeforeWhole)";
  for (bool temporalDentro : {false, true}) {
    SCOPED_TRACE(temporalDentro);
    Carpetas c;
    TempFolder montaje, copia;
    // The template goes in once the small file system is mounted; what the sweep
    // leaves is copied out before the namespace goes, and the sweep's status kept.
    const std::string guion =
        "set -u; m=\"$1\"; shift; mount -t tmpfs -o size=100k tmpfs \"$m\" || exit 90; "
        "mkdir \"$m/w\" \"$m/w/Secuencia\" \"$m/tmp\" && cp \"$PLANTILLA\" \"$m/w/KAVOR.DAT\" || exit 91; "
        "cd \"$m/w\"; " + std::string(temporalDentro ? "export TMPDIR=\"$m/tmp\"; " : "") +
        "\"$@\"; s=$?; cp -a \"$m/w/.\" \"$COPIA\"/; exit $s";
    const Salida s = batch(c.trabajo.path(),
                           con({"-rm", "sh", "-c", guion, "sh", montaje.path().string(), SORVANE_BATCH},
                               con(kCuatroPasos, {"--engine", REAL_ENGINE})),
                           {c.tmpdir(), "PLANTILLA=" + (c.trabajo.path() / "KAVOR.DAT").string(),
                            "COPIA=" + copia.path().string()},
                           {}, "unshare");
    ASSERT_LT(s.estado, 90) << s.err;
    EXPECT_EQ(s.estado, 1) << s.err;
    EXPECT_EQ(s.err.find("barrido completo"), std::string::npos) << s.err;
    EXPECT_EQ(copia.read("KAVOR.DAT"), c.plantilla);
    if (!temporalDentro) {
      // The sweep's own writes filled it: the reason is the system's, in Spanish.
      diceLaRazon(s.err, ENOSPC, "No space left");
      EXPECT_NE(s.err.find("/Secuencia/"), std::string::npos) << s.err;
    }
    const int filas = filasEnteras(copia.path() / "Secuencia" / "Secuencia.txt", 15, ' ');
    EXPECT_LT(filas, 4);
    if (fs::exists(copia.path() / "Secuencia" / "Secuencia.csv")) {
      EXPECT_EQ(filasEnteras(copia.path() / "Secuencia" / "Secuencia.csv", 15, ';'), filas);
    }
  }
}

#endif  // REAL_ENGINE

// Values that allow no sweep are usage or field errors: exit 2, the option named, and
// nothing touched.
TEST(Menudencias, EngineFolderAndDepthValuesThatAllowNoSweepExit2) {
  Carpetas c;
  const std::string componenteLargo = (c.fuera.path() / std::string(300, 'a')).string();
  std::string rutaLarga = c.fuera.path().string();
  while (rutaLarga.size() < 5000) rutaLarga += "/carpeta";
  fs::create_directories(c.fuera.path() / "carpeta");
  const std::pair<std::vector<std::string>, const char*> casos[] = {
      {{"--engine", "/no-existe/kavor2"}, "--engine: no existe el programa de cálculo /no-existe/kavor2"},
      {{"--engine", ""}, "--engine necesita un programa"},
      {{"--engine", c.fuera.path().string()}, "no es un programa"},
      {{"--comprobar", "0"}, "--comprobar: H ha de ser mayor que 0; se dio 0 m"},
      {{"--comprobar", "-1"}, "--comprobar: H ha de ser mayor que 0; se dio -1 m"},
      {{"--comprobar", "0,1"}, "--comprobar: h ha de ser mayor que 0 y menor que H (0,1 m); se dio 0,2 m"},
      {{"--dir", (c.fuera.path() / "no-esta").string()}, "no existe la carpeta de trabajo"},
      {{"--dir", componenteLargo}, "es demasiado larga"},
      {{"--dir", rutaLarga}, "es demasiado larga"},
  };
  for (const auto& [args, nombra] : casos) {
    SCOPED_TRACE(prueba::qt(args).join(' ').toStdString().substr(0, 200));
    const Salida s = batch(c.trabajo.path(), args, {c.tmpdir()});
    EXPECT_EQ(s.estado, 2);
    EXPECT_NE(s.err.find(nombra), std::string::npos) << s.err.substr(0, 600);
    EXPECT_EQ(s.err.find("No existe la carpeta"), std::string::npos) << s.err.substr(0, 600);
    c.intacta();
  }
}

// A working folder reached step by step whose path is longer than the system takes:
// told as too long, not as missing.
TEST(Menudencias, AWorkingFolderWhosePathIsTooLongIsToldSo) {
  Carpetas c;
  const std::string guion =
      "for i in $(seq 1 420); do mkdir -p carpeta_10 && cd -P carpeta_10 || exit 90; done; "
      "cp \"$PLANTILLA\" KAVOR.DAT || exit 91; exec \"$@\"";
  const Salida s = batch(c.fuera.path(), {"-c", guion, "sh", SORVANE_BATCH, "--engine", STAND_IN_SILENT},
                         {c.tmpdir(), "PLANTILLA=" + (c.trabajo.path() / "KAVOR.DAT").string()}, {}, "/bin/bash");
  std::system(("rm -rf '" + (c.fuera.path() / "carpeta_10").string() + "'").c_str());
  ASSERT_LT(s.estado, 90) << s.err;
  EXPECT_EQ(s.estado, 1) << s.err;
  EXPECT_NE(s.err.find("es demasiado larga para el sistema"), std::string::npos) << s.err.substr(0, 600);
  EXPECT_EQ(s.err.find("No existe"), std::string::npos) << s.err.substr(0, 600);
}

// A FIFO as the template is not waited on: the sweep stops at once, exit 1, and lets
// the folder go.
TEST(Menudencias, AFifoAsTheTemplateIsNotWaitedOn) {
  Carpetas c;
  fs::remove(c.trabajo.path() / "KAVOR.DAT");
  ASSERT_EQ(::mkfifo((c.trabajo.path() / "KAVOR.DAT").c_str(), 0600), 0);
  const Salida s = batch(c.trabajo.path(), {"--engine", STAND_IN_SILENT}, {c.tmpdir()});
  EXPECT_EQ(s.estado, 1) << s.err;
  EXPECT_NE(s.err.find("No se puede leer la plantilla"), std::string::npos) << s.err;
  EXPECT_FALSE(c.trabajo.exists("SORVANE.LCK"));
}

// A template far larger than any deck (here a sparse file of 2 GB) is not read into
// memory: the sweep stops at once, says why, and leaves it as it was.
TEST(Menudencias, ATemplateLargerThanAnyDeckIsNotRead) {
  Carpetas c;
  const fs::path plantilla = c.trabajo.path() / "KAVOR.DAT";
  fs::resize_file(plantilla, std::uintmax_t(2) * 1024 * 1024 * 1024);
  const Salida s = batch(c.trabajo.path(), {"--engine", STAND_IN_SILENT}, {c.tmpdir()});
  EXPECT_EQ(s.estado, 1) << s.err;
  EXPECT_NE(s.err.find("ocupa 2147483648 bytes, y un kavor.dat no necesita más de 16 MB"), std::string::npos) << s.err;
  EXPECT_EQ(fs::file_size(plantilla), std::uintmax_t(2) * 1024 * 1024 * 1024);
  EXPECT_FALSE(c.trabajo.exists("SORVANE.LCK"));
}

#ifdef REAL_ENGINE
// An empty or missing TMPDIR is the system's temporary folder, /tmp: the sweep runs,
// and no message shows an empty path.
TEST(Menudencias, EmptyOrMissingTmpdirIsTmp) {
  for (const char* tmpdir : {"-u", "TMPDIR="}) {
    SCOPED_TRACE(tmpdir);
    Carpetas c;
    std::vector<std::string> args = {tmpdir};
    if (std::string(tmpdir) == "-u") args.push_back("TMPDIR");
    args = con(con(args, {SORVANE_BATCH, "--engine", REAL_ENGINE}), {"--luz", "20", "20", "1", "--h", "1", "1", "1"});
    const Salida s = batch(c.trabajo.path(), args, {}, {}, "/usr/bin/env");
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.err.find("  ("), std::string::npos) << s.err;
    EXPECT_EQ(filasEnteras(c.trabajo.path() / "Secuencia" / "Secuencia.txt", 15, ' '), 1);
  }
}
#endif  // REAL_ENGINE

#ifdef REAL_ENGINE
// A sweep killed while it wrote leaves a new file under the name it was about to take
// ("KAVOR.RES.nuevo-<process>-<count>"). The next sweep deletes those of the names a
// sweep writes in the working folder, and says so; a link or a folder under such a
// name, and every other file, stay.
TEST(Menudencias, HalfWrittenFilesOfAKilledSweepAreRemovedByTheNextOne) {
  Carpetas c;
  const fs::path& t = c.trabajo.path();
  c.fuera.write("v", kVictima);
  const std::vector<std::string> borrados = {"KAVOR.RES.nuevo-999999-3", "geom.txt.nuevo-12-0"};
  const std::vector<std::string> quedan = {"KAVOR.DAT.nuevo-12-3", "hoja.ods.nuevo-12-4", "KAVOR.RES.nuevo-12",
                                           "KAVOR.RES.nuevo-12-4.bak", "FALLO.TXT.nuevo-x-1"};
  for (const std::string& n : borrados) c.trabajo.write(n, "a medio escribir");
  for (const std::string& n : quedan) c.trabajo.write(n, "del ingeniero\n");
  fs::create_symlink(c.fuera.path() / "v", t / "TEMPORAL.TMP.nuevo-12-1");
  fs::create_directories(t / "temp.dat.nuevo-12-2");
  c.trabajo.write("temp.dat.nuevo-12-2/dentro", "del ingeniero\n");

  const Salida s = batch(t, con({"--engine", REAL_ENGINE}, {"--luz", "20", "20", "1", "--h", "1", "1", "1"}),
                         {c.tmpdir()});
  EXPECT_EQ(s.estado, 0) << s.err;
  for (const std::string& n : borrados) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(t / n))) << n;
    EXPECT_NE(s.err.find("Borrado " + (t / n).string() + ", un archivo a medio escribir de un barrido que no terminó"),
              std::string::npos)
        << s.err;
  }
  for (const std::string& n : quedan) EXPECT_EQ(c.trabajo.read(n), "del ingeniero\n") << n;
  EXPECT_TRUE(esEnlace(t / "TEMPORAL.TMP.nuevo-12-1"));
  EXPECT_EQ(c.fuera.read("v"), kVictima);
  EXPECT_EQ(c.trabajo.read("temp.dat.nuevo-12-2/dentro"), "del ingeniero\n");
  EXPECT_EQ(s.err.find("nuevo-12-1"), std::string::npos) << s.err;
  c.conservada();
}
#endif  // REAL_ENGINE

// The step folders of a sweep killed outright stay behind; the next sweep removes
// those whose sweep is gone and says so, and leaves the folder of a sweep still
// running, a folder it cannot tell as one of its own, and a link.
TEST(Menudencias, FoldersOfKilledSweepsAreRemovedByTheNextOne) {
  Carpetas muerto, vivo, siguiente;
  const TempFolder& temporal = muerto.temporal;
  const std::string tmpdir = "TMPDIR=" + temporal.path().string();
  const auto carpetasDeBarrido = [&] {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(temporal.path()))
      if (e.path().filename().string().rfind("sorvane-", 0) == 0) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  };
  // A sweep that keeps running, and one killed outright while its engine runs.
  QProcess a, b;
  prueba::arrancar(b, vivo.trabajo.path(), {"--engine", STAND_IN_HANGS, "--dt", "0"}, {tmpdir});
  ASSERT_TRUE(b.waitForStarted());
  const long motorB = prueba::pidDelMotor(vivo.trabajo.path() / "STANDIN.PID");
  ASSERT_GT(motorB, 0);
  const std::vector<std::string> delVivo = carpetasDeBarrido();
  ASSERT_EQ(delVivo.size(), 1u);
  prueba::arrancar(a, muerto.trabajo.path(), {"--engine", STAND_IN_HANGS, "--dt", "0"}, {tmpdir});
  ASSERT_TRUE(a.waitForStarted());
  const long motorA = prueba::pidDelMotor(muerto.trabajo.path() / "STANDIN.PID");
  ASSERT_GT(motorA, 0);
  std::vector<std::string> delMuerto = carpetasDeBarrido();
  delMuerto.erase(std::find(delMuerto.begin(), delMuerto.end(), delVivo[0]));
  ASSERT_EQ(delMuerto.size(), 1u);
  a.kill();
  a.waitForFinished();
  ::kill(static_cast<pid_t>(motorA), SIGKILL);

  fs::create_directories(temporal.path() / "sorvane-ajeno1");
  temporal.write("sorvane-ajeno1/algo.txt", "de otro\n");
  fs::create_directories(muerto.fuera.path() / "destino");
  muerto.fuera.write("destino/v", kVictima);
  fs::create_directory_symlink(muerto.fuera.path() / "destino", temporal.path() / "sorvane-enlace");
  const std::vector<std::string> antes = carpetasDeBarrido();
  ASSERT_EQ(antes.size(), 4u);

  const Salida s = batch(siguiente.trabajo.path(), {"--engine", STAND_IN_SILENT, "--luz", "20", "20", "1", "--h",
                                                    "1", "1", "1"},
                         {tmpdir});
  EXPECT_EQ(s.estado, 1) << s.err;  // the silent engine leaves no report
  EXPECT_NE(s.err.find("Borrada la carpeta temporal " + (temporal.path() / delMuerto[0]).string() +
                       ", de un barrido que ya no está en marcha"),
            std::string::npos)
      << s.err;
  std::vector<std::string> quedan = antes;
  quedan.erase(std::find(quedan.begin(), quedan.end(), delMuerto[0]));
  EXPECT_EQ(carpetasDeBarrido(), quedan);
  EXPECT_EQ(muerto.fuera.read("destino/v"), kVictima);
  EXPECT_EQ(temporal.read("sorvane-ajeno1/algo.txt"), "de otro\n");

  ::kill(static_cast<pid_t>(b.processId()), SIGTERM);
  b.waitForFinished();
  if (::kill(static_cast<pid_t>(motorB), 0) == 0) ::kill(static_cast<pid_t>(motorB), SIGKILL);
}

}  // namespace
