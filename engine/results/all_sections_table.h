// SECCIONES.TXT, which `kavor2 --completo` writes beside the specified files: the
// results of every stage slot at every control section of every span (the report
// prints every fifth section). The run then forms at every section the values the
// report needs at the sections it shows only (Store::COMPLETO). A header line of column
// names, one line per stage slot, span and section, blank-separated values, "-" where a
// quantity does not exist in that slot; docs/secciones.md describes every column.
#pragma once

#include <memory>
#include <vector>

#include "engine/format/run.h"

namespace kavor {

// The values of the stage slots run so far, kept until the file goes out.
class AllSectionsTable {
 public:
  // The values of the stage slot just ended (after its final results).
  void keepStage(const Store& st);
  // Hands the file to the folder, to go out with the other side tables.
  void write(const Store& st, OutputFolder& folder);

  // Places of the quantities in a line of values (see all_sections_table.cpp).
  static constexpr int kCases = 7, kPerHypothesis = 16, kGroupValues = 4, kDeflections = 6;
  static constexpr int kAbscissae = 2;
  static constexpr int kCaseAt = kAbscissae;                       // M then V of each case
  static constexpr int kHypothesisAt = kCaseAt + 2 * kCases;       // quantity q of hypothesis h
  static constexpr int kHyperstaticAt = kHypothesisAt + kPerHypothesis * MAXHIP;
  static constexpr int kDesignAt = kHyperstaticAt + 4;
  static constexpr int kLimitAt = kDesignAt + 4;
  static constexpr int kDeflectionAt = kLimitAt + 4;
  static constexpr int kGroupAt = kDeflectionAt + kDeflections;    // quantity q of group g
  static constexpr int kValues = kGroupAt + kGroupValues * MAXGRUPOS;

 private:
  struct Line {
    int stage, span, section;
    float values[kValues];
  };
  std::vector<Line> lines_;
  bool listed_[MAXGRUPOS + 1] = {};  // groups some stage slot lists
};

}  // namespace kavor
