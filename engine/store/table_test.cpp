// Layout of the tables of the control sections by the extents of the deck in force.
#include "engine/store/table.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace kavor {
namespace {

// Restores the limits of the model in force after every test.
class DeckExtentsTest : public ::testing::Test {
 protected:
  void TearDown() override { resetDeckExtents(); }
};

// Every index within the extents in force reaches a value of its own, and they all lie
// packed at the start of the table: (third index, span, section) in that order.
TEST_F(DeckExtentsTest, IndicesOfTheExtentsInForceReachDistinctPackedValues) {
  struct Case {
    int spans, sections;
  };
  for (const Case c : {Case{1, 3}, Case{2, 21}, Case{3, 11}, Case{10, 51}, Case{7, 50}}) {
    SCOPED_TRACE(testing::Message() << c.spans << " spans, " << c.sections << " sections");
    setDeckExtents(c.spans, c.sections);
    auto t3 = std::make_unique<Table3<float, MAXVANOS, MAXSECC, 6>>();
    auto t2 = std::make_unique<Table2<float, MAXVANOS, MAXSECC>>();
    const float* base3 = &(*t3)(1, 1, 1);
    const float* base2 = &(*t2)(1, 1);
    std::set<long> seen3, seen2;
    for (int k = 1; k <= 6; ++k) {
      for (int i = 1; i <= c.spans; ++i) {
        for (int s = 1; s <= c.sections; ++s) {
          const long at = &(*t3)(i, s, k) - base3;
          EXPECT_EQ(at, ((k - 1) * c.spans + (i - 1)) * c.sections + (s - 1));
          seen3.insert(at);
          if (k == 1) seen2.insert(&(*t2)(i, s) - base2);
        }
      }
    }
    EXPECT_EQ(seen3.size(), static_cast<std::size_t>(6 * c.spans * c.sections));
    EXPECT_EQ(*seen3.rbegin(), 6L * c.spans * c.sections - 1);
    EXPECT_EQ(seen2.size(), static_cast<std::size_t>(c.spans * c.sections));
    EXPECT_EQ(*seen2.rbegin(), static_cast<long>(c.spans) * c.sections - 1);
  }
}

// Values written under the extents in force are read back unchanged, fill() sets
// every one of them, and a table of load stretches keeps its full rows.
TEST_F(DeckExtentsTest, ValuesRoundTripAndFillCoversTheExtentsInForce) {
  setDeckExtents(3, 11);
  auto t = std::make_unique<Table3<float, MAXVANOS, MAXSECC, 4>>();
  auto q = std::make_unique<Table3<float, MAXVANOS, MAXTRAMOSCARGA, 4>>();
  for (int k = 1; k <= 4; ++k)
    for (int i = 1; i <= 3; ++i)
      for (int s = 1; s <= 11; ++s) (*t)(i, s, k) = static_cast<float>(1000 * k + 100 * i + s);
  for (int k = 1; k <= 4; ++k)
    for (int i = 1; i <= 3; ++i)
      for (int s = 1; s <= 11; ++s)
        EXPECT_EQ((*t)(i, s, k), static_cast<float>(1000 * k + 100 * i + s));
  t->fill(-1.0f);
  for (int k = 1; k <= 4; ++k)
    for (int i = 1; i <= 3; ++i)
      for (int s = 1; s <= 11; ++s) EXPECT_EQ((*t)(i, s, k), -1.0f);
  EXPECT_EQ(&(*q)(1, MAXTRAMOSCARGA, 1) - &(*q)(1, 1, 1), MAXTRAMOSCARGA - 1);
  EXPECT_EQ(&(*q)(2, 1, 1) - &(*q)(1, 1, 1), MAXTRAMOSCARGA);
  EXPECT_EQ(&(*q)(1, 1, 2) - &(*q)(1, 1, 1), 3 * MAXTRAMOSCARGA);
}

#if !defined(NDEBUG) || defined(KAVOR_CHECKED_TABLES)
// A span or a section beyond the extents in force would land on another span's or
// case's values: the checked builds stop there, though the limits of the model hold it.
TEST_F(DeckExtentsTest, CheckedBuildStopsOnAnIndexOutsideTheExtentsInForce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setDeckExtents(3, 11);
  auto t3 = std::make_unique<Table3<float, MAXVANOS, MAXSECC, 6>>();
  auto t2 = std::make_unique<Table2<float, MAXVANOS, MAXSECC>>();
  EXPECT_DEATH((*t3)(4, 1, 1) = 1.0f, "table index 4 outside 1..3");
  EXPECT_DEATH((*t3)(1, 12, 1) = 1.0f, "table index 12 outside 1..11");
  EXPECT_DEATH((*t3)(1, 1, 7) = 1.0f, "table index 7 outside 1..6");
  EXPECT_DEATH((*t2)(3, 12) = 1.0f, "table index 12 outside 1..11");
  EXPECT_DEATH(setDeckExtents(MAXVANOS + 1, 11), "outside 1..10");
  (*t3)(3, 11, 6) = 1.0f;  // the last value in force
  EXPECT_EQ((*t3)(3, 11, 6), 1.0f);
}
#endif

}  // namespace
}  // namespace kavor
