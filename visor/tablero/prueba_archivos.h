// For the tests of the drawing: a whole file as bytes, and a scratch folder of the
// test process that goes again at its end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kavor::tablero::prueba {

namespace fs = std::filesystem;

inline std::string leer(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CarpetaTemporal {
  explicit CarpetaTemporal(const std::string& nombre)
      : ruta(fs::temp_directory_path() / (nombre + "-" + std::to_string(::getpid()))) {
    fs::remove_all(ruta);
    fs::create_directories(ruta);
  }
  ~CarpetaTemporal() { fs::remove_all(ruta); }
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  fs::path ruta;
};

}  // namespace kavor::tablero::prueba
