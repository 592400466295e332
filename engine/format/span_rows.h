// Values of a report row that runs along a span: every fifth control section
// (1, 6, 11, ...), (NSECC+4)/5 of them, so that with 51 sections the row shows the
// supports and the tenth points under the column headings 1 to 11. Every report writer
// uses it, whatever step it belongs to.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <stdexcept>

#include "engine/format/fixed_format.h"

namespace kavor {

// The values of one report row, on the stack: a row has a label or two and at most
// eleven sections, and the report writes thousands of them.
class ValueRow {
 public:
  static constexpr std::size_t kCapacity = 16;
  ValueRow() = default;
  ValueRow(std::initializer_list<fmt::Value> first) {
    for (const fmt::Value& v : first) push_back(v);
  }
  void push_back(const fmt::Value& v) {
    if (size_ == kCapacity) throw std::length_error("a report row holds at most 16 values");
    values_[size_++] = v;
  }
  const fmt::Value* begin() const { return values_; }
  const fmt::Value* end() const { return values_ + size_; }
  std::size_t size() const { return size_; }
  operator std::span<const fmt::Value>() const { return {values_, size_}; }

 private:
  fmt::Value values_[kCapacity];
  std::size_t size_ = 0;
};

// The row of `valueAt(s)`, for values that are not a plain span table (a table of a
// given hypothesis or stage, a sum of two tables).
template <typename ValueAt>
ValueRow everyFifthSection(int nsecc, ValueAt valueAt) {
  ValueRow values;
  for (int s = 1; s <= nsecc; s += 5) values.push_back(valueAt(s));
  return values;
}

// The row of a table indexed (span, section), such as the store's span tables.
template <typename SpanTable>
ValueRow everyFifthSection(const SpanTable& table, int span, int nsecc) {
  return everyFifthSection(nsecc, [&](int s) { return table(span, s); });
}

}  // namespace kavor
