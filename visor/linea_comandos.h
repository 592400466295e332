// The command line of kavor-visor: a window over a run folder, or one of the console
// modes that write the folder's results as a PDF report or as JSON.
#pragma once

#include <string>
#include <vector>

namespace visor {

struct Orden {
  enum class Modo { Ventana, Pdf, Json, Ayuda, Version, Error };
  Modo modo = Modo::Ventana;
  std::string archivo;  // the PDF or JSON to write; "-" is standard output for JSON
  std::string carpeta;  // the run folder; empty in the window asks for one
  std::string error;    // what is wrong, for Modo::Error
  bool unidadesSi = false;  // --unidades si: the PDF in kN, kN·m and MPa
};

// `argumentos` without the program's name.
Orden leerOrden(const std::vector<std::string>& argumentos);

extern const char* const kAyuda;

}  // namespace visor
