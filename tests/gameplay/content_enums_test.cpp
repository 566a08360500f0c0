/*
 * Checks the conversion between enumeration values and their names in both directions.
 * ExpectRoundTrip takes the values from 0 up to a count through ToString and back through
 * TryParse, while the other tests pin chosen names and numbers, strict spelling, and the empty
 * name given to values outside an enumeration.
 */
#include "gameplay/content_enums.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Suits enumerations whose values run from 0 to count - 1 without gaps, since each index is cast
// to E. A failed ASSERT leaves this function but not the calling test, so the enumerations after
// it are still tried.
template <class E> void ExpectRoundTrip(int count) {
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<E>(i);
        const std::string_view name = ToString(value);
        ASSERT_FALSE(name.empty()) << "value " << i;
        // Starts as value 0, so from index 1 on, a parse that reported success without writing
        // would fail the comparison below.
        E parsed{};
        ASSERT_TRUE(TryParse(name, parsed)) << name;
        EXPECT_EQ(parsed, value) << name;
    }
}

TEST(ContentEnums, EveryValueNameParsesBackToItsValue) {
    ExpectRoundTrip<TrapType>(TRAP_TYPE_COUNT);
    ExpectRoundTrip<BossType>(BOSS_TYPE_COUNT);
    ExpectRoundTrip<LevelType>(LEVEL_TYPE_COUNT);
    ExpectRoundTrip<PointType>(POINT_TYPE_COUNT);
    ExpectRoundTrip<StepState>(STEP_STATE_COUNT);
    ExpectRoundTrip<ImposterSkinType>(IMPOSTER_SKIN_TYPE_COUNT);
    ExpectRoundTrip<ItemState>(ITEM_STATE_COUNT);
    ExpectRoundTrip<BuyMethodType>(BUY_METHOD_TYPE_COUNT);
}

TEST(ContentEnums, NamesAndValuesAreTheTablesOnes) {
    EXPECT_EQ(ToString(TrapType::SkreeBird), "SkreeBird");
    EXPECT_EQ(static_cast<int>(TrapType::Zindle), 5);
    EXPECT_EQ(ToString(BossType::Boss_Gorlo), "Boss_Gorlo");
    EXPECT_EQ(static_cast<int>(BossType::Boss_SkreeBird), 1);
    EXPECT_EQ(ToString(LevelType::Boss_Level), "Boss_Level");
    EXPECT_EQ(ToString(StepState::Complete), "Complete");
    EXPECT_EQ(ToString(ImposterSkinType::OrangeMachanic), "OrangeMachanic");
    EXPECT_EQ(static_cast<int>(ImposterSkinType::YellowBlackSuit), 11);
    EXPECT_EQ(static_cast<int>(ItemState::Used), 2);
    EXPECT_EQ(static_cast<int>(BuyMethodType::Ads), 2);
    EXPECT_EQ(sizeof(ImposterSkinType), 1u);
}

TEST(ContentEnums, ParsingIsExactAndCaseSensitive) {
    ImposterSkinType skin = ImposterSkinType::Yellow;
    // The table's own spelling is OrangeMachanic, so the usual spelling must fail; "0" shows that
    // a number does not pass for a name.
    for (const char* text : {"red", "RED", " Red", "Red ", "", "OrangeMechanic", "0"}) {
        EXPECT_FALSE(TryParse(text, skin)) << '"' << text << '"';
        EXPECT_EQ(skin, ImposterSkinType::Yellow) << "a failed parse leaves the value alone";
    }
    EXPECT_EQ(ParseEnum<BossType>("Boss_Gorlina"), BossType::Boss_Gorlina);
    EXPECT_FALSE(ParseEnum<BossType>("Gorlina").has_value());
}

TEST(ContentEnums, ValueOutsideTheEnumerationHasNoName) {
    EXPECT_EQ(ToString(static_cast<ImposterSkinType>(200)), "");
    EXPECT_EQ(ToString(static_cast<TrapType>(-1)), "");
}

} // namespace
