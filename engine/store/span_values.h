// Values of the control sections of every span, taken from the store at one moment, for
// a side table that is put together later from them (OutputFolder::createLater): the
// tables that every stage writes anew keep only their last values this way.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/store/store.h"

namespace kavor {

// N values a section, span after span, every span with its own number of sections.
template <int N>
class SpanValues {
 public:
  // `valueAt(j, s)`: the N values of section s of span j, as std::array<float, N>.
  template <typename ValueAt>
  SpanValues(const Store& st, ValueAt valueAt) {
    // Room for all of them at once: no copy of the values as they grow, and no block
    // left behind that the heap has to take pages for.
    std::size_t count = 0;
    for (int j = 1; j <= st.NVANOS; ++j) count += static_cast<std::size_t>(st.NSECC(j));
    rows_.reserve(static_cast<std::size_t>(st.NVANOS));
    values_.reserve(count);
    for (int j = 1; j <= st.NVANOS; ++j) {
      rows_.push_back(st.NSECC(j));
      for (int s = 1; s <= st.NSECC(j); ++s) values_.push_back(valueAt(j, s));
    }
  }
  // f(j, s, values) for every section of every span, in order.
  template <typename F>
  void forEach(F f) const {
    std::size_t k = 0;
    for (std::size_t j = 1; j <= rows_.size(); ++j)
      for (int s = 1; s <= rows_[j - 1]; ++s) f(static_cast<int>(j), s, values_[k++]);
  }

 private:
  std::vector<int> rows_;
  std::vector<std::array<float, N>> values_;
};

}  // namespace kavor
