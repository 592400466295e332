/*
 * Recognises by name the files that a sweep writes, and moves, deletes or reports them.
 * EsArchivoDeBarrido() knows the tables and step copies, esDeTrabajo() the working folder's names,
 * and esNuevo() the half-written form of either, with the name test passed in. Deleting is the
 * same path as setting aside, only with no folder to move into. The functions that return notes do
 * not report a folder they cannot list, while the other two fail with an error.
 */
#include "sequencer/sweep/archivos_secuencia.h"

#include <cctype>
#include <system_error>
#include <vector>

#include "sequencer/util/folder.h"
#include "sequencer/util/safe_file.h"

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
  // False when no digit was found, which is how a missing number such as the one in "KVR_x1.DAT"
  // is refused.
  return k > desde;
}

}  // namespace

bool EsArchivoDeBarrido(std::string_view nombre) {
  for (std::string_view tabla : {"Secuencia.txt", "Secuencia.csv", "Lambda.txt", "Lambda.csv"})
    if (igualSinCaso(nombre, tabla)) return true;
  // KVR_<digits>x<digits>.DAT or .RES
  if (nombre.size() < 4 || !igualSinCaso(nombre.substr(0, 4), "KVR_")) return false;
  // For "KVR_10x3.RES", k starts at 4, stops at 6 on the 'x', and ends at 8, leaving ".RES" as the
  // extension.
  std::size_t k = 4;
  if (!digitos(nombre, k)) return false;
  if (k >= nombre.size() || std::tolower(static_cast<unsigned char>(nombre[k])) != 'x') return false;
  ++k;
  if (!digitos(nombre, k)) return false;
  // Takes everything after the second number, so "KVR_1x1a.DAT" leaves "a.DAT" and is refused, as
  // is a trailing "~".
  const std::string_view extension = nombre.substr(k);
  return igualSinCaso(extension, ".DAT") || igualSinCaso(extension, ".RES");
}

namespace {

// A new file that was stopped before it took its name: the name, then
// ".nuevo-<process>-<count>" (safe_file.h), for a name that `esDelBarrido` accepts.
template <typename Nombres>
bool esNuevo(std::string_view nombre, Nombres esDelBarrido) {
  // The last mark is the one that counts, and the name before it must pass the caller's test in
  // full.
  const std::size_t nuevo = nombre.rfind(".nuevo-");
  if (nuevo == std::string_view::npos || !esDelBarrido(nombre.substr(0, nuevo))) return false;
  // 7 is the length of ".nuevo-", so k lands on the first digit of the process number.
  std::size_t k = nuevo + 7;
  if (!digitos(nombre, k) || k >= nombre.size() || nombre[k] != '-') return false;
  ++k;
  // Nothing may follow the count: a longer name is not one of these leftovers.
  return digitos(nombre, k) && k == nombre.size();
}

bool esNuevoDeBarrido(std::string_view nombre) { return esNuevo(nombre, EsArchivoDeBarrido); }

// The names a sweep writes in the working folder: the template's copy, the engine's
// report and tables, and the scratch files.
bool esDeTrabajo(std::string_view nombre) {
  static const char* const kDeTrabajo[] = {"KAVOR.BAK",    "KAVOR.RES",  "GEOM.TXT",     "MOMENTAC.TXT",
                                           "TRAZADO.TXT",  "HIPRET.TXT", "PERDIDAS.TXT", "FALLO.TXT",
                                           "temp.dat",     "TEMPORAL.TMP"};
  for (const char* n : kDeTrabajo)
    if (igualSinCaso(nombre, n)) return true;
  return false;
}

// The files of `carpeta` that sweeps write, and those a stopped sweep left half made.
bool archivosDeBarrido(const fs::path& carpeta, std::vector<fs::path>& archivos, std::string& error) {
  std::error_code ec;
  fs::directory_iterator it(carpeta, ec);
  if (ec) {
    error = Util::cannot("leer la carpeta", carpeta, ec.value());
    return false;
  }
  // A folder under one of those names is left alone; a link is a name like any other
  // (it is moved or deleted itself, never what it points to).
  for (const fs::directory_entry& entrada : it)
    if (const std::string n = entrada.path().filename().string();
        !entrada.is_directory(ec) && (EsArchivoDeBarrido(n) || esNuevoDeBarrido(n)))
      archivos.push_back(entrada.path());
  return true;
}

}  // namespace

bool BorrarArchivosDeBarrido(const fs::path& carpeta, std::string& error) {
  // Stays empty, because files are recorded only after a move and an empty `aparte` means none is
  // tried.
  std::vector<fs::path> ninguno;
  return ApartarArchivosDeBarrido(carpeta, {}, ninguno, error);
}

bool ApartarArchivosDeBarrido(const fs::path& carpeta, const fs::path& aparte, std::vector<fs::path>& apartados,
                              std::string& error) {
  std::vector<fs::path> archivos;
  // The list is complete before the first file is moved or deleted, so the folder does not change
  // while it is being read.
  if (!archivosDeBarrido(carpeta, archivos, error)) return false;
  for (const fs::path& archivo : archivos) {
    std::error_code ec;
    const fs::path destino = aparte / archivo.filename();
    if (!aparte.empty()) {
      fs::rename(archivo, destino, ec);
      if (!ec) {
        // Only files that were really moved are recorded; one whose rename failed falls through to
        // the deletion below.
        apartados.push_back(destino);
        continue;
      }
    }
    const Util::Status borrado = Util::removeFile(archivo);
    if (!borrado.ok) {
      error = borrado.error;
      // Stops at the first file that cannot be deleted. Those before it are already gone or moved,
      // and `apartados` still lists the moved ones.
      return false;
    }
  }
  return true;
}

std::vector<std::string> EnlacesDondeEscribe(const fs::path& carpeta, const fs::path& secuencia) {
  std::vector<fs::path> enlaces;
  std::error_code ec;
  // symlink_status() looks at the link itself; status() would follow it and never report a link.
  const auto esEnlace = [&](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p, ec)); };
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    if (esDeTrabajo(it->path().filename().string()) && esEnlace(it->path())) enlaces.push_back(it->path());
  }
  // Constructing this iterator sets `ec` afresh, so a failure in the first folder does not keep
  // the second from being searched.
  for (fs::directory_iterator it(secuencia, ec), fin; !ec && it != fin; it.increment(ec))
    if (EsArchivoDeBarrido(it->path().filename().string()) && esEnlace(it->path())) enlaces.push_back(it->path());
  std::vector<std::string> notas;
  for (const fs::path& e : enlaces)
    notas.push_back(e.string() + " es un enlace simbólico (a " + fs::read_symlink(e, ec).string() +
                    "): el barrido pone en su lugar un archivo propio y no escribe en el archivo al que apunta");
  return notas;
}

std::vector<std::string> BorrarNuevosDejados(const fs::path& carpeta) {
  // Names are gathered first and deleted afterwards, so the deletions cannot disturb the listing.
  std::vector<fs::path> dejados;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
    if (esNuevo(it->path().filename().string(), esDeTrabajo) && it->is_regular_file(ec) && !it->is_symlink(ec))
      dejados.push_back(it->path());
  std::vector<std::string> notas;
  for (const fs::path& f : dejados) {
    const Util::Status borrado = Util::removeFile(f);
    // A file that cannot be deleted gives its error as its note, and the loop goes on to the rest.
    notas.push_back(borrado.ok ? "Borrado " + f.string() + ", un archivo a medio escribir de un barrido que no terminó"
                               : borrado.error);
  }
  return notas;
}

}  // namespace Secuenciador
