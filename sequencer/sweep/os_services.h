// What the sweep needs of the operating system: files copied over one another and
// deleted, result rows written and kept on disk as they come, a clock, the search for
// the engine, and what one engine run came to (the runs themselves: motores_en_marcha.h).
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

// A text file written line by line, each line followed by `finLinea`; every line
// reaches the disk before the call returns, so a sweep that stops keeps every finished
// row.
class ArchivoFilas {
 public:
  bool abrir(const std::filesystem::path& archivo, std::string finLinea = "\n");
  bool escribir(const std::string& linea);
  void cerrar();
  bool abierto() const { return out_.is_open(); }

 private:
  std::ofstream out_;
  std::string finLinea_ = "\n";
};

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
