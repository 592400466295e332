// SECCIONES.TXT, which `kavor2 --completo` writes beside the specified files: the
// results of every stage slot at every control section of every span (the report
// prints every fifth section). The run then forms at every section the values the
// report needs at the sections it shows only (Store::COMPLETO). A header line of column
// names, one line per stage slot, span and section, blank-separated values, "-" where a
// quantity does not exist in that slot; docs/secciones.md describes every column.
#pragma once

#include <vector>

#include "engine/format/run.h"

namespace kavor {

// The values of the stage slots run so far, kept until the file goes out.
class AllSectionsTable {
 public:
  // The values of the stage slot just ended (after its final results).
  void keepStage(const Store& st);
  // The file, through `file` (a writer on SECCIONES.TXT). Nothing under option 1,
  // which has no results: false then, and the file is not to be made.
  bool wanted(const Store& st) const;
  void write(const Store& st, TextWriter& file) const;

 private:
  // A stage slot's lines: span by span, section by section, each `width` values from
  // `first` in `values_`: the abscissae, the load cases, the quantities of the
  // hypotheses it forms, the stage's own blocks, then its groups in the order of its list.
  struct Slot {
    int stage = 0;
    int hypotheses = 0;  // formed: 1 in a construction stage, NHIP in the final situation
    int groups = 0;      // listed by the stage slot
    int width = 0;
    std::size_t first = 0;
  };
  std::vector<Slot> slots_;
  std::vector<float> values_;
};

}  // namespace kavor
