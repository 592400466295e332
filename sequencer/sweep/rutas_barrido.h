// The folders and the program a sweep is given, checked before anything is touched:
// the working folder and the engine program as the engineer named them (a folder
// chosen in the window, --dir and --engine in the console).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Secuenciador {

// What makes `carpeta` unusable as a working folder, in a sentence that starts in
// lower case ("no existe la carpeta de trabajo ..."): it is not there, it is no
// folder, its path is longer than the system takes, or the system's reason.
std::optional<std::string> ProblemaCarpetaDeTrabajo(const std::filesystem::path& carpeta);

// What makes `programa` unusable as the engine: it is not there, it is a folder or no
// program this user may run, or the system's reason.
std::optional<std::string> ProblemaMotor(const std::filesystem::path& programa);

// The working folder: `carpeta` made absolute, or the current folder when it is empty.
// Nothing, with `problema`, when the current folder cannot be told (its path is
// longer than the system takes, say).
std::optional<std::filesystem::path> CarpetaAbsoluta(const std::filesystem::path& carpeta, std::string& problema);

// `texto` with its first letter in upper case, for a message that stands alone.
std::string ConMayuscula(std::string texto);

}  // namespace Secuenciador
