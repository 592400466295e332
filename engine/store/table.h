// Fixed-size tables of the model store, indexed from 1 in the order of the report
// headings: MOMK(i,s,k) is span i, control section s, load case k. The extents are the
// limits of the model; they are zero at start and never resized.
//
// A three-index table (span, section, third index) is laid out span by span, and in a
// span third index by third index, the sections of one row side by side: a run then
// touches the memory of the spans, load cases, groups or stages it uses and little
// more (the store comes zero from the system, page by page, as it is first touched;
// a short deck with few cases keeps most of its tables' pages untouched).
//
// In a build with assertions (Debug) and in the sanitizer and fuzz builds
// (KAVOR_CHECKED_TABLES) every index is checked:
// an index outside the extent stops the program with a message rather than reading
// or writing beside the table. Input is checked against the limits when it is read,
// so this only catches programming errors; the release build leaves the check out of
// the analysis loops.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace kavor {

[[noreturn]] inline void tableIndexError(int index, int extent) {
  std::fprintf(stderr, "kavor2: internal error: table index %d outside 1..%d\n", index, extent);
  std::abort();
}

inline int tableIndex(int i, int extent) {
#if !defined(NDEBUG) || defined(KAVOR_CHECKED_TABLES)
  if (i < 1 || i > extent) tableIndexError(i, extent);
#else
  (void)extent;
#endif
  return i - 1;
}

template <typename T, int N1>
class Table1 {
 public:
  T& operator()(int i) { return v_[tableIndex(i, N1)]; }
  const T& operator()(int i) const { return v_[tableIndex(i, N1)]; }
  void fill(T value) {
    for (T& x : v_) x = value;
  }
  static constexpr int extent1 = N1;

 private:
  T v_[N1]{};
};

template <typename T, int N1, int N2>
class Table2 {
 public:
  T& operator()(int i, int j) { return v_[tableIndex(i, N1)][tableIndex(j, N2)]; }
  const T& operator()(int i, int j) const { return v_[tableIndex(i, N1)][tableIndex(j, N2)]; }
  void fill(T value) {
    for (auto& row : v_)
      for (T& x : row) x = value;
  }
  static constexpr int extent1 = N1;
  static constexpr int extent2 = N2;

 private:
  T v_[N1][N2]{};
};

template <typename T, int N1, int N2, int N3>
class Table3 {
 public:
  T& operator()(int i, int j, int k) {
    return v_[tableIndex(i, N1)][tableIndex(k, N3)][tableIndex(j, N2)];
  }
  const T& operator()(int i, int j, int k) const {
    return v_[tableIndex(i, N1)][tableIndex(k, N3)][tableIndex(j, N2)];
  }
  void fill(T value) {
    for (auto& plane : v_)
      for (auto& row : plane)
        for (T& x : row) x = value;
  }
  static constexpr int extent1 = N1;
  static constexpr int extent2 = N2;
  static constexpr int extent3 = N3;

 private:
  T v_[N1][N3][N2]{};
};

}  // namespace kavor
