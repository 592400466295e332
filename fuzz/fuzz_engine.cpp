// Any bytes as kavor.dat: the run either ends normally or stops with an input error;
// it never crashes, hangs or touches memory outside the store. Every other input runs
// as kavor2 --completo does, values of every section and SECCIONES.TXT included. And
// what the reader promises about the file itself holds for any bytes:
// - an error names kavor.dat and a line;
// - a run that ends normally read no NUL byte: a NUL is in the part after the last
//   record, which the reader then reports as data that was not read;
// - the same bytes with every line end a lone CR (when they hold no CR of their own)
//   give the same report and the same error, or the same normal end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/driver/run_sequence.h"
#include "engine/driver/work_folder.h"
#include "engine/results/all_sections_table.h"

namespace {

struct Outcome {
  std::string error;  // empty: the run ended normally
  std::string report;
  std::optional<std::string> trailing;
};

Outcome runOn(std::string text, bool everySection) {
  kavor::RunFixture f(std::move(text));
  if (everySection) {
    f.st().COMPLETO = true;
    f.run.secciones = std::make_shared<kavor::AllSectionsTable>();
  }
  Outcome out;
  try {
    kavor::runSequence(f.run);
    out.trailing = f.dat.trailingData();
  } catch (const kavor::InputError& e) {
    out.error = e.what();
    if (out.error.rfind("kavor.dat", 0) != 0) std::abort();
  } catch (const kavor::FolderError& e) {
    out.error = e.what();
  }
  if (everySection && f.run.secciones->wanted(f.st())) {
    kavor::TextWriter file;
    f.run.secciones->write(f.st(), file);
  }
  out.report = f.res.text();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool everySection = size % 2 == 1;
  const Outcome lf = runOn(text, everySection);
  if (lf.error.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr && !lf.trailing) std::abort();

  if (std::memchr(text.data(), '\r', text.size()) == nullptr && std::memchr(text.data(), '\n', text.size()) != nullptr) {
    std::string crOnly = text;
    for (char& c : crOnly)
      if (c == '\n') c = '\r';
    const Outcome cr = runOn(std::move(crOnly), everySection);
    if (cr.error != lf.error || cr.report != lf.report || cr.trailing.has_value() != lf.trailing.has_value()) std::abort();
  }
  return 0;
}
