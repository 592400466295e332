#include "engine/driver/engine_main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/driver/run_sequence.h"
#include "engine/format/fixed_format.h"
#include "engine/driver/work_folder.h"
#include "engine/format/system_reason.h"
#include "engine/results/all_sections_table.h"

namespace kavor {
namespace {

// The most of kavor.dat that is read. The largest deck the store can hold has about
// 18 600 values (10 spans of 50 segments, 9 stages of 10 phases, 50 section types, and
// for each of the 10 stage slots 20 tendon groups over 10 spans with their anchorage
// forces): 16 MB leave some 900 bytes for each, notes and blank lines included, and keep
// a file that never ends (a link to /dev/zero, a log grown by mistake) from growing the
// engine.
constexpr std::size_t kMaxDeckBytes = std::size_t{16} << 20;

void reportError(TextWriter* res, MessageOut& err, const std::string& message) {
  err.put("kavor2: " + message + "\n");
  if (res == nullptr) return;
  try {
    res->line("");
    res->line(" *** ERROR: EL CALCULO SE HA DETENIDO");
    // The report is Windows-1252 text like the rest of it; the console gets UTF-8.
    res->line(" " + fmt::toWindows1252(message));
  } catch (const WriteError&) {
    // The report itself fails: that is told when it is closed.
  }
}

constexpr const char* kUsage = "Uso: kavor2 [--completo | --help | --version]\n";

constexpr const char* kHelp =
    "Calcula un tablero continuo de losa de hormigón armado o pretensado descrito en\n"
    "kavor.dat, en la carpeta actual. Escribe el informe kavor.res y las tablas GEOM.TXT,\n"
    "MOMENTAC.TXT, TRAZADO.TXT, HIPRET.TXT, PERDIDAS.TXT y FALLO.TXT junto a él.\n"
    "\n"
    "Opciones:\n"
    "  --completo  escribe además SECCIONES.TXT, con los resultados de cada etapa en\n"
    "              todas las secciones de control (el informe da una de cada cinco);\n"
    "              kavor.res y las seis tablas salen iguales que sin la opción\n"
    "  --help      muestra esta ayuda y termina\n"
    "  --version   muestra la versión y termina\n"
    "\n"
    "Estado de salida: 0 si el cálculo termina, 1 si los datos o un archivo lo detienen\n"
    "(el mensaje sale por la salida de errores y al final de kavor.res), 2 si los\n"
    "argumentos no son válidos (no se toca la carpeta).\n";

}  // namespace

void FileMessages::put(std::string_view text) { writeAll(fd_, text.data(), text.size()); }

int engineMain(const std::vector<std::string>& args, MessageOut& out, MessageOut& err) {
  if (args.size() == 1 && args[0] == "--version") {
    out.put("kavor2 " KAVOR_VERSION "\n");
    return 0;
  }
  if (args.size() == 1 && args[0] == "--help") {
    out.put(std::string(kUsage) + '\n' + kHelp);
    return 0;
  }
  const bool everySection = args.size() == 1 && args[0] == "--completo";
  if (!args.empty() && !everySection) {
    err.put("kavor2: argumento no válido: " + args[0] + '\n' + kUsage + "(kavor2 --help muestra la ayuda)\n");
    return 2;
  }
  char* here = ::getcwd(nullptr, 0);
  if (here == nullptr) {
    err.put("kavor2: no se encuentra la carpeta actual: " + systemReason(errno) + '\n');
    return 1;
  }
  const std::string dir = here;
  std::free(here);
  return runInFolder(dir, err, everySection);
}

int runInFolder(const std::string& dir, MessageOut& err, bool everySection) {
  DiskFolder folder(dir);
  std::unique_ptr<TextWriter> res;
  try {
    res = folder.createOnDisk("kavor.res");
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
  store->COMPLETO = everySection;
  std::unique_ptr<FreeFormatReader> dat;
  std::optional<Run> run;
  bool reportFailureTold = false;
  try {
    const auto datPath = folder.find("kavor.dat");
    if (!datPath) {
      throw FolderError("kavor.dat: no existe en " + dir);
    }
    InputFile input = DiskFolder::readInput(*datPath, kMaxDeckBytes);
    dat = std::make_unique<FreeFormatReader>("kavor.dat", std::move(input.content), input.size);
    dat->setWarningSink([&err](const std::string& aviso) { err.put("kavor2: aviso: " + aviso + '\n'); });
    run.emplace(Run{*store, *res, *dat, folder, nullptr, nullptr,
                    everySection ? std::make_shared<AllSectionsTable>() : nullptr});
    runSequence(*run);
    // A data check (option 1) reads the first records only, by design: the rest of a
    // whole deck is no surprise there.
    if (store->OPCION != 1) {
      if (const auto note = dat->trailingData()) err.put("kavor2: aviso: " + *note + '\n');
    }
  } catch (const InputError& e) {
    reportError(res.get(), err, e.what());
    status = 1;
  } catch (const FolderError& e) {
    reportError(res.get(), err, e.what());
    status = 1;
  } catch (const WriteError& e) {
    // The report could not take its text: the run stops; what is written stays.
    err.put(std::string("kavor2: ") + e.what() + '\n');
    reportFailureTold = true;
    status = 1;
  }

  // The side tables, with what their steps last gave them (also after an error).
  if (run) {
    run->perdidas.reset();
    run->fallo.reset();
  }
  // The report goes out first: its block, in memory already and as large as the
  // report's largest piece, then serves to render the tables.
  const bool reportWritten = res->close();
  // The values of every section, after the report: never older than it, as a reader
  // tells the file of an earlier run. Streamed to disk as it is put together.
  if (run && run->secciones && run->secciones->wanted(*store)) {
    bool written = false;
    try {
      written = folder.writeOverOnDisk("SECCIONES.TXT",
                                       [&](TextWriter& file) { run->secciones->write(*store, file); });
    } catch (const FolderError&) {
    }
    if (!written) {
      err.put("kavor2: no se puede escribir SECCIONES.TXT\n");
      status = 1;
    }
  }
  std::vector<std::string> failed;
  if (!folder.writeTables(failed, res->releaseBlock())) {
    for (const std::string& message : failed) err.put("kavor2: " + message + '\n');
    status = 1;
  }
  if (!reportWritten) {
    if (!reportFailureTold) err.put("kavor2: " + res->failure() + '\n');
    status = 1;
  }
  return status;
}

}  // namespace kavor
