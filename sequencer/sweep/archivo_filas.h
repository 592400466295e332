// A text file of rows written one by one and kept on disk as they come.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace Secuenciador {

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

}  // namespace Secuenciador
