/*
 * Checks the search order of BuscarMotor with two temporary folders, adding and removing engine
 * files step by step, so each expectation depends on the files left by the steps before it.
 */
#include "sequencer/sweep/servicios_sistema.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sequencer/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace Secuenciador;

TEST(ServiciosDelSistema, EngineIsLookedForInTheWorkingFolderThenBesideTheProgram) {
  TempFolder trabajo, programa;
  const auto ejecutable = [](const fs::path& p) {
    // The temporary stream closes at the end of this statement, before the permissions are set.
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, fs::perms::owner_all);
  };
  ejecutable(programa.path() / "kavor2");
  EXPECT_EQ(BuscarMotor(trabajo.path(), programa.path()), programa.path() / "kavor2");
  trabajo.write("KAVOR2.EXE", "no ejecutable");  // a file that cannot run does not count
  EXPECT_EQ(BuscarMotor(trabajo.path(), programa.path()), programa.path() / "kavor2");
  fs::remove(trabajo.path() / "KAVOR2.EXE");
  ejecutable(trabajo.path() / "Kavor2.Exe");
  EXPECT_EQ(BuscarMotor(trabajo.path(), programa.path()), trabajo.path() / "Kavor2.Exe");
  // Both names now lie in trabajo, and motorEn tries kavor2 first.
  ejecutable(trabajo.path() / "kavor2");
  EXPECT_EQ(BuscarMotor(trabajo.path(), programa.path()), trabajo.path() / "kavor2");
}

}  // namespace
