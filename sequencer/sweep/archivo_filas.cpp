/*
 * Keeps one output stream open for a table of rows: abrir() empties the file and sets the line
 * end, and each escribir() flushes its row before reporting the stream's state.
 */
#include "sequencer/sweep/archivo_filas.h"

#include <utility>

namespace Secuenciador {

namespace fs = std::filesystem;

bool ArchivoFilas::abrir(const fs::path& archivo, std::string finLinea) {
  finLinea_ = std::move(finLinea);
  out_.open(archivo, std::ios::binary | std::ios::trunc);
  return out_.is_open();
}

bool ArchivoFilas::escribir(const std::string& linea) {
  out_ << linea << finLinea_;
  out_.flush();
  return static_cast<bool>(out_);
}

void ArchivoFilas::cerrar() {
  if (out_.is_open()) out_.close();
}

}  // namespace Secuenciador
