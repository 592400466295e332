#include "sequencer/sweep/carpeta_temporal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "sequencer/util/safe_file.h"

namespace Secuenciador {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefijo = "sorvane-";

// What tells a process apart from any other: its id, when it started (clock ticks after
// the boot, field 22 of /proc/<pid>/stat) and the boot.
struct Proceso {
  long pid = 0;
  std::string arranque, boot;
};

std::string leerCorto(const fs::path& archivo) {
  std::ifstream in(archivo, std::ios::binary);
  std::string texto(512, '\0');
  in.read(texto.data(), static_cast<std::streamsize>(texto.size()));
  texto.resize(static_cast<std::size_t>(in.gcount()));
  return texto;
}

std::string arranqueDe(long pid) {
  const std::string stat = leerCorto("/proc/" + std::to_string(pid) + "/stat");
  // The command's name, in parentheses, may hold blanks: count from its end.
  const std::size_t fin = stat.rfind(')');
  if (fin == std::string::npos) return {};
  std::istringstream resto(stat.substr(fin + 1));
  std::string campo;
  for (int k = 3; k <= 22 && (resto >> campo); ++k) {
    if (k == 22) return campo;
  }
  return {};
}

std::string bootActual() {
  std::string boot = leerCorto("/proc/sys/kernel/random/boot_id");
  while (!boot.empty() && (boot.back() == '\n' || boot.back() == ' ')) boot.pop_back();
  return boot;
}

Proceso esteProceso() {
  Proceso p;
  p.pid = ::getpid();
  p.arranque = arranqueDe(p.pid);
  p.boot = bootActual();
  return p;
}

std::string nota(const Proceso& p) {
  return "pid=" + std::to_string(p.pid) + "\narranque=" + p.arranque + "\nboot=" + p.boot + "\n";
}

// The note of a folder, read without following a link and without waiting on anything
// that is no file; nothing when there is none that reads as one.
std::optional<Proceso> leerNota(int carpeta) {
  const int fd = ::openat(carpeta, kNotaPropietario, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  char texto[512];
  ssize_t n = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::read(fd, texto, sizeof texto);
  ::close(fd);
  if (n <= 0) return std::nullopt;
  Proceso p;
  std::istringstream in(std::string(texto, static_cast<std::size_t>(n)));
  for (std::string linea; std::getline(in, linea);) {
    if (linea.rfind("pid=", 0) == 0) p.pid = std::strtol(linea.c_str() + 4, nullptr, 10);
    if (linea.rfind("arranque=", 0) == 0) p.arranque = linea.substr(9);
    if (linea.rfind("boot=", 0) == 0) p.boot = linea.substr(5);
  }
  if (p.pid <= 0 || p.arranque.empty() || p.boot.empty()) return std::nullopt;
  return p;
}

// Whether the process of the note is gone: another boot, no such process, or another
// process under its id.
bool yaNoEsta(const Proceso& p, const std::string& boot) {
  if (p.boot != boot) return true;
  return arranqueDe(p.pid) != p.arranque;
}

// The folders of this user's sweeps that are gone, removed; each told in `avisos`.
void borrarAbandonadas(const fs::path& base, std::vector<std::string>& avisos) {
  DIR* d = ::opendir(base.c_str());
  if (d == nullptr) return;
  const std::string boot = bootActual();
  std::vector<std::pair<fs::path, long>> abandonadas;
  while (const dirent* e = ::readdir(d)) {
    const std::string nombre = e->d_name;
    if (nombre.size() != std::strlen(kPrefijo) + 6 || nombre.rfind(kPrefijo, 0) != 0) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    const int carpeta = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (carpeta < 0) continue;
    const std::optional<Proceso> p = leerNota(carpeta);
    ::close(carpeta);
    if (p && yaNoEsta(*p, boot)) abandonadas.emplace_back(base / nombre, p->pid);
  }
  ::closedir(d);
  for (const auto& [carpeta, pid] : abandonadas) {
    std::error_code ec;
    fs::remove_all(carpeta, ec);  // removes links inside, never what they point to
    if (ec)
      avisos.push_back("No se puede borrar la carpeta temporal " + carpeta.string() +
                       ", de un barrido que ya no está en marcha: " + Util::systemReason(ec.value()));
    else
      avisos.push_back("Borrada la carpeta temporal " + carpeta.string() +
                       ", de un barrido que ya no está en marcha (proceso " + std::to_string(pid) + ")");
  }
}

}  // namespace

fs::path CarpetaTemporalDelSistema() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir == nullptr || *tmpdir == '\0') return "/tmp";
  std::error_code ec;
  const fs::path ruta = fs::absolute(tmpdir, ec);
  return ec ? fs::path(tmpdir) : ruta;
}

CarpetaTemporal::~CarpetaTemporal() {
  std::error_code ec;
  if (!ruta_.empty()) fs::remove_all(ruta_, ec);
}

bool CarpetaTemporal::crear(std::string& error, std::vector<std::string>& avisos) {
  const fs::path base = CarpetaTemporalDelSistema();
  borrarAbandonadas(base, avisos);
  std::string patron = (base / (std::string(kPrefijo) + "XXXXXX")).string();
  if (::mkdtemp(patron.data()) == nullptr) {
    error = "No se puede crear una carpeta temporal para los pasos en " + base.string() +
            " (la carpeta temporal del sistema, TMPDIR): " + Util::systemReason(errno);
    return false;
  }
  ruta_ = patron;
  const Util::Status anotada = Util::replaceFile(ruta_ / kNotaPropietario, nota(esteProceso()));
  if (!anotada.ok) {
    error = "No se puede crear una carpeta temporal para los pasos: " + anotada.error;
    return false;
  }
  return true;
}

}  // namespace Secuenciador
