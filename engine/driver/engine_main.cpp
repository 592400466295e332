#include "engine/driver/engine_main.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/driver/run_sequence.h"
#include "engine/driver/work_folder.h"

namespace kavor {
namespace {

bool readWholeFile(const std::filesystem::path& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  content = text.str();
  return true;
}

void reportError(TextWriter* res, std::ostream& err, const std::string& message) {
  err << "kavor2: " << message << '\n';
  if (res != nullptr) {
    res->line("");
    res->line(" *** ERROR: EL CALCULO SE HA DETENIDO");
    res->line(" " + message);
  }
}

}  // namespace

int runInFolder(const std::filesystem::path& dir, std::ostream& err) {
  DiskFolder folder(dir);
  std::unique_ptr<TextWriter> res;
  try {
    res = folder.create("kavor.res");
  } catch (const FolderError& e) {
    reportError(nullptr, err, e.what());
    return 1;
  }

  int status = 0;
  // The store must be zero at start, as the steps expect. The first run of a process
  // takes one in static storage: its pages come from the system already zero, as the
  // run first touches them, with no clearing pass over the few MB of tables. A later
  // run in the same process (the tests) takes a fresh one from the heap.
  constinit static Store firstStore;
  static bool firstStoreTaken = false;
  std::unique_ptr<Store> laterStore;
  Store* store = &firstStore;
  if (firstStoreTaken) {
    laterStore = std::make_unique<Store>();
    store = laterStore.get();
  }
  firstStoreTaken = true;
  std::unique_ptr<FreeFormatReader> dat;
  std::optional<Run> run;
  try {
    const auto datPath = folder.find("kavor.dat");
    std::string content;
    if (!datPath) {
      throw FolderError("kavor.dat: no such file in " + dir.string());
    }
    if (!readWholeFile(*datPath, content)) {
      throw FolderError("kavor.dat: cannot read " + datPath->string());
    }
    dat = std::make_unique<FreeFormatReader>("kavor.dat", std::move(content));
    run.emplace(Run{*store, *res, *dat, folder, nullptr, nullptr});
    runSequence(*run);
  } catch (const InputError& e) {
    reportError(res.get(), err, e.what());
    status = 1;
  } catch (const FolderError& e) {
    reportError(res.get(), err, e.what());
    status = 1;
  }

  if (run) {
    if (run->perdidas && !run->perdidas->close()) {
      err << "kavor2: cannot write PERDIDAS.TXT\n";
      status = 1;
    }
    if (run->fallo && !run->fallo->close()) {
      err << "kavor2: cannot write FALLO.TXT\n";
      status = 1;
    }
  }
  if (!res->close()) {
    err << "kavor2: cannot write kavor.res\n";
    status = 1;
  }
  return status;
}

}  // namespace kavor
