// The tables of the spans, laid out by the deck's extents in the store's area.
#include "engine/store/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace kavor {
namespace {

struct Case {
  int spans, sections;
};
constexpr Case kCases[] = {{1, 3}, {1, 51}, {2, 21}, {3, 11}, {7, 50}, {MAXVANOS, MAXSECC}};

// Where each table of the spans lies in its store's area: byte offsets from the start.
struct Placed {
  std::ptrdiff_t begin, end;
  std::size_t values, valueSize;
};
std::vector<Placed> placeOfEveryTable(const Store& st) {
  std::vector<Placed> placed;
  std::apply(
      [&](auto... member) {
        (placed.push_back({reinterpret_cast<const std::byte*>((st.*member).begin()) - st.areaBegin(),
                           reinterpret_cast<const std::byte*>((st.*member).end()) - st.areaBegin(),
                           std::remove_reference_t<decltype(st.*member)>::valuesFor(deckExtentsInForce),
                           sizeof(typename std::remove_reference_t<decltype(st.*member)>::value_type)}),
         ...);
      },
      kSpanTables);
  return placed;
}

// Tables of a short deck lie one after another from the start of the area, each as
// large as the deck makes it, none over another, and those of the largest deck of the
// model fit in the area too.
TEST(SpanTableArea, TablesOfEveryDeckLieApartWithinTheArea) {
  for (const Case c : kCases) {
    SCOPED_TRACE(testing::Message() << c.spans << " spans, " << c.sections << " sections");
    auto st = std::make_unique<Store>();
    st->layOut({c.spans, c.sections});
    std::vector<Placed> placed = placeOfEveryTable(*st);
    ASSERT_EQ(placed.size(), std::tuple_size_v<decltype(kSpanTables)>);
    std::size_t bytes = 0;
    for (const Placed& p : placed) {
      EXPECT_EQ(p.begin % 16, 0);
      EXPECT_EQ(static_cast<std::size_t>(p.end - p.begin), p.values * p.valueSize);
      bytes += p.values * p.valueSize;
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.begin < b.begin; });
    EXPECT_EQ(placed.front().begin, 0);
    for (std::size_t t = 1; t < placed.size(); ++t) {
      EXPECT_LE(placed[t - 1].end, placed[t].begin) << "table " << t;
      EXPECT_LT(placed[t].begin - placed[t - 1].end, 16) << "table " << t;
    }
    EXPECT_LE(placed.back().end, st->areaEnd() - st->areaBegin());
    EXPECT_EQ(static_cast<std::size_t>(placed.back().end + 15) / 16 * 16,
              spanTableAreaBytes({c.spans, c.sections}));
    EXPECT_LE(bytes, spanTableAreaBytes({c.spans, c.sections}));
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
    const float* base3 = st->MCOMB.begin();
    const float* base2 = st->FLEH1.begin();
    OwnTable<RealT2<MAXVANOS, MAXSECC>> own;
    const float* baseOwn = own.begin();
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
