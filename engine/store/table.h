// Fixed-size tables of the model store, indexed from 1 in the order of the report
// headings: MOMK(i,s,k) is span i, control section s, load case k. Every table reserves
// the limits of the model; the store is zero at start and never resized.
//
// Tables of the control sections, (span, section) and (span, section, third index), are
// laid out by the extents of the deck in force (its spans and the control sections of a
// span), fixed once per run before any such table is written: the third index outermost,
// then the span, the sections of a span side by side. The values of a run then lie
// packed at the start of each table, and a run touches the memory of the spans, load
// cases, groups or stages it uses and little more (the store comes zero from the system,
// page by page, as it is first touched). Until a run fixes them the extents in force are
// the limits of the model. The other tables keep their fixed layout, row by row.
//
// In a build with assertions (Debug) and in the sanitizer and fuzz builds
// (KAVOR_CHECKED_TABLES) every index is checked, that of a span or a section against
// the extents in force: an index outside them stops the program with a message rather
// than reading or writing beside the table or over another span's values. Input is
// checked against the limits when it is read, so this only catches programming errors;
// the release build leaves the check out of the analysis loops.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "engine/store/limits.h"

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

// Extents of the deck in force for the tables of the control sections.
struct DeckExtents {
  int spans = MAXVANOS;
  int sections = MAXSECC;  // control sections of a span
};

inline DeckExtents deckExtentsInForce;

// Fixes the extents in force; outside 1..MAXVANOS or 1..MAXSECC stops the program (the
// input is checked against the limits when it is read).
inline void setDeckExtents(int spans, int sections) {
  if (spans < 1 || spans > MAXVANOS) tableIndexError(spans, MAXVANOS);
  if (sections < 1 || sections > MAXSECC) tableIndexError(sections, MAXSECC);
  deckExtentsInForce = {spans, sections};
}

// Back to the limits of the model, as at the start of the program.
inline void resetDeckExtents() { deckExtentsInForce = DeckExtents{}; }

// A table whose first two extents are the spans and the control sections of the model
// is a table of the control sections. No other extent per span equals MAXSECC, so no
// other table is taken for one.
static_assert(MAXSECC != MAXTRAMOS && MAXSECC != MAXTRAMOSCARGA && MAXSECC != MAXCASOS &&
              MAXSECC != MAXGRUPOS && MAXSECC != MAXHIP && MAXSECC != MAXSLOTS &&
              MAXSECC != MAXFASES);
template <int N1, int N2>
inline constexpr bool kSectionTable = N1 == MAXVANOS && N2 == MAXSECC;

// The values of one span (and one third index) of a table, row by row: the rows of a
// span lie side by side, so a loop over them takes the span's place in the table once
// and reads them in memory order. Checked builds check the row against the extent.
template <typename T>
class TableRow {
 public:
  TableRow(T* first, int rows) : first_(first), rows_(rows) {}
  T& operator()(int j) const { return first_[tableIndex(j, rows_)]; }
  operator TableRow<const T>() const
    requires(!std::is_const_v<T>)
  {
    return {first_, rows_};
  }

 private:
  T* first_;
  int rows_;
};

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
  T& operator()(int i, int j) { return v_[offset(i, j)]; }
  const T& operator()(int i, int j) const { return v_[offset(i, j)]; }
  // Row i: (i, 1..).
  TableRow<T> row(int i) { return {&v_[offset(i, 1)], rows()}; }
  TableRow<const T> row(int i) const { return {&v_[offset(i, 1)], rows()}; }
  // Every value within the extents in force.
  void fill(T value) {
    const int n = kSectionTable<N1, N2> ? deckExtentsInForce.spans * deckExtentsInForce.sections
                                        : N1 * N2;
    for (int x = 0; x < n; ++x) v_[x] = value;
  }
  static constexpr int extent1 = N1;
  static constexpr int extent2 = N2;

 private:
  static int rows() { return kSectionTable<N1, N2> ? deckExtentsInForce.sections : N2; }
  static int offset(int i, int j) {
    if constexpr (kSectionTable<N1, N2>) {
      const DeckExtents e = deckExtentsInForce;
      return tableIndex(i, e.spans) * e.sections + tableIndex(j, e.sections);
    } else {
      return tableIndex(i, N1) * N2 + tableIndex(j, N2);
    }
  }
  T v_[N1 * N2]{};
};

// (span, row, third index): the rows are the control sections when N2 is MAXSECC, the
// load stretches of a span otherwise (always the full N2 of them).
template <typename T, int N1, int N2, int N3>
class Table3 {
  static_assert(N1 == MAXVANOS, "the first index of a three-index table is the span");

 public:
  T& operator()(int i, int j, int k) { return v_[offset(i, j, k)]; }
  const T& operator()(int i, int j, int k) const { return v_[offset(i, j, k)]; }
  // The rows of span i and third index k: (i, 1.., k).
  TableRow<T> row(int i, int k) { return {&v_[offset(i, 1, k)], rows()}; }
  TableRow<const T> row(int i, int k) const { return {&v_[offset(i, 1, k)], rows()}; }
  // Every value within the extents in force.
  void fill(T value) {
    const int n = N3 * deckExtentsInForce.spans * rows();
    for (int x = 0; x < n; ++x) v_[x] = value;
  }
  static constexpr int extent1 = N1;
  static constexpr int extent2 = N2;
  static constexpr int extent3 = N3;

 private:
  static int rows() { return kSectionTable<N1, N2> ? deckExtentsInForce.sections : N2; }
  static int offset(int i, int j, int k) {
    const int spans = deckExtentsInForce.spans;
    const int n = rows();
    return (tableIndex(k, N3) * spans + tableIndex(i, spans)) * n + tableIndex(j, n);
  }
  T v_[N1 * N2 * N3]{};
};

}  // namespace kavor
