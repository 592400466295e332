// Tables of the model store, indexed from 1 in the order of the report headings:
// MOMK(i,s,k) is span i, control section s, load case k.
//
// Tables of the spans, those whose first index is the span ((span, section) and (span,
// section, third index) tables of the control sections, (span, row) tables of the load
// stretches, segments or groups, (span, row, third index) tables), are sized by the
// extents of the deck (its spans and the control sections of a span). They hold no
// values of their own: once per run, when the deck's extents are known and before any
// of them is written, the store lays them out one after another in one area of its own
// (see store.h), each as large as the deck's extents make it. Within a table the third
// index is outermost, then the span, the rows of a span side by side. A run's values
// then lie packed at the start of the area, and a run touches as many pages of the store
// as its values fill (the store comes zero from the system, page by page, as it is first
// touched). Until then a table of a store in static storage lies nowhere and holds no
// index; a store made while the program runs lays them out by the limits of the model.
// The other tables hold their values themselves, row by row, at the limits of the model.
//
// In a build with assertions (Debug) and in the sanitizer and fuzz builds
// (KAVOR_CHECKED_TABLES) every index is checked, that of a span or a section against
// the extents the table is laid out by: an index outside them stops the program with a
// message rather than reading or writing beside the table or over another table's
// values. Input is checked against the limits when it is read, so this only catches
// programming errors; the release build leaves the check out of the analysis loops.
#pragma once

#include <cstddef>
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

// Extents of a deck for the tables of the spans: its spans and the control sections of
// a span.
struct DeckExtents {
  int spans = 0;
  int sections = 0;
};

inline constexpr DeckExtents kModelLimits{MAXVANOS, MAXSECC};

// Extents outside 1..MAXVANOS or 1..MAXSECC stop the program (the input is checked
// against the limits when it is read).
inline void checkDeckExtents(DeckExtents e) {
  if (e.spans < 1 || e.spans > MAXVANOS) tableIndexError(e.spans, MAXVANOS);
  if (e.sections < 1 || e.sections > MAXSECC) tableIndexError(e.sections, MAXSECC);
}

// The parts of the store, which hold the tables of the spans, and a table with values of
// its own: the only places a table of the spans is made.
struct InputTables;
struct SectionTables;
struct LoadCaseTables;
struct StagedTables;
struct LiveLoadTables;
struct CombinationTables;
struct TendonTables;
struct PrestressResultTables;
template <typename Table>
class OwnTable;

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

// A two-index table that holds its values, row by row, at the limits of the model.
template <typename T, int N1, int N2>
class FixedTable2 {
 public:
  T& operator()(int i, int j) { return v_[offset(i, j)]; }
  const T& operator()(int i, int j) const { return v_[offset(i, j)]; }
  // Row i: (i, 1..).
  TableRow<T> row(int i) { return {&v_[offset(i, 1)], N2}; }
  TableRow<const T> row(int i) const { return {&v_[offset(i, 1)], N2}; }
  void fill(T value) {
    for (T& x : v_) x = value;
  }
  static constexpr int extent1 = N1;
  static constexpr int extent2 = N2;

 private:
  static int offset(int i, int j) { return tableIndex(i, N1) * N2 + tableIndex(j, N2); }
  T v_[N1 * N2]{};
};

// The extents the tables of the spans are laid out by: those of the store laid out last
// (one store is at work at a time). Zero until a store is laid out.
inline DeckExtents deckExtentsInForce;

[[noreturn]] inline void tableLayoutError(DeckExtents laidOut, DeckExtents inForce) {
  std::fprintf(stderr,
               "kavor2: internal error: table laid out by %d spans of %d sections used under "
               "%d spans of %d sections\n",
               laidOut.spans, laidOut.sections, inForce.spans, inForce.sections);
  std::abort();
}

// Where the tables of the control sections per tendon group (third index MAXGRUPOS)
// hold the values of each group: group g in slot g + shift[g - 1], a third index of the
// table. A run hands a group a slot, cleared, when a stage slot lists it, and takes it
// back once no step reads the group any more (see the tendons' step): a deck whose stages
// list a few groups each fills a few slots of every table, not one for each group it
// numbers. Until then every group lies in the slot of its own number. Like the extents,
// the slots are those of the store at work: laying out a store sets them so.
struct GroupSlots {
  int shift[MAXGRUPOS] = {};
  int holder[MAXGRUPOS] = {};  // the group whose values slot p holds (p - 1), 0: none
  int of(int g) const { return g + shift[g - 1]; }
};
inline GroupSlots groupSlots;

// The report shows every fifth control section of a span (1, 6, 11, ...): a table of the
// values that serve it alone holds those sections only.
constexpr int kShownSectionStep = 5;

// What the tables of the spans share: where the table lies, and the extents in force,
// which all of them are laid out by. Rows is MAXSECC for the tables of the control
// sections, whose rows are the deck's sections of a span, or every Step-th of them
// from the first (Step 1 or kShownSectionStep; a section between has no place, and
// checked builds stop on it); the other tables keep all Rows rows of a span. Third is
// 1 for a two-index table. The values of one third index of a table lie together, span
// after span, the rows of a span side by side; those of the next third index lie a
// stride further on, the same for every table of the shape (value type, Rows, Third,
// Step): the values of one third index of the table, or of every table of the shape
// where the store lays them out together (see store.h). The table is a view of values
// that its store holds: it cannot be copied (a copy would write into them).
template <typename T, int Rows, int Third, int Step>
class SpanTableBase {
  static_assert(Step == 1 || Rows == MAXSECC);

 public:
  using value_type = T;
  static constexpr int extent1 = MAXVANOS;
  static constexpr int extent2 = Rows;
  static constexpr int rowStep = Step;

  SpanTableBase(const SpanTableBase&) = delete;
  SpanTableBase& operator=(const SpanTableBase&) = delete;

  static constexpr int extent3 = Third;

  // Values of one third index of the table under the extents e.
  static constexpr std::size_t valuesPerThirdIndex(DeckExtents e) {
    return static_cast<std::size_t>(e.spans) * static_cast<std::size_t>(rowsFor(e));
  }
  // Values the table holds under the extents e.
  static constexpr std::size_t valuesFor(DeckExtents e) {
    return static_cast<std::size_t>(Third) * valuesPerThirdIndex(e);
  }
  static constexpr std::size_t kMaxValues = valuesFor(kModelLimits);

  // Lays the table out by the extents e, the extents in force from now on: the values
  // of its third index 1 from `first`, those of each next third index `stride` values
  // further on (for every table of the shape).
  void layOut(T* first, DeckExtents e, int stride) {
    first_ = first;
    thirdIndexStride_ = stride;
#if !defined(NDEBUG) || defined(KAVOR_CHECKED_TABLES)
    laidOut_ = e;
#else
    (void)e;
#endif
  }

 protected:
  SpanTableBase() = default;
  static constexpr int rowsFor(DeckExtents e) {
    return Rows == MAXSECC ? (e.sections - 1) / Step + 1 : Rows;
  }
  // The extents in force. Checked builds stop if the table was laid out by others (a
  // table of a store laid out before the one at work), or never.
  DeckExtents inForce() const {
    const DeckExtents e = deckExtentsInForce;
#if !defined(NDEBUG) || defined(KAVOR_CHECKED_TABLES)
    if (e.spans != laidOut_.spans || e.sections != laidOut_.sections) {
      tableLayoutError(laidOut_, e);
    }
#endif
    return e;
  }
  // Place of (i, j, k), k counted from 1: a tendon group's slot for a table of the groups.
  static int offset(DeckExtents e, int i, int j, int k) {
    const int n = rowsFor(e);
    const int third = Third == 1 ? 0 : thirdIndexOf(k) * thirdIndexStride_;
    return third + tableIndex(i, e.spans) * n + rowIndexOf(j, n);
  }
  static int rowIndexOf(int j, int n) {
    if constexpr (Step == 1) {
      return tableIndex(j, n);
    } else {
#if !defined(NDEBUG) || defined(KAVOR_CHECKED_TABLES)
      if (j < 1 || (j - 1) % Step != 0) tableIndexError(j, n);
#endif
      return tableIndex((j - 1) / Step + 1, n);
    }
  }
  static int thirdIndexOf(int k) {
    const int index = tableIndex(k, Third);
    if constexpr (Third == MAXGRUPOS) return tableIndex(index + 1 + groupSlots.shift[index], Third);
    return index;
  }
  T& at(int i, int j, int k) const { return first_[offset(inForce(), i, j, k)]; }
  TableRow<T> rowAt(int i, int k) const {
    const DeckExtents e = inForce();
    return {&first_[offset(e, i, 1, k)], rowsFor(e)};
  }
  void fillValues(T value) {
    const DeckExtents e = inForce();
    for (int k = 1; k <= Third; ++k) fillThirdIndexAt(e, (k - 1) * thirdIndexStride_, value);
  }
  // The values of the slot p (counted from 1) of a table of the groups.
  void fillSlotValues(int p, T value) {
    const DeckExtents e = inForce();
    fillThirdIndexAt(e, tableIndex(p, Third) * thirdIndexStride_, value);
  }

 private:
  void fillThirdIndexAt(DeckExtents e, int at, T value) {
    const int n = static_cast<int>(valuesPerThirdIndex(e));
    T* values = &first_[at];
    for (int x = 0; x < n; ++x) values[x] = value;
  }
  T* first_ = nullptr;
#if !defined(NDEBUG) || defined(KAVOR_CHECKED_TABLES)
  DeckExtents laidOut_;
#endif
  // Shared by the tables of the shape: one value to load for all of them in a loop.
  static inline int thirdIndexStride_ = 0;
};

// A table of the spans: (span, row) when Third is 1, the rows of span i side by side,
// span after span; (span, row, third index) otherwise, the values of one third index
// together, as a table of two indices, one third index after another.
template <typename T, int Rows, int Third, int Step = 1>
class SpanTable : public SpanTableBase<T, Rows, Third, Step> {
 public:
  T& operator()(int i, int j) requires(Third == 1) { return this->at(i, j, 1); }
  const T& operator()(int i, int j) const requires(Third == 1) { return this->at(i, j, 1); }
  T& operator()(int i, int j, int k) requires(Third > 1) { return this->at(i, j, k); }
  const T& operator()(int i, int j, int k) const requires(Third > 1) { return this->at(i, j, k); }
  // Row i: (i, 1..).
  TableRow<T> row(int i) requires(Third == 1 && Step == 1) { return this->rowAt(i, 1); }
  TableRow<const T> row(int i) const requires(Third == 1 && Step == 1) { return this->rowAt(i, 1); }
  // The rows of span i and third index k: (i, 1.., k).
  TableRow<T> row(int i, int k) requires(Third > 1 && Step == 1) { return this->rowAt(i, k); }
  TableRow<const T> row(int i, int k) const requires(Third > 1 && Step == 1) {
    return this->rowAt(i, k);
  }
  // Every value within the extents in force.
  void fill(T value) { this->fillValues(value); }
  // Every value of slot p within the extents in force, for a table of the groups.
  void fillSlot(int p, T value) requires(Third == MAXGRUPOS) { this->fillSlotValues(p, value); }

 private:
  // A table of the spans made anywhere but in the store or as an OwnTable would lie
  // nowhere.
  SpanTable() = default;
  friend struct InputTables;
  friend struct SectionTables;
  friend struct LoadCaseTables;
  friend struct StagedTables;
  friend struct LiveLoadTables;
  friend struct CombinationTables;
  friend struct TendonTables;
  friend struct PrestressResultTables;
  friend class OwnTable<SpanTable>;
};

template <typename T, int Rows>
using SpanTable2 = SpanTable<T, Rows, 1>;
template <typename T, int Rows, int Third>
using SpanTable3 = SpanTable<T, Rows, Third>;
// (span, section, third index) for the sections the report shows.
template <typename T, int Third>
using ShownSectionTable3 = SpanTable<T, MAXSECC, Third, kShownSectionStep>;

// A table whose first two extents are the spans and the control sections of the model
// is a table of the control sections, laid out by the deck's extents. Other tables of
// two indices hold their values at the limits of the model; those of them that are
// laid out per span by the deck are declared as SpanTable2 (MAXSLOTS equals MAXVANOS,
// so the extents alone do not tell a table of the stages from one of the spans). No
// other extent per span equals MAXSECC, so no other table is taken for one of the
// control sections.
static_assert(MAXSECC != MAXTRAMOS && MAXSECC != MAXTRAMOSCARGA && MAXSECC != MAXCASOS &&
              MAXSECC != MAXGRUPOS && MAXSECC != MAXHIP && MAXSECC != MAXSLOTS &&
              MAXSECC != MAXFASES);
template <int N1, int N2>
inline constexpr bool kSectionTable = N1 == MAXVANOS && N2 == MAXSECC;

template <typename T, int N1, int N2>
using Table2 =
    std::conditional_t<kSectionTable<N1, N2>, SpanTable2<T, N2>, FixedTable2<T, N1, N2>>;

template <typename T, int N1, int N2, int N3>
struct Table3Of {
  static_assert(N1 == MAXVANOS, "the first index of a three-index table is the span");
  using type = SpanTable3<T, N2, N3>;
};
template <typename T, int N1, int N2, int N3>
using Table3 = typename Table3Of<T, N1, N2, N3>::type;

// A table of the spans with values of its own (the scratch of a step), laid out by the
// extents in force.
template <typename Table>
class OwnTable : public Table {
 public:
  static_assert(Table::extent3 == 1, "a table of its own has two indices");
  OwnTable() { this->layOut(values_, deckExtentsInForce, 0); }

 private:
  typename Table::value_type values_[Table::kMaxValues]{};
};

}  // namespace kavor
