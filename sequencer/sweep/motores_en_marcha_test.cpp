#include "sequencer/sweep/motores_en_marcha.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <map>

#include "sequencer/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Secuenciador::EjecucionMotor;
using Secuenciador::MotoresEnMarcha;

fs::path guion(const fs::path& archivo, const std::string& cuerpo) {
  std::ofstream(archivo) << "#!/bin/sh\n" << cuerpo;
  fs::permissions(archivo, fs::perms::owner_all);
  return archivo;
}

// Every run until each has been handed back, by id.
std::map<int, EjecucionMotor> todos(MotoresEnMarcha& motores) {
  std::map<int, EjecucionMotor> fines;
  while (motores.enMarcha() > 0)
    for (auto& f : motores.esperar(1.0)) fines[f.id] = std::move(f.ejecucion);
  return fines;
}

bool vivo(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidTexto, nombre, estado;
  return stat >> pidTexto >> nombre >> estado && estado != "Z";
}

TEST(MotoresEnMarcha, RunsInItsFolderWithoutAShellAndKeepsItsStatusAndOutput) {
  TempFolder c;
  // A name a shell would split or expand is run as it stands.
  const fs::path programa =
      guion(c.path() / "motor $HOME;x", "pwd > donde.txt\necho \"$#\" >> donde.txt\necho aviso\necho fallo >&2\nexit 3\n");
  fs::create_directory(c.path() / "paso");
  MotoresEnMarcha motores;
  motores.arrancar(7, programa, c.path() / "paso", 10);
  motores.arrancar(8, c.path() / "no-existe", c.path(), 10);
  auto fines = todos(motores);
  ASSERT_EQ(fines.size(), 2u);
  EXPECT_EQ(fines[7].fin, EjecucionMotor::Fin::Terminado);
  EXPECT_EQ(fines[7].codigoSalida, 3);
  EXPECT_EQ(fines[7].salida, "aviso\nfallo\n");
  EXPECT_EQ(c.read("paso/donde.txt"), fs::canonical(c.path() / "paso").string() + "\n0\n");
  EXPECT_EQ(fines[8].fin, EjecucionMotor::Fin::NoArranco);
}

// The second run can end only while the first is going: they run side by side. The
// first ends only once the test has been handed the second's end.
TEST(MotoresEnMarcha, RunsGoSideBySideAndEndInAnyOrder) {
  TempFolder c;
  for (const char* d : {"a", "b"}) fs::create_directory(c.path() / d);
  const fs::path espera = guion(c.path() / "espera",
                                "while [ ! -f ../b/listo ] || [ ! -f sigue ]; do sleep 0.01; done\necho a\n");
  const fs::path avisa = guion(c.path() / "avisa", "touch listo\necho b\n");
  MotoresEnMarcha motores;
  motores.arrancar(1, espera, c.path() / "a", 20);
  motores.arrancar(2, avisa, c.path() / "b", 20);
  EXPECT_EQ(motores.enMarcha(), 2);
  std::vector<int> orden;
  while (motores.enMarcha() > 0)
    for (const auto& f : motores.esperar(1.0)) {
      orden.push_back(f.id);
      EXPECT_EQ(f.ejecucion.fin, EjecucionMotor::Fin::Terminado);
      EXPECT_EQ(f.ejecucion.salida, f.id == 1 ? "a\n" : "b\n");
      if (f.id == 2) c.write("a/sigue", "");
    }
  EXPECT_EQ(orden, (std::vector<int>{2, 1}));
}

// A run past its bound is stopped with whatever it started; stopping every run is at
// once; a wait with nothing ended returns empty.
TEST(MotoresEnMarcha, BoundsAndStopsEndTheRunAndWhatItStarted) {
  TempFolder c;
  for (const char* d : {"a", "b"}) fs::create_directory(c.path() / d);
  const fs::path cuelga = guion(c.path() / "cuelga", "sleep 60 &\necho $! > hijo.pid\nwait\n");
  MotoresEnMarcha motores;
  motores.arrancar(1, cuelga, c.path() / "a", 0.3);
  auto fines = todos(motores);
  EXPECT_EQ(fines[1].fin, EjecucionMotor::Fin::FueraDePlazo);
  EXPECT_GE(fines[1].duracion, 0.3);
  const pid_t hijo = std::stoi(c.read("a/hijo.pid"));
  for (int k = 0; k < 100 && vivo(hijo); ++k) usleep(10000);
  EXPECT_FALSE(vivo(hijo));

  motores.arrancar(2, cuelga, c.path() / "b", 60);
  EXPECT_TRUE(motores.esperar(0.05).empty());
  motores.detenerTodos();
  EXPECT_EQ(motores.enMarcha(), 0);
  const pid_t otro = std::stoi(c.read("b/hijo.pid"));
  for (int k = 0; k < 100 && vivo(otro); ++k) usleep(10000);
  EXPECT_FALSE(vivo(otro));
}

// A signal this process ignores or blocks is the default again in the run.
TEST(MotoresEnMarcha, RunStartsWithTheSignalsOfAFreshProgram) {
  TempFolder c;
  const fs::path programa = guion(c.path() / "se_mata", "kill -TERM $$\nsleep 5\n");
  auto* anterior = std::signal(SIGTERM, SIG_IGN);
  sigset_t bloqueo, antes;
  sigemptyset(&bloqueo);
  sigaddset(&bloqueo, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &bloqueo, &antes);
  MotoresEnMarcha motores;
  motores.arrancar(1, programa, c.path(), 10);
  auto fines = todos(motores);
  pthread_sigmask(SIG_SETMASK, &antes, nullptr);
  std::signal(SIGTERM, anterior);
  EXPECT_EQ(fines[1].fin, EjecucionMotor::Fin::Terminado);
  EXPECT_EQ(fines[1].codigoSalida, -1);
  EXPECT_NE(fines[1].salida.find("de forma anormal"), std::string::npos);
}

}  // namespace
