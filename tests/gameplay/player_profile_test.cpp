/*
 * Checks that a player profile is loaded from the stored settings, changed by play and written
 * back without losing or inventing values. The fixture empties the settings store and builds small
 * level and skin tables; a test then seeds keys or alters the tables, constructs a profile, which
 * reads the store as it is built, and compares fields, stored text or log lines. Seeding therefore
 * has to come before construction. Saving has two stages: the profile's Save fills the store, and
 * StoredSettings::Save puts the store on disk. The closing tests exercise the comma-separated
 * integer lists directly, without a profile.
 */
#include "gameplay/player_profile.hpp"

#include "gameplay/add_coint_event.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/raw_skin_data.hpp"
#include "gameplay/stored_list_extension.hpp"

#include "core/event_manager.hpp"
#include "engine/log.hpp"
#include "engine/settings.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::StoredSettings;

// Holds the tables and the log sink as members, so they outlive the profiles that the test bodies
// create from them.
class PlayerProfileTest : public ::testing::Test {
protected:
    // The settings and the log are reached through static calls and so are shared by the whole
    // test process. Without the reset, keys stored by an earlier test would be loaded here and the
    // fresh-install expectations would fail.
    void SetUp() override {
        StoredSettings::Reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        engine::Log::AddSink(log);
        // Red and Yellow free, RedAstronaut for coins, YellowCaptain for 3 advertisements.
        skins.rawSkins = {{ImposterSkinType::Red, BuyMethodType::Free, 0},
                          {ImposterSkinType::Yellow, BuyMethodType::Free, 0},
                          {ImposterSkinType::RedAstronaut, BuyMethodType::Point, 150},
                          {ImposterSkinType::YellowCaptain, BuyMethodType::Ads, 3}};
        // The rows stay default-constructed because the tests rely on the number of levels alone:
        // with eight in chapter 1 the last index is 7, which is where CompleteLevel has to cross
        // into chapter 2.
        levels.levels[1] = std::vector<LevelUnitData>(8);
        levels.levels[2] = std::vector<LevelUnitData>(10);
    }
    // Takes out the same pointer that SetUp added; otherwise the log would go on feeding this
    // test's sink during later tests.
    void TearDown() override { engine::Log::RemoveSink(log); }

    // Construction is also the load, so a second call after Save acts as a restart of the game.
    // Changes to the store, levels or skins that a test wants to see loaded go before this call.
    std::unique_ptr<PlayerProfile> MakeProfile() { return std::make_unique<PlayerProfile>(levels, skins); }

    // Reduces the skins to their states in table order, so one comparison covers both the values
    // and their positions.
    static std::vector<ItemState> States(const PlayerProfile& profile) {
        std::vector<ItemState> states;
        for (const SkinInfo& info : profile.skinProfile.skinInfos) {
            states.push_back(info.state);
        }
        return states;
    }

    // Shared with the log, so a test can count what was logged while its profile was loading.
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    LevelData levels;
    RawSkinData skins;
};

TEST_F(PlayerProfileTest, FreshInstallStartsAtTheBeginning) {
    const auto profile = MakeProfile();
    EXPECT_EQ(profile->currentChapter, 1);
    EXPECT_EQ(profile->currentLevel, 0);
    EXPECT_EQ(profile->coin, 0);
    EXPECT_EQ(profile->shieldBooter, 0);
    EXPECT_EQ(profile->bonusCoinBooter, 0);
    EXPECT_TRUE(profile->alreadyReward.empty());
    EXPECT_EQ(profile->nowRewardUnlock, 0);
    EXPECT_EQ(profile->unlockRewardProcessValue, 0);
    EXPECT_EQ(profile->skinProfile.currentSkin, ImposterSkinType::Red);
    EXPECT_EQ(States(*profile),
              (std::vector<ItemState>{ItemState::Used, ItemState::Unlock, ItemState::Lock, ItemState::Lock}));
    // A skin's enum value doubles as its index in skinInfos. Stored lists carry no skin names, so
    // this match is what ties the third number in a list to RedAstronaut, whose value is 2.
    for (std::size_t i = 0; i < profile->skinProfile.skinInfos.size(); ++i) {
        const SkinInfo& info = profile->skinProfile.skinInfos[i];
        EXPECT_EQ(static_cast<std::size_t>(info.skinType), i);
        EXPECT_EQ(info.rawData.Cost, skins.rawSkins[i].Cost);
        EXPECT_EQ(info.progressValue, 0);
    }
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(PlayerProfileTest, SaveWritesEveryKeyWithItsValue) {
    auto profile = MakeProfile();
    profile->currentChapter = 2;
    profile->currentLevel = 7;
    profile->coin = 340;
    profile->shieldBooter = 2;
    profile->bonusCoinBooter = 1;
    profile->alreadyReward = {"1", "3"};
    profile->nowRewardUnlock = 3;
    profile->unlockRewardProcessValue = 2;
    // Wearing Yellow turns Red from Used to Unlock, which gives the stored states 1,2,0,0. The
    // progress of 2 on the next line stays below YellowCaptain's cost of 3, so the last state
    // remains 0.
    profile->skinProfile.UseSkin(ImposterSkinType::Yellow);
    profile->skinProfile.UpdateProgress(ImposterSkinType::YellowCaptain, 2);
    profile->Save();

    // The fallback of -1 differs from every expected number, so a key that was not written cannot
    // pass as a correct one.
    EXPECT_EQ(StoredSettings::GetInt("chapter", -1), 2);
    EXPECT_EQ(StoredSettings::GetInt("level", -1), 7);
    EXPECT_EQ(StoredSettings::GetInt("coin", -1), 340);
    EXPECT_EQ(StoredSettings::GetInt("shield_booter", -1), 2);
    EXPECT_EQ(StoredSettings::GetInt("bonus_coin_booter", -1), 1);
    EXPECT_EQ(StoredSettings::GetString("already_reward"), R"(["1","3"])");
    EXPECT_EQ(StoredSettings::GetInt("now_reward_unlock", -1), 3);
    EXPECT_EQ(StoredSettings::GetInt("unlock_reward_process_value", -1), 2);
    EXPECT_EQ(StoredSettings::GetInt("skin", -1), 1);
    EXPECT_EQ(StoredSettings::GetString("skin_state"), "1,2,0,0");
    EXPECT_EQ(StoredSettings::GetString("skin_progress"), "0,0,0,2");
}

// States are set directly, bypassing UseSkin and UnlockSkin, to pin the stored numbers themselves:
// Lock is 0, Unlock 1, Used 2. Renumbering the enum would change the meaning of saves already on
// disk.
TEST_F(PlayerProfileTest, SkinStatesUsedUnlockLockAreWrittenAs210AndLoadBack) {
    skins.rawSkins.resize(3);
    auto profile = MakeProfile();
    profile->skinProfile.skinInfos[0].state = ItemState::Used;
    profile->skinProfile.skinInfos[1].state = ItemState::Unlock;
    profile->skinProfile.skinInfos[2].state = ItemState::Lock;
    profile->Save();
    EXPECT_EQ(StoredSettings::GetString("skin_state"), "2,1,0");

    const auto loaded = MakeProfile();
    EXPECT_EQ(States(*loaded), (std::vector<ItemState>{ItemState::Used, ItemState::Unlock, ItemState::Lock}));
}

TEST_F(PlayerProfileTest, EmptyRewardListIsWrittenAsEmptyArray) {
    auto profile = MakeProfile();
    profile->Save();
    // The fallback text separates an empty list that was written from a key that is missing.
    EXPECT_EQ(StoredSettings::GetString("already_reward", "absent"), "[]");
}

TEST_F(PlayerProfileTest, SavedProfileLoadsBackUnchanged) {
    testsupport::TempDir dir;
    StoredSettings::Open(dir.path());
    auto profile = MakeProfile();
    profile->currentChapter = 3;
    profile->currentLevel = 4;
    profile->coin = 99;
    profile->alreadyReward = {"2"};
    // RedAstronaut starts locked, so it is unlocked before it is worn. Red then drops to Unlock,
    // giving Unlock, Unlock, Used, Lock after loading.
    profile->skinProfile.UnlockSkin(ImposterSkinType::RedAstronaut);
    profile->skinProfile.UseSkin(ImposterSkinType::RedAstronaut);
    profile->Save();
    ASSERT_TRUE(StoredSettings::Save());

    // Clearing the store before reopening the directory forces the values to come from the file,
    // not from what was still in memory.
    StoredSettings::Reset();
    StoredSettings::Open(dir.path());
    const auto loaded = MakeProfile();
    EXPECT_EQ(loaded->currentChapter, 3);
    EXPECT_EQ(loaded->currentLevel, 4);
    EXPECT_EQ(loaded->coin, 99);
    EXPECT_EQ(loaded->alreadyReward, (std::vector<std::string>{"2"}));
    EXPECT_EQ(loaded->skinProfile.currentSkin, ImposterSkinType::RedAstronaut);
    EXPECT_EQ(States(*loaded), (std::vector<ItemState>{ItemState::Unlock, ItemState::Unlock, ItemState::Used,
                                                       ItemState::Lock}));
}

// Covers a skin table that has grown since the save. The two stored states fill indexes 0 and 1,
// and indexes 2 to 5 get defaults. The stored skin 5 is the new BlueToiletPaperHat, so it becomes
// Used by default while Yellow keeps its stored Used: loading does not reduce the list to a single
// worn skin.
TEST_F(PlayerProfileTest, ShorterStoredSkinListGivesNewSkinsTheirDefaults) {
    StoredSettings::SetString("skin_state", "1,2");
    StoredSettings::SetString("skin_progress", "0,0");
    skins.rawSkins.push_back({ImposterSkinType::OrangeMachanic, BuyMethodType::Free, 0});
    skins.rawSkins.push_back({ImposterSkinType::BlueToiletPaperHat, BuyMethodType::Free, 0});
    StoredSettings::SetInt("skin", 5);
    const auto profile = MakeProfile();
    // Saved entries keep their states; the Free current skin is worn, other
    // Free skins are unlocked, the rest locked.
    EXPECT_EQ(States(*profile),
              (std::vector<ItemState>{ItemState::Unlock, ItemState::Used, ItemState::Lock, ItemState::Lock,
                                      ItemState::Unlock, ItemState::Used}));
    for (const SkinInfo& info : profile->skinProfile.skinInfos) {
        EXPECT_EQ(info.progressValue, 0);
    }
}

// Missing keys are normal, not damage: they take their defaults without an error line, unlike the
// unusable values in the next test.
TEST_F(PlayerProfileTest, PartialStoreKeepsWhatIsThereAndDefaultsTheRest) {
    StoredSettings::SetInt("chapter", 4);
    StoredSettings::SetInt("coin", 12);
    StoredSettings::SetString("already_reward", R"(["1","2"])");
    const auto profile = MakeProfile();
    EXPECT_EQ(profile->currentChapter, 4);
    EXPECT_EQ(profile->currentLevel, 0);
    EXPECT_EQ(profile->coin, 12);
    EXPECT_EQ(profile->shieldBooter, 0);
    EXPECT_EQ(profile->alreadyReward, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(profile->nowRewardUnlock, 0);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(PlayerProfileTest, WrongKindOrUnparsableValueLoadsAsDefaultWithOneErrorLine) {
    struct Case {
        const char* key;
        std::optional<int> intValue;
        const char* textValue;
    };
    // Text is not converted for an integer key, so "7" for level gives 0. The reward list has to
    // be a closed JSON array of strings: numbers inside it, a missing bracket or an object all
    // yield an empty list.
    const std::vector<Case> cases = {
        {"level", std::nullopt, "7"},
        {"chapter", std::nullopt, "two"},
        {"coin", std::nullopt, ""},
        {"already_reward", 5, nullptr},
        {"already_reward", std::nullopt, "[1,2]"},
        {"already_reward", std::nullopt, "[\"1\""},
        {"already_reward", std::nullopt, "{\"a\":\"1\"}"},
        {"skin", std::nullopt, "3"},
        {"skin_state", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from an empty store and log; otherwise the previous damaged key would
        // add its own error line and break the count of one.
        StoredSettings::Reset();
        log->lines.clear();
        // Two valid neighbours are stored beside the damaged key, to show that one bad value does
        // not spoil the loading of the others.
        StoredSettings::SetInt("shield_booter", 3);
        StoredSettings::SetString("skin_progress", "0,0,0,1");
        // Chooses the setter by the kind under test. Cases with an integer have a null textValue,
        // which this branch keeps away from SetString.
        if (c.intValue.has_value()) {
            StoredSettings::SetInt(c.key, *c.intValue);
        } else {
            StoredSettings::SetString(c.key, c.textValue);
        }
        const auto profile = MakeProfile();
        EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
        // The single error has to name the damaged key in quotes, so the log tells which value was
        // dropped.
        EXPECT_EQ(log->Count(engine::LogLevel::Error, std::string("\"") + c.key + "\""), 1);
        EXPECT_EQ(profile->currentLevel, 0);
        EXPECT_EQ(profile->currentChapter, 1);
        EXPECT_EQ(profile->coin, 0);
        EXPECT_TRUE(profile->alreadyReward.empty());
        EXPECT_EQ(profile->skinProfile.currentSkin, ImposterSkinType::Red);
        EXPECT_EQ(profile->skinProfile.skinInfos[0].state, ItemState::Used);
        // The other keys are read as usual.
        EXPECT_EQ(profile->shieldBooter, 3);
    }
}

TEST_F(PlayerProfileTest, DamagedSkinStateKeepsEveryOtherSkinAtItsIndex) {
    // Red and Yellow free, RedAstronaut for coins, YellowCaptain for
    // advertisements; each damaged entry reads as that skin's own default.
    struct Case {
        const char* stored;
        std::vector<ItemState> expected;
    };
    // In "2,x,0,1" the bad piece keeps its place, so the final 1 still belongs to YellowCaptain;
    // dropping the piece would shift it to RedAstronaut. The low byte of 257 is 1, so narrowing
    // before the range check would wrongly unlock RedAstronaut. In "9,1,1,0" the bad entry is Red,
    // which is free and the current skin, so its default is Used, not Unlock.
    const Case cases[] = {
        // A piece that is no number: Yellow (free) stays owned, the coin skin
        // stays locked and the advertisement skin stays unlocked.
        {"2,x,0,1", {ItemState::Used, ItemState::Unlock, ItemState::Lock, ItemState::Unlock}},
        {"2,,0,1", {ItemState::Used, ItemState::Unlock, ItemState::Lock, ItemState::Unlock}},
        // States outside Lock..Used.
        {"2,1,257,0", {ItemState::Used, ItemState::Unlock, ItemState::Lock, ItemState::Lock}},
        {"2,1,0,-1", {ItemState::Used, ItemState::Unlock, ItemState::Lock, ItemState::Lock}},
        {"9,1,1,0", {ItemState::Used, ItemState::Unlock, ItemState::Unlock, ItemState::Lock}},
    };
    // No reset is needed between cases, since both keys are overwritten each time and no other key
    // is stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        log->lines.clear();
        StoredSettings::SetString("skin_state", c.stored);
        StoredSettings::SetString("skin_progress", "0,0,0,2");
        const auto profile = MakeProfile();
        EXPECT_EQ(States(*profile), c.expected);
        EXPECT_EQ(profile->skinProfile.skinInfos[3].progressValue, 2);
        EXPECT_GE(log->Count(engine::LogLevel::Error), 1);
    }
}

// The good pieces after the bad one keep their indexes: 4 stays with skin 2 and 2 with skin 3. The
// log line quotes the piece that failed.
TEST_F(PlayerProfileTest, DamagedProgressPieceIsZeroAndTheOthersStay) {
    StoredSettings::SetString("skin_state", "2,1,0,0");
    StoredSettings::SetString("skin_progress", "0,oops,4,2");
    const auto profile = MakeProfile();
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "GetListInt error : parse to int failed : oops"), 1);
    EXPECT_EQ(profile->skinProfile.skinInfos[1].progressValue, 0);
    EXPECT_EQ(profile->skinProfile.skinInfos[2].progressValue, 4);
    EXPECT_EQ(profile->skinProfile.skinInfos[3].progressValue, 2);
}

// A value the profile cannot use is replaced by its default at the next
// save; the file as it was must be kept first, whole.
TEST_F(PlayerProfileTest, UnusableStoredValuesAreKeptAsideBeforeTheDefaultIsSaved) {
    // Each text pairs one unusable value with a good level of 4, which proves that the file was
    // read and not rejected as a whole.
    const std::string cases[] = {
        R"({"coin": "lots", "level": 4})",
        R"({"already_reward": 7, "level": 4})",
        R"({"already_reward": "{not a list", "level": 4})",
        R"({"skin_state": "2,x,0,0", "level": 4})",
        R"({"skin_state": "2,1,5,0", "level": 4})",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        testsupport::TempDir dir;
        testsupport::WriteFileText(dir / "settings.json", text);
        StoredSettings::Open(dir.path());
        auto profile = MakeProfile();
        EXPECT_EQ(profile->currentLevel, 4);
        profile->Save();
        ASSERT_TRUE(StoredSettings::Save());
        // The copy has to equal the original text exactly, because the save just made has replaced
        // the unusable value in settings.json.
        EXPECT_EQ(testsupport::ReadFileText(dir / "settings.json.corrupt-1"), text);
        // One copy per load, however many values were damaged.
        EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.corrupt-2"));
        // Runs before dir is destroyed at the end of the iteration, so the store is cleared while
        // its directory still exists.
        StoredSettings::Reset();
    }
}

// Progress entries beyond the end of the stored list count as 0, even when the state list is full
// length.
TEST_F(PlayerProfileTest, ShortProgressListGivesZeroProgress) {
    StoredSettings::SetString("skin_state", "2,1,0,0");
    StoredSettings::SetString("skin_progress", "0,0");
    const auto profile = MakeProfile();
    EXPECT_EQ(profile->skinProfile.skinInfos[3].progressValue, 0);
    EXPECT_EQ(profile->skinProfile.skinInfos[3].state, ItemState::Lock);
}

TEST_F(PlayerProfileTest, CompleteLevelMovesOnAndCrossesIntoTheNextChapter) {
    auto profile = MakeProfile();
    profile->currentLevel = 6;
    profile->CompleteLevel();
    EXPECT_EQ(profile->currentChapter, 1);
    EXPECT_EQ(profile->currentLevel, 7);
    profile->CompleteLevel(); // the boss level, last of chapter 1's eight
    EXPECT_EQ(profile->currentChapter, 2);
    EXPECT_EQ(profile->currentLevel, 0);
}

// With five easy levels, index 4 is the last and completion leads to chapter 2. Using the normal
// table of eight would instead move to level 5.
TEST_F(PlayerProfileTest, CompleteLevelFollowsTheLevelSetInUse) {
    levels.easyLevels[1] = std::vector<LevelUnitData>(5);
    levels.SetLevel(1);
    auto profile = MakeProfile();
    profile->currentLevel = 4;
    profile->CompleteLevel();
    EXPECT_EQ(profile->currentChapter, 2);
    EXPECT_EQ(profile->currentLevel, 0);
}

// The limit is inclusive: 150 can be spent from 150, but 151 is refused with the balance
// unchanged. The display callback hears the new balance after a successful purchase; a refusal or
// a direct write to coin does not call it.
TEST_F(PlayerProfileTest, ConsumeCoinRefusesMoreThanTheBalance) {
    auto profile = MakeProfile();
    std::vector<int> shown;
    profile->SetCoinDisplay([&shown](int coin) { shown.push_back(coin); });
    profile->coin = 150;
    EXPECT_FALSE(profile->ConsumeCoin(151));
    EXPECT_EQ(profile->coin, 150);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(profile->ConsumeCoin(150));
    EXPECT_EQ(profile->coin, 0);
    EXPECT_EQ(shown, (std::vector<int>{0}));
}

TEST_F(PlayerProfileTest, AddCoinRaisesTheNewBalanceAndTheBonus) {
    auto profile = MakeProfile();
    profile->coin = 10;
    std::vector<std::pair<int, int>> raised;
    int key = 0;
    const Zelmar::Core::EventDelegate<AddCointEvent> handler(&key, [&raised](const AddCointEvent& record) {
        raised.emplace_back(record.currentCoint, record.bonusCoin);
    });
    Zelmar::Core::EventManager::Instance().AddListener(handler);
    profile->AddCoin(25);
    profile->AddCoin(5);
    // The handler refers to the local vector, so it is removed before that vector goes away; a
    // later coin event would otherwise write to a dead object.
    Zelmar::Core::EventManager::Instance().RemoveListener(handler);
    EXPECT_EQ(profile->coin, 40);
    // The event carries the balance after the addition, then the amount added: 10 + 25 gives 35
    // with 25, and 35 + 5 gives 40 with 5.
    EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{35, 25}, {40, 5}}));
}

// Progress accumulates over calls: 1, 2, then 3, which meets the cost of 3. The result is true on
// the call that unlocks the skin and false on those before it.
TEST_F(PlayerProfileTest, UpdateProgressUnlocksExactlyAtTheCost) {
    auto profile = MakeProfile();
    SkinProfile& skinProfile = profile->skinProfile;
    EXPECT_FALSE(skinProfile.UpdateProgress(ImposterSkinType::YellowCaptain, 1));
    EXPECT_FALSE(skinProfile.UpdateProgress(ImposterSkinType::YellowCaptain, 1));
    EXPECT_EQ(skinProfile.GetSkinInfo(ImposterSkinType::YellowCaptain).state, ItemState::Lock);
    EXPECT_TRUE(skinProfile.UpdateProgress(ImposterSkinType::YellowCaptain, 1));
    EXPECT_EQ(skinProfile.GetSkinInfo(ImposterSkinType::YellowCaptain).state, ItemState::Unlock);
    EXPECT_EQ(skinProfile.GetSkinInfo(ImposterSkinType::YellowCaptain).progressValue, 3);
}

TEST_F(PlayerProfileTest, UseSkinMovesTheWornMarkAndWearingAgainKeepsIt) {
    auto profile = MakeProfile();
    SkinProfile& skinProfile = profile->skinProfile;
    skinProfile.UseSkin(ImposterSkinType::Yellow);
    EXPECT_EQ(States(*profile),
              (std::vector<ItemState>{ItemState::Unlock, ItemState::Used, ItemState::Lock, ItemState::Lock}));
    // Wearing the worn skin again must not leave it at Unlock, as could happen if the old skin
    // were demoted after the new one was marked.
    skinProfile.UseSkin(ImposterSkinType::Yellow);
    EXPECT_EQ(skinProfile.GetSkinInfo(ImposterSkinType::Yellow).state, ItemState::Used);
    EXPECT_EQ(skinProfile.currentSkin, ImposterSkinType::Yellow);
}

TEST_F(PlayerProfileTest, SkinTypesWithoutATableRowAreRefusedWithoutHarm) {
    StoredSettings::SetInt("skin", 300); // kept to its low 8 bits: 44, no such row
    auto profile = MakeProfile();
    SkinProfile& skinProfile = profile->skinProfile;
    EXPECT_EQ(static_cast<int>(skinProfile.currentSkin), 44);
    // With no row for the current skin, no skin is worn, so Red's default is Unlock here. UseSkin
    // must then cope with a previous skin that has no row to demote.
    EXPECT_EQ(States(*profile), (std::vector<ItemState>{ItemState::Unlock, ItemState::Unlock, ItemState::Lock,
                                                        ItemState::Lock}));
    skinProfile.UseSkin(ImposterSkinType::Yellow);
    EXPECT_EQ(skinProfile.currentSkin, ImposterSkinType::Yellow);
    skinProfile.UnlockSkin(ImposterSkinType::BlueDog);
    EXPECT_FALSE(skinProfile.UpdateProgress(ImposterSkinType::BlueDog, 1));
    EXPECT_EQ(skinProfile.GetSkinInfo(ImposterSkinType::BlueDog).state, ItemState::Lock);
    // BlueDog has the value 9, beyond the four rows. UnlockSkin, UpdateProgress and GetSkinInfo
    // each log one line for it, and GetSkinInfo still returns an entry, in state Lock.
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "no skin 9"), 3);
}

TEST(StoredListExtension, WritesCommaJoinedDecimalsAndEmptyForNoList) {
    StoredSettings::Reset();
    struct Case {
        std::vector<int> list;
        const char* text;
    };
    for (const Case& c :
         {Case{{2, 1, 0}, "2,1,0"}, Case{{}, ""}, Case{{-3}, "-3"}, Case{{10, 200}, "10,200"}}) {
        StoredListExtension::SetListInt("list", c.list);
        // The fallback shows that an empty list is stored as empty text, not left out.
        EXPECT_EQ(StoredSettings::GetString("list", "absent"), c.text);
    }
}

// An absent key and empty text both read as no list, so an empty list that was written comes back
// as no value, not as a list of length zero.
TEST(StoredListExtension, ReadsBackWhatItWroteAndNoListForEmptyText) {
    StoredSettings::Reset();
    EXPECT_FALSE(StoredListExtension::GetListInt("absent").has_value());
    StoredSettings::SetString("empty", "");
    EXPECT_FALSE(StoredListExtension::GetListInt("empty").has_value());
    const std::vector<int> list{4, 0, -2, 17};
    StoredListExtension::SetListInt("list", list);
    EXPECT_EQ(StoredListExtension::GetListInt("list"), (std::vector<std::optional<int>>{4, 0, -2, 17}));
}

// Six pieces give six entries, four of them empty: the blank, 2.5, x7 and 99999999999, which does
// not fit an int. A fraction is refused, not cut to 2, and 3 stays at index 4.
TEST(StoredListExtension, EveryPieceThatIsNotAnIntegerIsEmptyAtItsOwnIndex) {
    StoredSettings::Reset();
    // These tests have no fixture, so this one adds its own sink and takes it out again straight
    // after the read.
    auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    engine::Log::AddSink(log);
    StoredSettings::SetString("list", "1,,2.5,x7,3,99999999999");
    const auto list = StoredListExtension::GetListInt("list");
    engine::Log::RemoveSink(log);
    EXPECT_EQ(list, (std::vector<std::optional<int>>{1, std::nullopt, std::nullopt, std::nullopt, 3,
                                                     std::nullopt}));
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "GetListInt error : parse to int failed : "), 4);
    EXPECT_TRUE(log->Contains("GetListInt error : parse to int failed : 2.5"));
    EXPECT_TRUE(log->Contains("GetListInt error : parse to int failed : x7"));
}

} // namespace
