// A run folder: the report and the tables its option writes, found by name without
// regard to case.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/format/system_reason.h"
#include "visor/modelo/reader.h"

namespace kavor::modelo {
namespace {

namespace fs = std::filesystem;

// Only ASCII letters change, whatever the locale; other bytes, such as those of accented letters,
// stay as they are.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The file of the folder named `name` in any case; the newest regular file when
// several are. With no regular file, another entry of that name (a FIFO, a device, a
// folder, a dangling link), so that the reader says what it is.
std::optional<fs::path> findFile(const std::vector<fs::directory_entry>& entries, const std::string& name) {
  std::optional<fs::path> best, other;
  fs::file_time_type bestTime{};
  for (const fs::directory_entry& e : entries) {
    if (lower(e.path().filename().string()) != name) continue;
    std::error_code ec;
    if (!e.is_regular_file(ec)) {
      if (!other) other = e.path();
      continue;
    }
    const auto t = fs::last_write_time(e.path(), ec);
    if (ec) continue;
    if (!best || t > bestTime) {
      best = e.path();
      bestTime = t;
    }
  }
  return best ? best : other;
}

std::string whatItIs(mode_t mode) {
  if (S_ISDIR(mode)) return "es una carpeta";
  if (S_ISFIFO(mode)) return "es una FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "es un dispositivo";
  if (S_ISSOCK(mode)) return "es un socket";
  return "no es un archivo regular";
}

std::string tooLarge(std::uint64_t size, std::uint64_t most) {
  return "ocupa " + std::to_string(size) + " bytes, más de lo que escribe cualquier cálculo de kavor2 (" +
         std::to_string(most >> 20) + " MB como mucho)";
}

// Reads the file at `p` whole into `out`, at most `most` bytes, and adds it to the
// model's inputs. It is opened without waiting (a FIFO would block the open, a device
// would never end) and read only when it is a regular file. False with the reason in
// `why` otherwise.
bool readFile(const fs::path& p, std::uint64_t most, Model& m, std::string& out, std::string& why) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = systemReason(errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    why = systemReason(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = whatItIs(st.st_mode) + ", no un archivo regular";
    ok = false;
  } else if (static_cast<std::uint64_t>(st.st_size) > most) {
    why = tooLarge(static_cast<std::uint64_t>(st.st_size), most);
    ok = false;
  }
  out.clear();
  // The file may grow while it is read: never more than `most` and one byte.
  char buffer[1 << 16];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = systemReason(errno);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (out.size() + static_cast<std::uint64_t>(n) > most) {
      why = tooLarge(out.size() + static_cast<std::uint64_t>(n), most);
      ok = false;
    } else {
      out.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (!ok) {
    out.clear();
    return false;
  }
  m.inputs.push_back({p.string(), static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
  return true;
}

const InputFile* inputOf(const Model& m, const struct stat& st) {
  for (const InputFile& f : m.inputs)
    if (f.device == static_cast<std::uint64_t>(st.st_dev) && f.inode == static_cast<std::uint64_t>(st.st_ino)) return &f;
  return nullptr;
}

}  // namespace

Model readRunFolder(const std::string& folder) {
  Model m;
  m.folder = folder;
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  if (ec) {
    m.messages.push_back({folder, 0, "no se puede leer la carpeta: " + systemReason(ec)});
    return m;
  }
  const auto report = findFile(entries, "kavor.res");
  if (!report) {
    m.messages.push_back({(fs::path(folder) / "kavor.res").string(), 0, "no hay informe kavor.res en la carpeta"});
    return m;
  }
  std::string text, why;
  if (!readFile(*report, kMaxReportBytes, m, text, why)) {
    m.messages.push_back({report->string(), 0, "no se puede leer el informe: " + why});
    return m;
  }
  m.reportPath = report->string();
  readReport(text, m.reportPath, m);
  if (!m.reportRead) return m;

  // The tables the run's option writes; any other is neither read nor reported.
  const Deck& d = m.deck;
  const bool runs = d.OPCION >= 2 && d.OPCION <= 4;
  const bool prestressed = d.CLASE != 0;
  m.tables.geomState.expected = runs;
  m.tables.momentacState.expected = runs;
  m.tables.falloState.expected = runs;
  m.tables.trazadoState.expected = runs && prestressed && (d.OPCION == 2 || d.OPCION == 3);
  m.tables.hipretState.expected = runs && prestressed && (d.OPCION == 3 || d.OPCION == 4);
  m.tables.perdidasState.expected = runs && prestressed && (d.OPCION == 3 || d.OPCION == 4);
  struct Item {
    const char* name;
    TableState Tables::*state;
    void (*read)(std::string_view, const std::string&, Model&);
  };
  static const Item items[] = {{"geom.txt", &Tables::geomState, readGeom},
                               {"momentac.txt", &Tables::momentacState, readMomentac},
                               {"trazado.txt", &Tables::trazadoState, readTrazado},
                               {"hipret.txt", &Tables::hipretState, readHipret},
                               {"perdidas.txt", &Tables::perdidasState, readPerdidas},
                               {"fallo.txt", &Tables::falloState, readFallo}};
  for (const Item& it : items) {
    TableState& st = m.tables.*(it.state);
    if (!st.expected) continue;
    std::string upper = it.name;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const auto path = findFile(entries, it.name);
    if (!path) {
      m.messages.push_back({(fs::path(folder) / upper).string(), 0, "falta la tabla " + upper + " que la opción " +
                                                                        std::to_string(d.OPCION) + " escribe"});
      continue;
    }
    std::string content;
    if (!readFile(*path, kMaxTableBytes, m, content, why)) {
      m.messages.push_back({path->string(), 0, "no se puede leer la tabla: " + why});
      continue;
    }
    st.present = true;
    st.path = path->string();
    it.read(content, st.path, m);
  }
  attachFallo(m);
  // The results at every section, when the engine wrote them for this report: a file
  // older than the report belongs to an earlier run and is not read.
  if (runs) {
    if (const auto secciones = findFile(entries, "secciones.txt")) {
      std::error_code ea, eb;
      const auto tReport = fs::last_write_time(*report, ea);
      const auto tSections = fs::last_write_time(*secciones, eb);
      std::string content;
      if (!ea && !eb && tSections < tReport) {
        m.sections.stale = true;
        m.sections.path = secciones->string();
      } else if (!readFile(*secciones, kMaxSectionsBytes, m, content, why)) {
        m.messages.push_back({secciones->string(), 0, "no se puede leer la tabla: " + why});
      } else {
        readSecciones(content, secciones->string(), m);
      }
    }
  }
  // A span of 100 m or more prints its length as asterisks in the report; MOMENTAC.TXT
  // holds every length in free form.
  const Momentac& mc = m.tables.momentac;
  for (size_t j = 0; j < m.deck.spans.size() && j < mc.LUZ.size(); ++j)
    if (!m.deck.spans[j].LUZ.ok() && mc.LUZ[j].ok()) m.deck.spans[j].LUZ = mc.LUZ[j];
  return m;
}

const InputFile* inputNamed(const Model& m, const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? inputOf(m, st) : nullptr;
}

const InputFile* inputOpenOn(const Model& m, int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? inputOf(m, st) : nullptr;
}

}  // namespace kavor::modelo
