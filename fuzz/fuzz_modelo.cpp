// Any bytes as a run's report and as each of its tables: the results model is built
// as far as the text allows, with messages, and written as JSON; never a crash, a
// hang or an access outside the text, and the JSON always valid: it is read back
// with a strict check (UTF-8, JSON's grammar, no bare words such as inf), and an
// invalid output stops the fuzzer with the output and what is wrong with it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "visor/modelo/json.h"
#include "visor/modelo/json_check.h"
#include "visor/modelo/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kavor::modelo::Model m;
  // The folder's name is bytes of the system's, in no known encoding: the first bytes
  // of the input stand for one.
  m.folder.assign(text.substr(0, 24));
  kavor::modelo::readReport(text, "kavor.res", m);
  kavor::modelo::readGeom(text, "GEOM.TXT", m);
  kavor::modelo::readMomentac(text, "MOMENTAC.TXT", m);
  kavor::modelo::readTrazado(text, "TRAZADO.TXT", m);
  kavor::modelo::readHipret(text, "HIPRET.TXT", m);
  kavor::modelo::readPerdidas(text, "PERDIDAS.TXT", m);
  kavor::modelo::readFallo(text, "FALLO.TXT", m);
  m.tables.falloState.present = true;
  kavor::modelo::attachFallo(m);
  kavor::modelo::readSecciones(text, "SECCIONES.TXT", m);
  // The points of a few columns in every stage slot, as a diagram takes them.
  for (const int stage : m.sections.stages())
    for (std::size_t c = 0; c < m.sections.columns.size() && c < 6; ++c)
      (void)m.sections.along(stage, m.sections.columns[c]);
  std::ostringstream json;
  kavor::modelo::writeJson(m, json);
  const std::string out = json.str();
  if (const std::string why = kavor::modelo::checkJson(out); !why.empty()) {
    std::fprintf(stderr, "JSON no válido: %s\n%s\n", why.c_str(), out.c_str());
    std::abort();
  }
  return 0;
}
