/*
 * Picks the output format from the file's ending, draws the reading as SVG, then writes that text
 * itself or hands it to the caller's PNG writer.
 */
#include "visor/tablero/dibujo_revisado.h"

#include <algorithm>
#include <cctype>

#include "engine/input/deck_model.h"
#include "engine/format/whole_file.h"
#include "visor/tablero/tablero_de_datos.h"

namespace kavor::tablero {
namespace {

// `fin` must be given in lower case, since just the letters of `archivo` are lowered; the size
// check keeps the iterator from starting before the name.
bool terminaEn(const std::string& archivo, const std::string& fin) {
  if (archivo.size() < fin.size()) return false;
  return std::equal(fin.begin(), fin.end(), archivo.end() - std::ptrdiff_t(fin.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

bool guardarDibujo(const DeckReading& lectura, const std::string& archivo, std::string& error, const GuardarPng& png) {
  const bool esSvg = terminaEn(archivo, ".svg"), esPng = terminaEn(archivo, ".png");
  if (!esSvg && !esPng) {
    error = archivo + ": el dibujo se guarda como .svg o .png";
    return false;
  }
  if (esPng && !png) {
    error = archivo + ": esta compilación no escribe PNG; guarde el dibujo como .svg";
    return false;
  }
  // Both refusals come first, so a wrong ending costs no drawing and touches no file.
  const std::string svg = dibujarTablero(tableroDe(lectura));
  return esSvg ? writeWholeFile(archivo, svg, error) : png(svg, archivo, error);
}

}  // namespace kavor::tablero
