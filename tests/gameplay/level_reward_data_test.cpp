/*
 * Drives LevelRewardData through claiming, skipping and choosing the next reward, and reads the
 * outcome from the PlayerProfile bound to it. The profile holds the progress: the index of the
 * reward being filled, its fill value and the ids already granted. Ids here start at 1 and indexes
 * at 0, so reward "1" sits at index 0. Claims are also reported through a tracker callback, which
 * the fixture records.
 */
#include "gameplay/level_reward_data.hpp"

#include "gameplay/level_data.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/raw_skin_data.hpp"

#include "engine/log.hpp"
#include "engine/settings.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

class LevelRewardDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears stored settings before the profile is built, so that values kept by an earlier
        // test cannot leak in.
        engine::StoredSettings::Reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        engine::Log::AddSink(log);
        for (int i = 0; i < IMPOSTER_SKIN_TYPE_COUNT; ++i) {
            skins.rawSkins.push_back(
                {static_cast<ImposterSkinType>(i), i == 0 ? BuyMethodType::Free : BuyMethodType::Point, 100});
        }
        // Held by pointer so that it can be built here, after the skin table is filled; a plain
        // member would be constructed before SetUp runs.
        profile = std::make_unique<PlayerProfile>(levels, skins);
        rewards.progressRewards = {
            {1, "GreenNinja", 3, false}, {2, "BlueDog", 4, true}, {3, "OrangeCat", 5, false}};
        // Passes a raw pointer: the fixture keeps ownership, and `rewards`, declared after
        // `profile`, is destroyed before it.
        rewards.SetProfile(profile.get());
        rewards.SetTracker([this](std::string_view name, std::string_view parameter, std::string_view value) {
            // The arguments are views, so they are copied into strings to outlast the call.
            tracked.emplace_back(std::string(name), std::string(parameter), std::string(value));
        });
    }
    void TearDown() override { engine::Log::RemoveSink(log); }

    ItemState State(ImposterSkinType skin) const { return profile->skinProfile.GetSkinInfo(skin).state; }

    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    LevelData levels;
    RawSkinData skins;
    std::unique_ptr<PlayerProfile> profile;
    LevelRewardData rewards;
    std::vector<std::tuple<std::string, std::string, std::string>> tracked;
};

TEST_F(LevelRewardDataTest, SkippingTheFirstRewardBeforeAnyClaimStartsItOver) {
    profile->unlockRewardProcessValue = 3;
    // False means skip: the fill value is spent, yet nothing is granted or tracked, and with no
    // grants so far the index stays on the first reward.
    rewards.GetReward(false);
    EXPECT_EQ(profile->nowRewardUnlock, 0);
    EXPECT_EQ(profile->unlockRewardProcessValue, 0);
    EXPECT_TRUE(profile->alreadyReward.empty());
    EXPECT_TRUE(tracked.empty());
}

TEST_F(LevelRewardDataTest, ClaimUnlocksTheSkinRecordsTheIdReportsItAndMovesOn) {
    profile->unlockRewardProcessValue = 3;
    rewards.GetReward(true);
    EXPECT_EQ(State(ImposterSkinType::GreenNinja), ItemState::Unlock);
    // The id is stored as text, and the same text goes out in the tracking call.
    EXPECT_EQ(profile->alreadyReward, (std::vector<std::string>{"1"}));
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0],
              std::make_tuple(std::string("get_level_reward"), std::string("reward_item"), std::string("1")));
    EXPECT_EQ(profile->nowRewardUnlock, 1);
    EXPECT_EQ(profile->unlockRewardProcessValue, 0);
}

TEST_F(LevelRewardDataTest, AfterAClaimSkippingMovesToTheNextUnclaimedReward) {
    rewards.GetReward(true); // claims 1, now filling 2
    // Index 0 is granted and index 1 was just filled, so the choice falls on 2. The next skip
    // rules out 0 and 2 and returns to 1, which was skipped but never granted.
    rewards.GetReward(false);
    EXPECT_EQ(profile->nowRewardUnlock, 2) << "reward 2 was just skipped";
    rewards.GetReward(false);
    EXPECT_EQ(profile->nowRewardUnlock, 1) << "reward 3 was just skipped, 2 is open again";
    EXPECT_EQ(State(ImposterSkinType::BlueDog), ItemState::Lock);
    EXPECT_EQ(profile->alreadyReward, (std::vector<std::string>{"1"}));
}

TEST_F(LevelRewardDataTest, ClaimingTheLastRewardLeavesTheIndexAndEndsProgress) {
    EXPECT_TRUE(rewards.CheckRewardProgress());
    rewards.GetReward(true);
    rewards.GetReward(true);
    EXPECT_EQ(profile->nowRewardUnlock, 2);
    EXPECT_TRUE(rewards.CheckRewardProgress());
    profile->unlockRewardProcessValue = 5;
    // With every reward granted there is no next index to move to, so it stays at 2, while the
    // fill value is still reset.
    rewards.GetReward(true);
    EXPECT_EQ(profile->nowRewardUnlock, 2);
    EXPECT_EQ(profile->unlockRewardProcessValue, 0);
    EXPECT_EQ(profile->alreadyReward, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(rewards.CheckRewardProgress());
    rewards.ChooseNextReward();
    EXPECT_EQ(profile->nowRewardUnlock, 2);
}

TEST_F(LevelRewardDataTest, ChooseNextRewardPassesOverGrantedAndJustFilledRewards) {
    struct Case {
        std::vector<std::string> already;
        int now;
        int expected;
    };
    // An empty list is a case of its own: it gives index 0 even when 0 was the one just filled.
    // Once something is granted, both the granted rewards and the current one are passed over;
    // with 1 and 3 granted and index 1 current, nothing remains and the index is kept.
    const std::vector<Case> cases = {
        {{}, 0, 0},         // nothing granted: the first reward
        {{}, 2, 0},         // nothing granted: even when another was being filled
        {{"1"}, 0, 1},      // 1 granted
        {{"2"}, 1, 0},      // 2 granted, 1 open again
        {{"1"}, 1, 2},      // 2 just skipped
        {{"1", "3"}, 1, 1}, // 2 is the only one left: no change
        {{"3", "1"}, 2, 1}, // grants in any order
    };
    for (const Case& c : cases) {
        // Both inputs are set anew in each case, so no case depends on the one before it.
        profile->alreadyReward = c.already;
        profile->nowRewardUnlock = c.now;
        rewards.ChooseNextReward();
        EXPECT_EQ(profile->nowRewardUnlock, c.expected) << "already " << c.already.size() << " now " << c.now;
    }
}

TEST_F(LevelRewardDataTest, ClaimingTheWornSkinKeepsItWorn) {
    profile->skinProfile.UnlockSkin(ImposterSkinType::GreenNinja);
    // Wearing GreenNinja takes Red off, which leaves Red at Unlock. The claim then unlocks a skin
    // already in use, and this must not lower its state from Used to Unlock.
    profile->skinProfile.UseSkin(ImposterSkinType::GreenNinja);
    rewards.GetReward(true);
    EXPECT_EQ(State(ImposterSkinType::GreenNinja), ItemState::Used);
    EXPECT_EQ(State(ImposterSkinType::Red), ItemState::Unlock);
}

TEST_F(LevelRewardDataTest, StoredIndexOutsideTheListClaimsNothing) {
    // The list has three rewards, so index 7 logs an error and grants nothing; choosing the next
    // reward then brings the index back to 0, as no id has been granted.
    profile->nowRewardUnlock = 7;
    rewards.GetReward(true);
    EXPECT_TRUE(profile->alreadyReward.empty());
    EXPECT_TRUE(tracked.empty());
    EXPECT_EQ(profile->nowRewardUnlock, 0);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "no reward at index 7"), 1);
}

TEST_F(LevelRewardDataTest, UnknownSkinNameIsLoggedAndTheRewardStillCounts) {
    // Differs from the real name in its first letter's case alone, so the name lookup must be
    // case-sensitive. The id is recorded all the same, so a bad name does not hold up progress.
    rewards.progressRewards[0].SkinName = "greenNinja";
    rewards.GetReward(true);
    EXPECT_EQ(State(ImposterSkinType::GreenNinja), ItemState::Lock);
    EXPECT_EQ(profile->alreadyReward, (std::vector<std::string>{"1"}));
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "\"greenNinja\" is not a skin name"), 1);
}

TEST_F(LevelRewardDataTest, WithoutAProfileNothingHappens) {
    LevelRewardData unbound;
    unbound.progressRewards = rewards.progressRewards;
    EXPECT_FALSE(unbound.CheckRewardProgress());
    unbound.GetReward(true);
    unbound.ChooseNextReward();
    // One line from each of the three calls: the check answers false, and the other two return
    // without a profile to change.
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "no player profile"), 3);
}

} // namespace
