// What every step of a run works on: the store, the report, the input still being
// read, and the folder where the side tables are created. The driver makes it for a
// run; the store itself stays plain tables.
#pragma once

#include <memory>

#include "engine/format/free_reader.h"
#include "engine/format/text_writer.h"
#include "engine/store/store.h"

namespace kavor {

class AllSectionsTable;

struct Run {
  Store& st;
  TextWriter& res;          // kavor.res
  FreeFormatReader& dat;    // kavor.dat, read on as the stages need it
  OutputFolder& folder;     // GEOM.TXT, MOMENTAC.TXT, ... are created here
  std::unique_ptr<TextWriter> fallo;     // FALLO.TXT while the stage loop runs
  std::unique_ptr<TextWriter> perdidas;  // PERDIDAS.TXT, left open into the next stage
  std::shared_ptr<AllSectionsTable> secciones;  // SECCIONES.TXT (kavor2 --completo), or null
};

}  // namespace kavor
