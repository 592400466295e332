// Values of a report row that runs along a span: every fifth control section
// (1, 6, 11, ...), (NSECC+4)/5 of them, so that with 51 sections the row shows the
// supports and the tenth points under the column headings 1 to 11. Every report writer
// uses it, whatever step it belongs to.
#pragma once

#include <vector>

#include "engine/format/fixed_format.h"

namespace kavor {

// The row of `valueAt(s)`, for values that are not a plain span table (a table of a
// given hypothesis or stage, a sum of two tables).
template <typename ValueAt>
std::vector<fmt::Value> everyFifthSection(int nsecc, ValueAt valueAt) {
  std::vector<fmt::Value> values;
  values.reserve(static_cast<std::size_t>((nsecc + 4) / 5));
  for (int s = 1; s <= nsecc; s += 5) values.emplace_back(valueAt(s));
  return values;
}

// The row of a table indexed (span, section), such as the store's span tables.
template <typename SpanTable>
std::vector<fmt::Value> everyFifthSection(const SpanTable& table, int span, int nsecc) {
  return everyFifthSection(nsecc, [&](int s) { return table(span, s); });
}

}  // namespace kavor
