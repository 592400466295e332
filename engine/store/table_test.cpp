// The tables of the spans, laid out by the deck's extents in the store's area.
#include "engine/store/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace kavor {
namespace {

struct Case {
  int spans, sections;
};
constexpr Case kCases[] = {{1, 3}, {1, 51}, {2, 21}, {3, 11}, {7, 50}, {MAXVANOS, MAXSECC}};

// Tables of every deck lie within the area, no value of one over a value of another,
// packed from the start of the area: a short deck fills only its first pages. The
// tables of the tendon groups lie slot by slot, so that slot 1 of all of them fills one
// stretch of the area.
TEST(SpanTableArea, TablesOfEveryDeckLieApartWithinTheArea) {
  for (const Case c : kCases) {
    SCOPED_TRACE(testing::Message() << c.spans << " spans, " << c.sections << " sections");
    const DeckExtents e{c.spans, c.sections};
    auto st = std::make_unique<Store>();
    st->layOut(e);
    std::vector<int> owner(Store::kAreaBytes / 4, -1);  // table of each 4-byte value
    std::size_t values = 0, end = 0;
    std::ptrdiff_t groupOneFirst = PTRDIFF_MAX, groupOneLast = -1;
    int groupTables = 0, table = 0;
    auto mark = [&](const auto* value, int k, bool byGroup) {
      const std::ptrdiff_t at = reinterpret_cast<const std::byte*>(value) - st->areaBegin();
      ASSERT_GE(at, 0);
      ASSERT_LT(at, static_cast<std::ptrdiff_t>(Store::kAreaBytes));
      ASSERT_EQ(at % 4, 0);
      EXPECT_EQ(owner[at / 4], -1) << "table " << table << " over table " << owner[at / 4];
      owner[at / 4] = table;
      ++values;
      end = std::max(end, static_cast<std::size_t>(at) + 4);
      if (byGroup && k == 1) {
        groupOneFirst = std::min(groupOneFirst, at);
        groupOneLast = std::max(groupOneLast, at);
      }
    };
    auto markTable = [&](auto& t) {
      using Table = std::remove_reference_t<decltype(t)>;
      const int rows = Table::extent2 == MAXSECC ? c.sections : Table::extent2;
      const bool byGroup = Table::extent3 == MAXGRUPOS;
      groupTables += byGroup;
      for (int k = 1; k <= Table::extent3; ++k)
        for (int i = 1; i <= c.spans; ++i)
          for (int j = 1; j <= rows; j += Table::rowStep) {
            if constexpr (Table::extent3 == 1) {
              mark(&t(i, j), k, byGroup);
            } else {
              mark(&t(i, j, k), k, byGroup);
            }
          }
      ++table;
    };
    std::apply([&](auto... member) { (markTable(st.get()->*member), ...); }, kSpanTables);
    EXPECT_EQ(table, static_cast<int>(kSpanTableCount));
    // Nothing lies beyond the area the extents take, and the area takes little more
    // than the values (a block starts on 16 bytes).
    EXPECT_LE(end, spanTableAreaBytes(e));
    EXPECT_LT(spanTableAreaBytes(e) - 4 * values, 16 * kSpanTableCount);
    const std::ptrdiff_t groupOneOfATable = 4 * c.spans * c.sections;
    EXPECT_EQ(groupOneLast + 4 - groupOneFirst, groupTables * groupOneOfATable);
  }
  EXPECT_EQ(spanTableAreaBytes(kModelLimits), Store::kAreaBytes);
}

// Every index within the extents in force reaches a value of its own, and they all lie
// packed at the start of the table: (third index, span, section) in that order.
TEST(SpanTableArea, IndicesOfTheExtentsInForceReachDistinctPackedValues) {
  for (const Case c : kCases) {
    SCOPED_TRACE(testing::Message() << c.spans << " spans, " << c.sections << " sections");
    auto st = std::make_unique<Store>();
    st->layOut({c.spans, c.sections});
    const float* base3 = &st->MCOMB(1, 1, 1);
    const float* base2 = &st->FLEH1(1, 1);
    OwnTable<RealT2<MAXVANOS, MAXSECC>> own;
    const float* baseOwn = &own(1, 1);
    std::set<long> seen3, seen2;
    for (int k = 1; k <= MAXHIP; ++k) {
      for (int i = 1; i <= c.spans; ++i) {
        for (int s = 1; s <= c.sections; ++s) {
          const long at = &st->MCOMB(i, s, k) - base3;
          EXPECT_EQ(at, ((k - 1) * c.spans + (i - 1)) * c.sections + (s - 1));
          EXPECT_EQ(&st->MCOMB.row(i, k)(s), &st->MCOMB(i, s, k));
          seen3.insert(at);
          if (k == 1) {
            seen2.insert(&st->FLEH1(i, s) - base2);
            EXPECT_EQ(&own(i, s) - baseOwn, &st->FLEH1(i, s) - base2);
          }
        }
      }
    }
    // A table of the sections shown holds sections 1, 6, 11, ... of each span, packed.
    const int shown = (c.sections - 1) / kShownSectionStep + 1;
    const float* baseShown = &st->STSMIN(1, 1, 1);
    for (int k = 1; k <= MAXHIP; ++k)
      for (int i = 1; i <= c.spans; ++i)
        for (int s = 1; s <= c.sections; s += kShownSectionStep)
          EXPECT_EQ(&st->STSMIN(i, s, k) - baseShown,
                    ((k - 1) * c.spans + (i - 1)) * shown + (s - 1) / kShownSectionStep);
    EXPECT_EQ(seen3.size(), static_cast<std::size_t>(MAXHIP * c.spans * c.sections));
    EXPECT_EQ(*seen3.rbegin(), static_cast<long>(MAXHIP) * c.spans * c.sections - 1);
    EXPECT_EQ(seen2.size(), static_cast<std::size_t>(c.spans * c.sections));
    EXPECT_EQ(*seen2.rbegin(), static_cast<long>(c.spans) * c.sections - 1);
  }
}

// Values written under the extents in force are read back unchanged, fill() sets every
// one of them and no value of the tables beside, and a table of load stretches keeps
// its full rows.
TEST(SpanTableArea, ValuesRoundTripAndFillCoversTheExtentsInForce) {
  auto st = std::make_unique<Store>();
  st->layOut({3, 11});
  for (int k = 1; k <= MAXCASOS; ++k)
    for (int i = 1; i <= 3; ++i)
      for (int s = 1; s <= 11; ++s) st->MOMK(i, s, k) = static_cast<float>(1000 * k + 100 * i + s);
  for (int k = 1; k <= MAXCASOS; ++k)
    for (int i = 1; i <= 3; ++i)
      for (int s = 1; s <= 11; ++s)
        EXPECT_EQ(st->MOMK(i, s, k), static_cast<float>(1000 * k + 100 * i + s));
  st->CORK.fill(-1.0f);
  for (int k = 1; k <= MAXCASOS; ++k)
    for (int i = 1; i <= 3; ++i)
      for (int s = 1; s <= 11; ++s) {
        EXPECT_EQ(st->CORK(i, s, k), -1.0f);
        EXPECT_EQ(st->MOMK(i, s, k), static_cast<float>(1000 * k + 100 * i + s));
        EXPECT_EQ(st->MTOT(i, s, k), 0.0f);
      }
  EXPECT_EQ(&st->QCARGA(1, MAXTRAMOSCARGA, 1) - &st->QCARGA(1, 1, 1), MAXTRAMOSCARGA - 1);
  EXPECT_EQ(&st->QCARGA(2, 1, 1) - &st->QCARGA(1, 1, 1), MAXTRAMOSCARGA);
  EXPECT_EQ(&st->QCARGA(1, 1, 2) - &st->QCARGA(1, 1, 1), 3 * MAXTRAMOSCARGA);
  EXPECT_EQ(&st->XINIC(3, MAXGRUPOS) - &st->XINIC(1, 1), 3 * MAXGRUPOS - 1);
}

#if !defined(NDEBUG) || defined(KAVOR_CHECKED_TABLES)
// A span or a section beyond the extents in force would land on another span's or
// table's values: the checked builds stop there, though the limits of the model hold
// it; so they do on a table of a store laid out before the one at work.
TEST(SpanTableArea, CheckedBuildStopsOnAnIndexOutsideTheExtentsInForce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto st = std::make_unique<Store>();
  st->layOut({3, 11});
  EXPECT_DEATH(st->MCOMB(4, 1, 1) = 1.0f, "table index 4 outside 1..3");
  EXPECT_DEATH(st->MCOMB(1, 12, 1) = 1.0f, "table index 12 outside 1..11");
  EXPECT_DEATH(st->MCOMB(1, 1, 7) = 1.0f, "table index 7 outside 1..6");
  EXPECT_DEATH(st->FLEH1(3, 12) = 1.0f, "table index 12 outside 1..11");
  EXPECT_DEATH(st->XINIC(4, 1) = 1.0f, "table index 4 outside 1..3");
  EXPECT_DEATH(st->STSMIN(1, 2, 1) = 1.0f, "table index 2 outside 1..3");  // not shown
  EXPECT_DEATH(st->STSMIN(1, 16, 1) = 1.0f, "table index 4 outside 1..3");
  EXPECT_DEATH(st->STSMIN(1, 0, 1) = 1.0f, "table index 0 outside 1..3");
  EXPECT_DEATH(st->layOut({MAXVANOS + 1, 11}), "outside 1..10");
  st->MCOMB(3, 11, 6) = 1.0f;  // the last value in force
  EXPECT_EQ(st->MCOMB(3, 11, 6), 1.0f);
  auto later = std::make_unique<Store>();
  later->layOut({2, 11});
  EXPECT_DEATH(st->MCOMB(1, 1, 1) = 1.0f,
               "table laid out by 3 spans of 11 sections used under 2 spans of 11 sections");
}
#endif

}  // namespace
}  // namespace kavor
