#include "sequencer/sweep/cerrojo_carpeta.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "sequencer/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Secuenciador::CerrojoCarpeta;
using Toma = CerrojoCarpeta::Toma;

// A second lock on the folder is refused while the first holds, and says since when and
// by whom; once the holder lets go, the lock file is gone and the folder is free.
TEST(CerrojoCarpeta, OneSweepAtATimeAndTheFileGoesWithTheLock) {
  TempFolder c;
  CerrojoCarpeta primero, segundo;
  ASSERT_EQ(primero.tomar(c.path()), Toma::Tomado) << primero.mensaje();
  EXPECT_TRUE(c.exists("SORVANE.LCK"));
  EXPECT_NE(c.read("SORVANE.LCK").find("pid=" + std::to_string(::getpid())), std::string::npos);

  EXPECT_EQ(segundo.tomar(c.path()), Toma::Ocupado);
  EXPECT_FALSE(segundo.tomado());
  EXPECT_NE(segundo.mensaje().find("Otro barrido está en marcha"), std::string::npos) << segundo.mensaje();
  EXPECT_NE(segundo.mensaje().find(" desde el "), std::string::npos) << segundo.mensaje();
  EXPECT_NE(segundo.mensaje().find("(proceso " + std::to_string(::getpid()) + ")"), std::string::npos);

  primero.soltar();
  EXPECT_FALSE(c.exists("SORVANE.LCK"));
  EXPECT_EQ(segundo.tomar(c.path()), Toma::Tomado);
}

// A lock file left behind with nobody holding it (a copy, a process that was killed)
// is no lock, whatever its spelling; the lock of a killed process is released.
TEST(CerrojoCarpeta, ALeftoverFileOrAKilledHolderIsNoLock) {
  TempFolder c;
  c.write("sorvane.lck", "pid=1\ninicio=01/01/2026 a las 00:00:00\n");
  {
    CerrojoCarpeta cerrojo;
    ASSERT_EQ(cerrojo.tomar(c.path()), Toma::Tomado) << cerrojo.mensaje();
    EXPECT_NE(c.read("sorvane.lck").find("pid=" + std::to_string(::getpid())), std::string::npos);
  }
  EXPECT_FALSE(c.exists("sorvane.lck"));

  int tubo[2];
  ASSERT_EQ(::pipe(tubo), 0);
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    CerrojoCarpeta suyo;
    const char listo = suyo.tomar(c.path()) == Toma::Tomado ? 'y' : 'n';
    [[maybe_unused]] const ssize_t n = ::write(tubo[1], &listo, 1);
    ::pause();
    ::_exit(0);
  }
  char listo = 0;
  ASSERT_EQ(::read(tubo[0], &listo, 1), 1);
  ASSERT_EQ(listo, 'y');
  CerrojoCarpeta mio;
  EXPECT_EQ(mio.tomar(c.path()), Toma::Ocupado);
  ::kill(hijo, SIGKILL);
  ::waitpid(hijo, nullptr, 0);
  EXPECT_TRUE(c.exists("SORVANE.LCK"));  // killed: the file stays, the lock does not
  EXPECT_EQ(mio.tomar(c.path()), Toma::Tomado) << mio.mensaje();
  ::close(tubo[0]);
  ::close(tubo[1]);
}

TEST(CerrojoCarpeta, AFolderThatCannotHoldTheFileIsAnError) {
  TempFolder c;
  CerrojoCarpeta cerrojo;
  EXPECT_EQ(cerrojo.tomar(c.path() / "no-esta"), Toma::Error);
  EXPECT_NE(cerrojo.mensaje().find("no-esta"), std::string::npos);
}

}  // namespace
