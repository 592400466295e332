// Values of a report row that runs along a span: every fifth control section
// (1, 6, 11, ...), (NSECC+4)/5 of them, so that with 51 sections the row shows the
// supports and the tenth points under the column headings 1 to 11.
#pragma once

#include <vector>

#include "engine/format/fixed_format.h"
#include "engine/store/store.h"

namespace kavor {

// The row of `valueAt(s)`, for values that are not a plain span table (a table of a
// given hypothesis or stage, a sum of two tables).
template <typename ValueAt>
std::vector<fmt::Value> everyFifthSection(int nsecc, ValueAt valueAt) {
  std::vector<fmt::Value> values;
  for (int s = 1; s <= nsecc; s += 5) values.emplace_back(valueAt(s));
  return values;
}

inline std::vector<fmt::Value> everyFifthSection(const RealT2<MAXVANOS, MAXSECC>& table, int span,
                                                 int nsecc) {
  return everyFifthSection(nsecc, [&](int s) { return table(span, s); });
}

}  // namespace kavor
