// The command line of sorvane-batch, the console front end of the sweep:
//
//   sorvane-batch [--dir DIR] [--engine PATH] [--vanos 1|2|3] [--lambda]
//                 [--luz INI FIN PASO] [--h INI FIN PASO] [--dt SEG]
//                 [--seccion B BCORT BV HH] [--jobs N] [--comprobar H]
//                 [--graficos DIR [--solo-graficos]] [--si]
//   sorvane-batch --help | --version
//
// Values are kept as typed: they are the texts of the window's fields and are read
// as the window reads them ('.' or ',' as the decimal separator). A field not given
// keeps the window's default text.
#pragma once

#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "sequencer/sweep/secuenciador.h"

namespace Batch {

struct Orden {
  std::filesystem::path carpeta;  // empty: the current folder
  std::filesystem::path motor;    // empty: looked for
  int NumVanos = 0;  // --vanos; 0: the spans of the template in the working folder
  bool ModoLambda = false;
  int trabajos = 0;  // engine runs side by side; 0: one per processor
  std::map<Secuenciador::Campo, std::string> textos;  // every field of the sweep
  std::optional<std::string> comprobarH;               // --comprobar: the depth typed
  std::optional<std::filesystem::path> graficos;       // --graficos: where the charts go
  bool soloGraficos = false;  // --solo-graficos: no sweep, the charts of the tables in Secuencia
  bool si = false;            // --si: a sweep of many steps runs without being refused
};

struct Lectura {
  bool ok = false;
  bool ayuda = false;   // --help or --version: print `texto` and end well
  std::string texto;    // the usage error, or the help
  Orden orden;
};

// `argumentos` as main() receives them, the program name first.
Lectura LeerOrden(const QStringList& argumentos);

// True when the command line asks for charts: the program then needs a GUI application
// object (charts are drawn by Qt Widgets), on the offscreen platform without a display.
bool PideGraficos(int argc, char** argv);

// The option (and its value) that sets a field, for the messages about it.
std::string OpcionDeCampo(Secuenciador::Campo campo);

}  // namespace Batch
