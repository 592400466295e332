// Any bytes as kavor.dat: the run either ends normally or stops with an input error;
// it never crashes, hangs or touches memory outside the store.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/driver/run_sequence.h"
#include "engine/driver/work_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kavor::RunFixture f(std::string(reinterpret_cast<const char*>(data), size));
  try {
    kavor::runSequence(f.run);
  } catch (const kavor::InputError&) {
  } catch (const kavor::FolderError&) {
  }
  return 0;
}
