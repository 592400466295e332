// What the sweep needs of the operating system: the engine started as a program of its
// own in the working folder, files copied over one another and deleted, result rows
// written and kept on disk as they come, a clock, and the search for the engine.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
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
    Detenido,     // a stop was asked for: the process was ended at once
  };
  Fin fin = Fin::Terminado;
  int codigoSalida = 0;
  std::string salida;     // what it wrote on its standard output and error
  double duracion = 0;    // s, start to the end of the wait
};

// Starts `programa` with no arguments and no shell in `carpeta`, and returns when at
// least `dt` seconds have passed and the process has ended; a process still running
// `esperaMaxima` seconds after `dt` is stopped. `eventos` runs every few milliseconds
// throughout, so a window stays responsive; `detener`, asked right after it, ends the
// run at once when it says so: the process is killed and waited for.
EjecucionMotor EjecutarPrograma(const std::filesystem::path& programa,
                                const std::filesystem::path& carpeta, double dt,
                                double esperaMaxima, const std::function<void()>& eventos,
                                const std::function<bool()>& detener = {});

}  // namespace Secuenciador
