// What the sweep needs of the operating system: a clock, the search for the engine, and
// what one engine run came to (the runs themselves: engine_pool.h; files written:
// sequencer/util/safe_file.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Secuenciador {

// Seconds from an arbitrary start, sub-millisecond resolution, never going back.
double Reloj();

// The engine program: `kavor2` or `KAVOR2.EXE` (any case) in the working folder, else
// beside this program (`carpetaPrograma`; empty: the folder of the running executable),
// else on PATH. Nothing when it is nowhere.
std::optional<std::filesystem::path> BuscarMotor(const std::filesystem::path& carpeta,
                                                 const std::filesystem::path& carpetaPrograma = {});

// One run of the engine.
struct EjecucionMotor {
  enum class Fin {
    Terminado,    // the process ended by itself; see codigoSalida
    NoArranco,    // it could not be started
    FueraDePlazo, // it was still running at the bound and was stopped
  };
  Fin fin = Fin::Terminado;
  int codigoSalida = 0;
  std::string salida;     // what it wrote on its standard output and error
  double duracion = 0;    // s, from its start to its end
};

}  // namespace Secuenciador
