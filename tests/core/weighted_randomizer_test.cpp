/*
 * Checks a picker that draws values with a chance in proportion to their weights. Its entries
 * carry running totals, which are worked out again whenever a weight is added or changed. Draws
 * come from the engine's shared generator, so the tests seed it first, and a picker built with a
 * non-zero seed changes the sequence for all other users.
 */
#include "core/weighted_randomizer.hpp"

#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using Zelmar::Core::WeightedRandomizer;

namespace {

// None is 0, so it equals a value-initialised Kind and tells a draw that found nothing from a real
// entry.
enum class Kind { None = 0, A = 1, B = 2, C = 3 };

TEST(WeightedRandomizerTest, NothingToDrawYieldsTheDefaultValue) {
    engine::Random::InitState(7);
    WeightedRandomizer<Kind> empty(10, 0);
    EXPECT_EQ(empty.GetRandom(), Kind::None);

    WeightedRandomizer<Kind> zeros(10, 0);
    zeros.AddOrUpdateValue(Kind::A, 0);
    zeros.AddOrUpdateValue(Kind::B, 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(zeros.GetRandom(), Kind::None);
    }

    WeightedRandomizer<std::shared_ptr<int>> pointers(10, 0);
    EXPECT_EQ(pointers.GetRandom(), nullptr);
}

TEST(WeightedRandomizerTest, UpdatingAValueKeepsItsPlaceAndRecomputesTheTotals) {
    WeightedRandomizer<Kind> r(10, 0);
    r.AddOrUpdateValue(Kind::A, 1);
    r.AddOrUpdateValue(Kind::B, 2);
    r.AddOrUpdateValue(Kind::C, 3);
    // A is already listed, so its weight is replaced and not added to: 5 + 2 + 3 = 10. The running
    // totals behind it have to move as well.
    r.AddOrUpdateValue(Kind::A, 5);

    const auto& list = r.ElementList();
    ASSERT_EQ(list.size(), 3u);
    const Kind order[] = {Kind::A, Kind::B, Kind::C};
    const int weights[] = {5, 2, 3};
    const float running[] = {5.0f, 7.0f, 10.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].Value, order[i]);
        EXPECT_EQ(list[i].Weight, weights[i]);
        EXPECT_EQ(list[i].AdjustedWeight, running[i]);
    }
    EXPECT_EQ(r.TotalWeight(), 10);
    EXPECT_EQ(r.GetWeight(Kind::B), 2);
    // A value that was never added also has weight 0. TryGetValue tells the two apart by returning
    // null.
    EXPECT_EQ(r.GetWeight(Kind::None), 0);
    ASSERT_NE(r.TryGetValue(Kind::C), nullptr);
    EXPECT_EQ(r.TryGetValue(Kind::C)->Weight, 3);
    EXPECT_EQ(r.TryGetValue(Kind::None), nullptr);
}

TEST(WeightedRandomizerTest, ClearingKeepsTheOldTotalUntilTheNextAdd) {
    engine::Random::InitState(11);
    WeightedRandomizer<Kind> r(10, 0);
    r.AddOrUpdateValue(Kind::A, 4);
    r.AddOrUpdateValue(Kind::B, 6);
    r.ClearElementList();
    EXPECT_TRUE(r.ElementList().empty());
    // The total is still 4 + 6 although the list is empty, so a draw can land on no entry and must
    // fall back to the default.
    EXPECT_EQ(r.TotalWeight(), 10);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(r.GetRandom(), Kind::None);
    }
    r.AddOrUpdateValue(Kind::C, 2);
    // The add works out the total from the list alone, which drops the stale 10 and makes C
    // certain.
    EXPECT_EQ(r.TotalWeight(), 2);
    EXPECT_EQ(r.GetRandom(), Kind::C);
}

// Which value each draw r falls on: the first entry whose running total is
// above r. Found by scanning seeds for a generator state that yields r.
TEST(WeightedRandomizerTest, EachDrawFallsInItsEntrysBand) {
    WeightedRandomizer<Kind> r(10, 0);
    r.AddOrUpdateValue(Kind::A, 3);
    r.AddOrUpdateValue(Kind::B, 0);
    r.AddOrUpdateValue(Kind::C, 1);
    // Weights 3, 0 and 1 give running totals 3, 3 and 4. Draws 0 to 2 belong to A and 3 belongs to
    // C. B's total is no higher than A's, so B can never be hit.
    const Kind expected[] = {Kind::A, Kind::A, Kind::A, Kind::C};
    for (int wanted = 0; wanted < 4; ++wanted) {
        bool seen = false;
        for (uint32_t seed = 1; seed < 1000 && !seen; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, 4) != wanted) {
                continue;
            }
            // The trial draw used up a number, so the seed is set again. This relies on GetRandom
            // making the same Range call as its first draw.
            engine::Random::InitState(seed);
            EXPECT_EQ(r.GetRandom(), expected[wanted]) << "r = " << wanted;
            seen = true;
        }
        // Without this, a wanted value that no seed produced would pass unchecked.
        EXPECT_TRUE(seen) << "no seed gives r = " << wanted;
    }
}

TEST(WeightedRandomizerTest, DrawsFollowTheWeights) {
    engine::Random::InitState(2024);
    WeightedRandomizer<Kind> r(10, 0);
    r.AddOrUpdateValue(Kind::A, 1);
    r.AddOrUpdateValue(Kind::B, 0);
    r.AddOrUpdateValue(Kind::C, 2);
    std::map<Kind, int> counts;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        ++counts[r.GetRandom()];
    }
    EXPECT_EQ(counts[Kind::B], 0);
    EXPECT_EQ(counts[Kind::None], 0);
    // Over 30000 draws the share has a standard deviation of about 0.003, so a tolerance of 0.02
    // is wide enough for chance yet catches a wrong weight.
    EXPECT_NEAR(counts[Kind::A] / static_cast<double>(draws), 1.0 / 3.0, 0.02);
    EXPECT_NEAR(counts[Kind::C] / static_cast<double>(draws), 2.0 / 3.0, 0.02);
}

TEST(WeightedRandomizerTest, NonZeroSeedReseedsTheSharedGenerator) {
    engine::Random::InitState(99);
    const int first = engine::Random::Range(0, 1000000);
    // Moves the generator off the sequence of seed 99, so that only the constructor can bring it
    // back.
    engine::Random::InitState(5);
    WeightedRandomizer<Kind> seeded(10, 99);
    EXPECT_EQ(engine::Random::Range(0, 1000000), first);

    engine::Random::InitState(99);
    WeightedRandomizer<Kind> unseeded(10, 0);
    // SetSeed does not touch the generator: the next number is still the first one of seed 99.
    unseeded.SetSeed(5);
    EXPECT_EQ(engine::Random::Range(0, 1000000), first);
}

TEST(WeightedRandomizerTest, ValuesUseTheirOwnEquality) {
    WeightedRandomizer<std::string> r(2, 0);
    r.AddOrUpdateValue("saw", 1);
    // Builds an equal string separately, so the match has to come from comparing contents. The
    // weight becomes 4, not 1 + 4.
    r.AddOrUpdateValue(std::string("sa") + "w", 4);
    EXPECT_EQ(r.ElementList().size(), 1u);
    EXPECT_EQ(r.GetWeight("saw"), 4);
}

} // namespace
