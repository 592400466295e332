// What the sweep needs of the operating system: files copied over one another and
// deleted, a clock, and the search for the engine. The rows kept on disk as they come
// are in archivo_filas.h, what one engine run came to in ejecucion_motor.h.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Secuenciador {

// Seconds from an arbitrary start, sub-millisecond resolution, never going back.
double Reloj();

// Copies `origen` over `destino`, replacing its whole content. False, with `error`,
// when it cannot.
bool CopiarSobre(const std::filesystem::path& origen, const std::filesystem::path& destino,
                 std::string& error);

// Deletes a file; a file that is not there is no error.
bool Borrar(const std::filesystem::path& archivo, std::string& error);

// The engine program: `kavor2` or `KAVOR2.EXE` (any case) in the working folder, else
// beside this program (`carpetaPrograma`; empty: the folder of the running executable),
// else on PATH. Nothing when it is nowhere.
std::optional<std::filesystem::path> BuscarMotor(const std::filesystem::path& carpeta,
                                                 const std::filesystem::path& carpetaPrograma = {});

}  // namespace Secuenciador
