// What the sweep needs of the operating system: a clock and the search for the engine.
// What one engine run came to is in ejecucion_motor.h; files are written as
// sequencer/util/safe_file.h writes them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Secuenciador {

// Seconds from an arbitrary start, sub-millisecond resolution, never going back.
double Reloj();

// The engine program: `kavor2` or `KAVOR2.EXE` (any case) in the working folder, else
// beside this program (`carpetaPrograma`; empty: the folder of the running executable),
// else on PATH. Nothing when it is nowhere.
std::optional<std::filesystem::path> BuscarMotor(const std::filesystem::path& carpeta,
                                                 const std::filesystem::path& carpetaPrograma = {});

}  // namespace Secuenciador
