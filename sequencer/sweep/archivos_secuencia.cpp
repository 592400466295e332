#include "sequencer/sweep/archivos_secuencia.h"

#include <cctype>
#include <system_error>
#include <vector>

#include "sequencer/sweep/servicios_sistema.h"

namespace Secuenciador {

namespace fs = std::filesystem;

namespace {

bool igualSinCaso(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

// One or more decimal digits at `k`; moves `k` past them.
bool digitos(std::string_view s, std::size_t& k) {
  const std::size_t desde = k;
  while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
  return k > desde;
}

}  // namespace

bool EsArchivoDeBarrido(std::string_view nombre) {
  for (std::string_view tabla : {"Secuencia.txt", "Secuencia.csv", "Lambda.txt", "Lambda.csv"})
    if (igualSinCaso(nombre, tabla)) return true;
  // KVR_<digits>x<digits>.DAT or .RES
  if (nombre.size() < 4 || !igualSinCaso(nombre.substr(0, 4), "KVR_")) return false;
  std::size_t k = 4;
  if (!digitos(nombre, k)) return false;
  if (k >= nombre.size() || std::tolower(static_cast<unsigned char>(nombre[k])) != 'x') return false;
  ++k;
  if (!digitos(nombre, k)) return false;
  const std::string_view extension = nombre.substr(k);
  return igualSinCaso(extension, ".DAT") || igualSinCaso(extension, ".RES");
}

namespace {

// The files of `carpeta` that sweeps write.
bool archivosDeBarrido(const fs::path& carpeta, std::vector<fs::path>& archivos, std::string& error) {
  std::error_code ec;
  fs::directory_iterator it(carpeta, ec);
  if (ec) {
    error = "no se puede leer la carpeta " + carpeta.string() + ": " + ec.message();
    return false;
  }
  for (const fs::directory_entry& entrada : it)
    if (!entrada.is_directory(ec) && EsArchivoDeBarrido(entrada.path().filename().string()))
      archivos.push_back(entrada.path());
  return true;
}

}  // namespace

bool BorrarArchivosDeBarrido(const fs::path& carpeta, std::string& error) {
  std::vector<fs::path> ninguno;
  return ApartarArchivosDeBarrido(carpeta, {}, ninguno, error);
}

bool ApartarArchivosDeBarrido(const fs::path& carpeta, const fs::path& aparte, std::vector<fs::path>& apartados,
                              std::string& error) {
  std::vector<fs::path> archivos;
  if (!archivosDeBarrido(carpeta, archivos, error)) return false;
  for (const fs::path& archivo : archivos) {
    std::error_code ec;
    const fs::path destino = aparte / archivo.filename();
    if (!aparte.empty() && fs::hard_link_count(archivo, ec) == 1 && !ec) {
      fs::rename(archivo, destino, ec);
      if (!ec) {
        apartados.push_back(destino);
        continue;
      }
    }
    if (!Borrar(archivo, error)) return false;
  }
  return true;
}

}  // namespace Secuenciador
