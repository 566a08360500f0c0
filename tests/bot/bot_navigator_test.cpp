// The bot's navigator on each end panel and on the booster offer, in the
// game run in miniature: it sees the panels as they are drawn and gets past
// each one by pointer taps alone. The trace shows what it pressed.
#include "screens/end_panels_fixture.hpp"

#include "bot/bot_navigator.hpp"

#include "screens/booter_slot_controller.hpp"

#include "gameplay/use_booster_event.hpp"

#include "support/temp_dir.hpp"

#include "core/event_manager.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/trace.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Adds three things to the end panel fixture: a trace file that records button presses, a listener
// that collects used booster slots, and a helper that puts a bot into the scene. Tests set up a
// panel, start the bot, step frames until the panel is gone, then read what was pressed.
class BotNavigatorTest : public endpanels::EndPanelsTest {
protected:
    void SetUp() override {
        EndPanelsTest::SetUp();
        ASSERT_TRUE(engine::Trace::Open(dir.path() / "trace.jsonl"));
        Zelmar::Core::EventManager::Instance().AddListener(
            Zelmar::Core::EventDelegate<UseBoosterEvent>(this, [this](const UseBoosterEvent& e) {
                usedSlots.push_back(e.idSlotBooster);
            }));
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is. The
        // delegate carries the same owner as the one added in SetUp; no callback is needed to
        // remove it.
        Zelmar::Core::EventManager::Instance().RemoveListener(
            Zelmar::Core::EventDelegate<UseBoosterEvent>(this, nullptr));
        engine::Trace::Close();
        // The pointer is shared input state: a tap still held when a test ends would otherwise
        // carry over into the next one.
        engine::InputDevices::SetPointerPressed(false);
        EndPanelsTest::TearDown();
    }

    BotNavigator& StartBot(uint32_t seed = 1) {
        engine::SceneObject* object = engine::SceneObject::Create("Bot");
        auto& bot = object->AddComponent<BotNavigator>();
        bot.SetSeed(seed);
        return bot;
    }
    // Frames until `done` holds, at most `seconds` of them.
    template <class Done> bool Within(float seconds, Done done) {
        // Time is counted in frames at 60 per second, so 10 seconds allow at most 600 frames. The
        // condition is tested before each frame, and once more at the end so that the last frame's
        // effect counts.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) {
                return true;
            }
            Frames(1);
        }
        return done();
    }
    // The buttons pressed so far, by name, in order.
    std::vector<std::string> Pressed() {
        // Closing the trace completes the file before it is read. Presses made afterwards are not
        // recorded until SetUp opens it again, so call this once the bot has finished.
        engine::Trace::Close();
        std::vector<std::string> names;
        std::istringstream in(testsupport::ReadFileText(dir.path() / "trace.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
            if (r.is_object() && r.value("kind", "") == "button") {
                names.push_back(r.value("name", ""));
            }
        }
        return names;
    }
    void ToBoosterOffer(int shields, int bonusCoins) {
        Build();
        // The stock is set after Build and before Play, so the offer that Play brings up already
        // finds it.
        Profile().shieldBooter = shields;
        Profile().bonusCoinBooter = bonusCoins;
        Play(1, 2);
        ASSERT_TRUE(boosters->IsVisible());
    }

    testsupport::TempDir dir;
    std::vector<int> usedSlots;
};

using Names = std::vector<std::string>;

TEST_F(BotNavigatorTest, ABoosterInStockIsUsedBeforeContinue) {
    ToBoosterOffer(1, 0);
    StartBot();
    ASSERT_TRUE(Within(10.0f, [&] { return !boosters->IsVisible(); }));
    // The event, the stock falling from 1 to 0 and the order of presses together show that the
    // booster was really spent before the offer was skipped.
    EXPECT_EQ(usedSlots, std::vector<int>{UseBoosterEvent::SHIELD_SLOT});
    EXPECT_EQ(Profile().shieldBooter, 0);
    EXPECT_EQ(Pressed(), (Names{"SlotButton", "SkipButton"}));
}

TEST_F(BotNavigatorTest, WithNoBoosterAndNoInstantAdvertisementsItContinues) {
    ToBoosterOffer(0, 0);
    StartBot();
    ASSERT_TRUE(Within(10.0f, [&] { return !boosters->IsVisible(); }));
    EXPECT_TRUE(usedSlots.empty());
    EXPECT_EQ(Pressed(), Names{"SkipButton"});
}

TEST_F(BotNavigatorTest, TheWinPanelIsLeftWithTheBestMultiplierOrNoThanks) {
    // A skilled bot waits for the needle over the middle part (5×) or
    // declines; a claim at any other part would be a mistimed tap.
    bool sawBestClaim = false;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // The framework has already run SetUp once, so each round first takes that world down and
        // builds a new one. The last round's world is left to the framework's own TearDown.
        TearDown();
        SetUp();
        Build();
        Play(1, 0);
        // Read before the panel opens, so the difference is just what this win paid: 10 when
        // declined, 50 when claimed at five times.
        const int coins = Profile().coin;
        StartBot(seed).SetSkill(1.0f);
        win->SetInfo(10);
        ASSERT_TRUE(Within(20.0f, [&] { return !win->IsVisible(); }));
        const int paid = Profile().coin - coins;
        EXPECT_TRUE(paid == 10 || paid == 50) << "paid " << paid << " after " << ::testing::PrintToString(Pressed());
        sawBestClaim = sawBestClaim || paid == 50;
    }
    // Either payout passes in a single round, so this makes sure that at least one of the six
    // seeds claimed the best multiplier.
    EXPECT_TRUE(sawBestClaim) << ::testing::PrintToString(Pressed());
}

TEST_F(BotNavigatorTest, ALostLevelIsPlayedAgainOrLeftForTheMap) {
    Build();
    Play(2, 0);
    // The test dismisses the booster offer itself before the bot exists, so the bot's only
    // recorded press is the one on the lose panel.
    boosters->OnSkipClicked();
    StartBot();
    // Taken before the loss, so that a restart shows as exactly one more respawn.
    const int respawns = Count("RespawnEvent");
    Manager().EndTimePlay();
    // The panel must first be seen open; waiting only for it to be hidden would succeed at once,
    // before it had appeared.
    ASSERT_TRUE(Within(5.0f, [&] { return lose->IsVisible(); }));
    ASSERT_TRUE(Within(5.0f, [&] { return !lose->IsVisible(); }));
    const Names pressed = Pressed();
    ASSERT_EQ(pressed.size(), 1u);
    if (pressed[0] == "RestartButton") {
        EXPECT_EQ(Count("RespawnEvent"), respawns + 1);
    } else {
        EXPECT_EQ(pressed[0], "HomeButton");
    }
}

TEST_F(BotNavigatorTest, TheReviveOfferIsTaken) {
    Build();
    WatchAds(true);
    Play(2, 0);
    boosters->OnSkipClicked();
    Controller().AddScore();
    StartBot();
    // One EndGame for each starting heart, with AfterGrace ahead of each; the single ReviveEvent
    // checked below shows that the last heart was reached.
    for (int i = 0; i < GameController::START_HP; ++i) {
        AfterGrace();
        Manager().EndGame();
    }
    ASSERT_EQ(Count("ReviveEvent"), 1);
    const int respawns = Count("RespawnEvent");
    ASSERT_TRUE(Within(8.0f, [&] { return revive->IsVisible(); }));
    ASSERT_TRUE(Within(3.0f, [&] { return !revive->IsVisible(); }));
    // The panel closing does not tell a revival from a timeout; one more respawn and no
    // EndGameEvent do.
    EXPECT_EQ(Count("RespawnEvent"), respawns + 1) << "revived, not timed out";
    EXPECT_EQ(Count("EndGameEvent"), 0);
    EXPECT_EQ(Pressed(), Names{"ReviveButton"});
}

TEST_F(BotNavigatorTest, TheGiftPanelIsTappedAway) {
    Build();
    Play(1, 0);
    StartBot();
    gift->SetInfos(1);
    ASSERT_TRUE(Within(5.0f, [&] { return !gift->IsVisible(); }));
    EXPECT_EQ(Pressed(), Names{"TapToContinue"});
}

} // namespace
