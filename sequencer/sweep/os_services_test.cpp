/*
 * Exercises copying, deleting, the engine search, the row writer and a program run against real
 * files in temporary folders, with small shell scripts standing as engines. Within a test the
 * steps build on each other: the files left by one expectation are the starting point of the next,
 * so their order matters.
 */
#include "sequencer/sweep/os_services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sequencer/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace Secuenciador;

TEST(ServiciosDelSistema, CopyReplacesTheWholeTarget) {
  TempFolder c;
  c.write("corto.txt", "1\n");
  // The target is longer than the source on purpose: a copy that did not truncate it would leave
  // its tail behind.
  c.write("largo.txt", "una plantilla mucho más larga\ncon varias líneas\n");
  std::string error;
  ASSERT_TRUE(CopiarSobre(c.path() / "corto.txt", c.path() / "largo.txt", error)) << error;
  EXPECT_EQ(c.read("largo.txt"), "1\n");
  ASSERT_TRUE(CopiarSobre(c.path() / "corto.txt", c.path() / "corto.txt", error));  // onto itself
  EXPECT_EQ(c.read("corto.txt"), "1\n");
  EXPECT_FALSE(CopiarSobre(c.path() / "falta.txt", c.path() / "largo.txt", error));
  EXPECT_NE(error.find("falta.txt"), std::string::npos);
  EXPECT_TRUE(Borrar(c.path() / "no-esta", error));  // deleting what is not there
}

TEST(ServiciosDelSistema, EngineIsLookedForInTheWorkingFolderThenBesideTheProgram) {
  TempFolder trabajo, programa;
  const auto ejecutable = [](const fs::path& p) {
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, fs::perms::owner_all);
  };
  ejecutable(programa.path() / "kavor2");
  EXPECT_EQ(BuscarMotor(trabajo.path(), programa.path()), programa.path() / "kavor2");
  trabajo.write("KAVOR2.EXE", "no ejecutable");  // a file that cannot run does not count
  EXPECT_EQ(BuscarMotor(trabajo.path(), programa.path()), programa.path() / "kavor2");
  // Removed before the next spelling is written, since the search ignores case and both files
  // would answer to the same name.
  fs::remove(trabajo.path() / "KAVOR2.EXE");
  ejecutable(trabajo.path() / "Kavor2.Exe");
  EXPECT_EQ(BuscarMotor(trabajo.path(), programa.path()), trabajo.path() / "Kavor2.Exe");
  // With both names present `kavor2` wins, because it is tried first.
  ejecutable(trabajo.path() / "kavor2");
  EXPECT_EQ(BuscarMotor(trabajo.path(), programa.path()), trabajo.path() / "kavor2");
}

TEST(ServiciosDelSistema, RowsAreOnDiskAsSoonAsWritten) {
  TempFolder c;
  ArchivoFilas f;
  ASSERT_TRUE(f.abrir(c.path() / "Secuencia.txt"));
  ASSERT_TRUE(f.escribir("LUZ   CANTO   LAMBDA"));
  ASSERT_TRUE(f.escribir("20 0,8 0,13134"));
  // Reading before the writer is closed is the point: rows still in its buffer would be missing
  // here.
  EXPECT_EQ(c.read("Secuencia.txt"), "LUZ   CANTO   LAMBDA\n20 0,8 0,13134\n");  // still open
}

TEST(ServiciosDelSistema, ProgramRunsInTheFolderWithoutAShellAndTheWaitIsAtLeastDt) {
  TempFolder c;
  // A name a shell would split or expand is run as it stands.
  const fs::path programa = c.path() / "motor $HOME;x";
  std::ofstream(programa) << "#!/bin/sh\npwd > donde.txt\necho \"$#\" >> donde.txt\necho fallo >&2\nexit 3\n";
  fs::permissions(programa, fs::perms::owner_all);
  int eventos = 0;
  const double inicio = Reloj();
  // The script ends early, so dt sets the length of the call. Slices of at most 5 ms in 0.2 s give
  // about 40 turns, which makes more than 10 calls an easy mark.
  const EjecucionMotor r = EjecutarPrograma(programa, c.path(), 0.2, 5, [&] { ++eventos; });
  EXPECT_GE(Reloj() - inicio, 0.2);
  EXPECT_EQ(r.fin, EjecucionMotor::Fin::Terminado);
  EXPECT_EQ(r.codigoSalida, 3);
  EXPECT_EQ(r.salida, "fallo\n");
  EXPECT_EQ(c.read("donde.txt"), fs::canonical(c.path()).string() + "\n0\n");
  EXPECT_GT(eventos, 10);

  const EjecucionMotor falta = EjecutarPrograma(c.path() / "no-existe", c.path(), 0, 5, {});
  EXPECT_EQ(falta.fin, EjecucionMotor::Fin::NoArranco);
}

}  // namespace
