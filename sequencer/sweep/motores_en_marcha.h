// Engine runs side by side. Each run is the engine program started with no arguments
// and no shell in a folder of its own, with its console output kept; the runs end in
// whatever order they come and are handed back as they end. A run still going at its
// bound is stopped there, and every run still going when the sweep stops (or the pool
// is dropped) is stopped at once.
//
// Each run is a process group of its own, so a Ctrl-C typed at the terminal reaches
// the sweep only, and the sweep decides what becomes of the runs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sequencer/sweep/ejecucion_motor.h"

namespace Secuenciador {

class MotoresEnMarcha {
 public:
  MotoresEnMarcha() = default;
  ~MotoresEnMarcha();
  MotoresEnMarcha(const MotoresEnMarcha&) = delete;
  MotoresEnMarcha& operator=(const MotoresEnMarcha&) = delete;

  // Starts `programa` in `carpeta`; if it is still going `limite` seconds from now it
  // is stopped and handed back as FueraDePlazo. A program that cannot be started is
  // handed back by the next esperar() as NoArranco. `id` is the caller's name for the run.
  void arrancar(int id, const std::filesystem::path& programa, const std::filesystem::path& carpeta,
                double limite);

  // Runs started and not yet handed back.
  int enMarcha() const { return static_cast<int>(procesos_.size() + listos_.size()); }

  struct Fin {
    int id = 0;
    EjecucionMotor ejecucion;
  };
  // The runs that have ended since the last call. When none has, waits for the first
  // end at most `espera` seconds, and returns nothing if none came.
  std::vector<Fin> esperar(double espera);

  // Stops every run still going, at once; none of them is handed back.
  void detenerTodos();

 private:
  struct Proceso {
    int id = 0;
    pid_t pid = -1;
    int salidaFd = -1;     // read end of the pipe holding its stdout and stderr
    bool cerrada = false;  // the process has closed its output: it is ending
    std::string salida;
    double inicio = 0, limite = 0;
  };
  void leer(Proceso& p);
  EjecucionMotor terminar(Proceso& p, int estado, EjecucionMotor::Fin fin);

  std::vector<Proceso> procesos_;
  std::vector<Fin> listos_;
};

}  // namespace Secuenciador
