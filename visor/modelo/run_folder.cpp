// A run folder: the report and the tables its option writes, found by name without
// regard to case.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "visor/modelo/reader.h"

namespace kavor::modelo {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The file of the folder named `name` in any case; the newest when several are.
std::optional<fs::path> findFile(const std::vector<fs::directory_entry>& entries, const std::string& name) {
  std::optional<fs::path> best;
  fs::file_time_type bestTime{};
  for (const fs::directory_entry& e : entries) {
    if (lower(e.path().filename().string()) != name) continue;
    std::error_code ec;
    if (!e.is_regular_file(ec)) continue;
    const auto t = fs::last_write_time(e.path(), ec);
    if (ec) continue;
    if (!best || t > bestTime) {
      best = e.path();
      bestTime = t;
    }
  }
  return best;
}

bool readFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  out = s.str();
  return true;
}

}  // namespace

Model readRunFolder(const std::string& folder) {
  Model m;
  m.folder = folder;
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  if (ec) {
    m.messages.push_back({folder, 0, "no se puede leer la carpeta: " + ec.message()});
    return m;
  }
  const auto report = findFile(entries, "kavor.res");
  if (!report) {
    m.messages.push_back({(fs::path(folder) / "kavor.res").string(), 0, "no hay informe kavor.res en la carpeta"});
    return m;
  }
  std::string text;
  if (!readFile(*report, text)) {
    m.messages.push_back({report->string(), 0, "no se puede leer el informe"});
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
    if (!readFile(*path, content)) {
      m.messages.push_back({path->string(), 0, "no se puede leer la tabla"});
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
      } else if (!readFile(*secciones, content)) {
        m.messages.push_back({secciones->string(), 0, "no se puede leer la tabla"});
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

}  // namespace kavor::modelo
