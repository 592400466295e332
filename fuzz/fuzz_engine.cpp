// Any bytes as kavor.dat: the run either ends normally or stops with an input error;
// it never crashes, hangs or touches memory outside the store. Every other input runs
// as kavor2 --completo does, values of every section and SECCIONES.TXT included.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/driver/run_sequence.h"
#include "engine/driver/work_folder.h"
#include "engine/results/all_sections_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kavor::RunFixture f(std::string(reinterpret_cast<const char*>(data), size));
  const bool everySection = size % 2 == 1;
  if (everySection) {
    f.st().COMPLETO = true;
    f.run.secciones = std::make_shared<kavor::AllSectionsTable>();
  }
  try {
    kavor::runSequence(f.run);
  } catch (const kavor::InputError&) {
  } catch (const kavor::FolderError&) {
  }
  if (everySection && f.run.secciones->wanted(f.st())) {
    kavor::TextWriter file;
    f.run.secciones->write(f.st(), file);
  }
  return 0;
}
