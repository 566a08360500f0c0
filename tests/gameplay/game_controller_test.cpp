/*
 * Plays levels of a small test scene through the game controller and checks what each action
 * leaves in its state, in the profile and on the event bus. BuildScene comes first, Play then
 * starts a level, and the test drives it with hits, points or simulated frames. Two clocks matter:
 * the grace between hits follows the wall clock, while the shield window and the level countdown
 * follow game time, which timeScale can freeze. Count adds up the events of the whole test, so
 * expected numbers grow from one level to the next.
 */
#include "gameplay/game_controller.hpp"

#include "game_run_fixture.hpp"

#include "gameplay/map_controller.hpp"
#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/use_booster_event.hpp"

#include "screens/main_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "core/process_manager.hpp"
#include "engine/application.hpp"
#include "engine/routine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <utility>

namespace {

using gamerun::FRAME;
using gamerun::GameRunTest;

class GameControllerTest : public GameRunTest {
protected:
    // Looks for the countdown in the process manager's list. Tests that expect it gone run at
    // least one frame first, as the end of a level does not take it off the list within the same
    // call.
    bool CountDownListed() {
        const auto& listed = Manager().processManager->Processes();
        return std::count(listed.begin(), listed.end(), Controller().countDownProcess) > 0;
    }

    // Every report of the level countdown, with the frame it came in.
    std::vector<std::pair<int64_t, int>> reports;
    // Needs the countdown that BuildScene sets up, and belongs before Play so that the report made
    // at launch is caught too. The callback keeps a pointer to the fixture.
    void RecordCountDown() {
        Controller().countDownProcess->AddTimeUpdateCallback(
            [this](int current) { reports.emplace_back(engine::Time::frameCount, current); });
    }

    // Hits until the last heart is lost, each past the previous one's grace.
    void LoseAllHearts() {
        // From 3 hearts this makes three hits, the last of which raises the revive offer or the
        // loss. A shield that absorbs every hit would keep the loop from ending, so call it with
        // none in force.
        while (Controller().playerHp > 0) {
            AfterGrace();
            Manager().EndGame();
        }
    }
};

TEST_F(GameControllerTest, LoadLevelStartsTheProfilesLevelFromScratch) {
    BuildScene();
    EXPECT_EQ(Count("RespawnEvent"), 0) << "no level runs until one is asked for";
    // Each value is the opposite of what a fresh level must show, so the checks after Play prove a
    // reset and not just untouched defaults.
    Controller().score = 4;
    Controller().isRevive = true;
    Controller().isEndGame = true;
    Controller().isUsingShield = true;

    Play(2, 0);

    EXPECT_EQ(Count("RespawnEvent"), 1);
    EXPECT_EQ(Controller().playerHp, 3);
    EXPECT_EQ(Controller().score, 0);
    EXPECT_FALSE(Controller().isRevive);
    EXPECT_FALSE(Controller().isEndGame);
    EXPECT_FALSE(Controller().isUsingShield);
    EXPECT_EQ(Controller().winScore, 7);
    EXPECT_EQ(Controller().levelTime, 40);
    EXPECT_EQ(Controller().currentLevel.Chapter, 2);
    EXPECT_TRUE(CountDownListed());
    EXPECT_EQ(Controller().countDownProcess->Current(), 40) << "the launch reports the full time at once";
}

TEST_F(GameControllerTest, LevelIsWonByExactlyItsRequiredPoints) {
    BuildScene();
    Play(1, 0); // 5 points
    // Stops one point short of the five. A win that came too early would show in the two checks
    // below, and one that came too late would show after the next AddScore.
    for (int i = 0; i < 4; ++i) {
        Controller().AddScore();
    }
    EXPECT_EQ(Count("WinGameEvent"), 0);
    EXPECT_FALSE(Controller().isEndGame);

    Controller().AddScore();

    EXPECT_EQ(Count("WinGameEvent"), 1);
    EXPECT_EQ(Controller().score, 5);
    EXPECT_TRUE(Controller().isEndGame);
    // The tag joins the chapter and the zero-based level index, so winning the first level of
    // chapter 1 moves it from 1-0 to 1-1.
    EXPECT_EQ(Manager().LevelTag(), "1-1") << "the win is recorded in the profile";
    Frames(1);
    EXPECT_FALSE(CountDownListed()) << "the win stops the countdown";
}

TEST_F(GameControllerTest, WinIsRecordedBeforeTheEventIsRaised) {
    BuildScene();
    std::string tagSeen;
    // The listener reads the tag while the event is being raised. If the profile moved on only
    // afterwards, it would see 1-0.
    Zelmar::Core::EventManager::Instance().AddListener(Zelmar::Core::EventDelegate<WinGameEvent>(
        &tagSeen, [&](const WinGameEvent&) { tagSeen = Manager().LevelTag(); }));
    Play(1, 0);
    Controller().CompleteLevel();
    // Removal names the listener by its owner, the address of tagSeen, and passes no function. It
    // has to happen before the test returns, because the event manager lives on and the lambda
    // refers to locals.
    Zelmar::Core::EventManager::Instance().RemoveListener(
        Zelmar::Core::EventDelegate<WinGameEvent>(&tagSeen, nullptr));
    EXPECT_EQ(tagSeen, "1-1");
}

TEST_F(GameControllerTest, LevelIsWonOnceEvenWhenPointsKeepComing) {
    BuildScene();
    Play(1, 0);
    Controller().CompleteLevel();
    ASSERT_EQ(Count("WinGameEvent"), 1);
    // A diamond or a boss shot landing after the win must not skip a level.
    Controller().AddScore();
    Controller().WinGame();
    Controller().CompleteLevel();
    // One of the three late calls getting through would make this 2 and move the tag on to 1-2.
    EXPECT_EQ(Count("WinGameEvent"), 1);
    EXPECT_EQ(Manager().LevelTag(), "1-1");

    Controller().NextLevel();
    Controller().CompleteLevel();
    EXPECT_EQ(Count("WinGameEvent"), 2) << "the next level can be won again";
    EXPECT_EQ(Manager().LevelTag(), "1-2");
}

// Chapter 1 has the level indexes 0 to 2 here. After 1-2 there is no next index, so the chapter
// goes up by one and the index starts again at 0.
TEST_F(GameControllerTest, CompleteLevelAtAChaptersEndMovesToTheNextChapter) {
    BuildScene();
    Play(1, 2); // the boss level, last of chapter 1
    Controller().CompleteLevel();
    EXPECT_EQ(Count("WinGameEvent"), 1);
    EXPECT_EQ(Profile().currentChapter, 2);
    EXPECT_EQ(Profile().currentLevel, 0);
    EXPECT_EQ(Manager().LevelTag(), "2-0");
}

// The gap between two hits and the hearts both cost together. The first hit costs one, so
// heartsLost is 1 when the second falls inside the grace and 2 when it falls outside.
struct GameControllerGraceTestCase {
    double secondsApart;
    int heartsLost;
};

class GameControllerGraceTest : public GameControllerTest,
                                public ::testing::WithParamInterface<GameControllerGraceTestCase> {};

TEST_P(GameControllerGraceTest, HitsInsideTheGracePeriodCostNothing) {
    const GameControllerGraceTestCase& c = GetParam();
    SCOPED_TRACE(c.secondsApart);
    BuildScene();
    Play(1, 0);
    Manager().EndGame();
    // Moves the wall clock without running a frame, so game time stands still and only a grace
    // measured on the wall clock can tell the cases apart.
    engine::WallClock::AdvanceSimulated(c.secondsApart);
    Manager().EndGame();
    EXPECT_EQ(Controller().playerHp, 3 - c.heartsLost);
    EXPECT_EQ(Count("ReviveEvent") + Count("EndGameEvent"), 0);
}

// The values 1.999 and 2.0 sit on either side of the limit: a hit exactly two seconds after the
// last one already counts.
INSTANTIATE_TEST_SUITE_P(Cases, GameControllerGraceTest,
                         ::testing::Values(GameControllerGraceTestCase{1.5, 1},
                                           GameControllerGraceTestCase{1.999, 1},
                                           GameControllerGraceTestCase{2.0, 2},
                                           GameControllerGraceTestCase{2.5, 2}));

// Running frames moves the wall clock too, 1/60 s each: 90 frames are 1.5 s, short of the 2 s
// grace, and 150 frames are 2.5 s, past it.
TEST_F(GameControllerTest, HitsFrameByFrameFollowTheWallClock) {
    BuildScene();
    Play(1, 0);
    Manager().EndGame();
    Frames(90); // 1.5 s
    Manager().EndGame();
    EXPECT_EQ(Controller().playerHp, 2);
    Frames(60); // 2.5 s after the first, 1 s after the ignored one
    Manager().EndGame();
    EXPECT_EQ(Controller().playerHp, 1) << "an ignored hit does not restart the grace period";
}

TEST_F(GameControllerTest, BrokenShieldAbsorbsHitsForHalfASecondOfGameTime) {
    BuildScene();
    Play(1, 0);
    Controller().UseShieldBooster();
    ASSERT_TRUE(Controller().HasShield());

    Manager().EndGame();
    EXPECT_EQ(Controller().playerHp, 3) << "the shield takes the first hit";
    EXPECT_TRUE(Controller().removeShieldRoutine.has_value());
    EXPECT_TRUE(Controller().isUsingShield) << "still in force while it breaks";

    Frames(27); // 0.45 s
    // The break starts a grace as well, so the hit is moved past it; otherwise the grace, not the
    // shield, could be what absorbs it. Game time must stay at 27 frames here, or the half-second
    // window would close.
    AfterGrace();
    Manager().EndGame();
    EXPECT_EQ(Controller().playerHp, 3) << "absorbed inside the half second";
    EXPECT_TRUE(Controller().isUsingShield);

    // 27 and 4 frames make 31, about 0.517 s of game time.
    Frames(4); // past 0.5 s
    EXPECT_FALSE(Controller().isUsingShield);
    // Only four frames after the absorbed hit, yet this one counts: a hit taken while the shield
    // breaks starts no grace of its own.
    Manager().EndGame();
    EXPECT_EQ(Controller().playerHp, 2) << "the next hit after the window costs a heart";
}

TEST_F(GameControllerTest, AShieldBreakGivesTheGraceOfALostHeart) {
    // A hazard that stays in contact (a saw running through, a standing
    // trap) hits again a moment after the break: that must not cost a heart
    // either, just as after a lost one.
    BuildScene();
    Play(1, 0);
    Controller().UseShieldBooster();
    Manager().EndGame();
    ASSERT_EQ(Controller().playerHp, 3);
    Frames(36); // 0.6 s: the shield is gone, the grace is not
    // With the shield known to be gone, only the grace can keep the next hit from costing a heart.
    ASSERT_FALSE(Controller().isUsingShield);
    Manager().EndGame();
    EXPECT_EQ(Controller().playerHp, 3) << "hit inside the grace of the break";
    Frames(66); // 1.7 s after the break
    Manager().EndGame();
    EXPECT_EQ(Controller().playerHp, 3);
    // 36, 66 and 30 frames add up to 132, which is 2.2 s. The ignored hits at 0.6 s and 1.7 s must
    // not have restarted the grace, or this one would be ignored too.
    Frames(30); // 2.2 s after the break
    Manager().EndGame();
    EXPECT_EQ(Controller().playerHp, 2) << "after the grace a hit costs a heart";
}

TEST_F(GameControllerTest, ShieldWindowRunsOnScaledTime) {
    BuildScene();
    Play(1, 0);
    Controller().UseShieldBooster();
    Manager().EndGame();
    engine::Time::timeScale = 0.0f;
    // Two seconds of frames are four times the window, so one measured on unscaled time would have
    // closed. No game time passes, which is why the 31 frames below are again counted from the
    // break.
    Frames(120);
    EXPECT_TRUE(Controller().isUsingShield) << "a frozen game keeps the broken shield";
    engine::Time::timeScale = 1.0f;
    Frames(31);
    EXPECT_FALSE(Controller().isUsingShield);
}

TEST_F(GameControllerTest, ShieldBreaksOncePerLevel) {
    BuildScene();
    Play(1, 0);
    Controller().UseShieldBooster();
    Manager().EndGame();
    Frames(31);
    Controller().UseShieldBooster();
    // The break handle stays set for the rest of the level: a second shield
    // absorbs without breaking again.
    AfterGrace();
    Manager().EndGame();
    // Sixty frames are twice the half-second window: had a second break started, it would have
    // ended by now and cleared isUsingShield.
    Frames(60);
    EXPECT_TRUE(Controller().isUsingShield);
    EXPECT_EQ(Controller().playerHp, 3);

    Controller().NextLevel();
    EXPECT_FALSE(Controller().removeShieldRoutine.has_value()) << "a level load clears it";
    EXPECT_FALSE(Controller().isUsingShield);
}

TEST_F(GameControllerTest, LastHeartOffersTheReviveOncePerLevel) {
    BuildScene();
    Play(1, 0);
    Controller().AddScore();
    Controller().AddScore();
    Frames(120); // the countdown shows 28
    LoseAllHearts();

    EXPECT_EQ(Count("ReviveEvent"), 1);
    EXPECT_EQ(Count("EndGameEvent"), 0);
    EXPECT_TRUE(Controller().isEndGame);
    EXPECT_FALSE(Controller().isRevive);
    Frames(1);
    EXPECT_FALSE(CountDownListed()) << "the offer stops the countdown";

    // The revive keeps the two points but refills the hearts and the time. Its RespawnEvent is the
    // second one, after the one raised by Play.
    Controller().ChooseRevive();
    Controller().PlayerRevive();
    EXPECT_EQ(Count("RespawnEvent"), 2);
    EXPECT_EQ(Controller().playerHp, 3);
    EXPECT_EQ(Controller().score, 2);
    EXPECT_FALSE(Controller().isEndGame);
    EXPECT_TRUE(Controller().isRevive);
    EXPECT_EQ(Controller().countDownProcess->Current(), 30)
        << "the countdown restarts from the full level time";
    Frames(1);
    EXPECT_TRUE(CountDownListed());

    // With isRevive set, the same three hits now lead to EndGameEvent instead of another offer.
    LoseAllHearts();
    EXPECT_EQ(Count("ReviveEvent"), 1) << "one revive per level";
    EXPECT_EQ(Count("EndGameEvent"), 1);
    EXPECT_TRUE(Controller().isEndGame);

    Controller().RestartLevel();
    EXPECT_FALSE(Controller().isRevive);
    LoseAllHearts();
    EXPECT_EQ(Count("ReviveEvent"), 2) << "a new level offers its own revive";
}

TEST_F(GameControllerTest, DeclinedReviveEndsTheLevelOnTheNextFatalHit) {
    BuildScene();
    Play(1, 0);
    LoseAllHearts();
    ASSERT_EQ(Count("ReviveEvent"), 1);
    // The revive panel's countdown runs out: the offer is spent, and its
    // EndGame is itself a hit.
    Frames(5 * 60);
    // The five seconds of frames also carry the wall clock past the 2 s grace of the last hit,
    // which could otherwise swallow the EndGame below.
    Controller().NotChooseRevive();
    Manager().EndGame();
    EXPECT_EQ(Count("EndGameEvent"), 1);
    EXPECT_EQ(Count("ReviveEvent"), 1);
}

TEST_F(GameControllerTest, ReviveRestoresTheBossHitPointsOfTheMomentOfDeath) {
    BuildScene();
    Play(1, 2); // boss level, 100 hp
    // The offer comes straight from Revive here, with no hit before it. The 40 is kept in
    // bossHpRivive and travels in the event as well.
    Manager().Revive(40);
    EXPECT_EQ(Controller().bossHpRivive, 40);
    EXPECT_TRUE(Controller().isEndGame);
    ASSERT_EQ(Count("ReviveEvent"), 1);
    EXPECT_EQ(bus.back().bossHp, 40);
    Controller().ChooseRevive();
    Controller().PlayerRevive();
    // The value has to outlive the respawn, since the boss's bar is filled from what was left and
    // not from the full 100.
    EXPECT_EQ(Controller().bossHpRivive, 40);
    EXPECT_FALSE(Controller().isEndGame);
}

TEST_F(GameControllerTest, NormalLevelReviveCarriesNoBossHitPoints) {
    BuildScene();
    Play(1, 0);
    LoseAllHearts();
    ASSERT_EQ(Count("ReviveEvent"), 1);
    EXPECT_EQ(bus.back().bossHp, 0);
    EXPECT_EQ(Controller().bossHpRivive, 0);
}

TEST_F(GameControllerTest, TimeUpLossComesOneFrameAfterTheCountdownShowsZero) {
    BuildScene();
    RecordCountDown();
    Play(1, 1); // 2 s
    // Twice the level time, which leaves room for the count to pass 2, 1 and 0 and then go below
    // zero.
    Frames(4 * 60);

    ASSERT_EQ(Count("EndGameEvent"), 1);
    // Takes the first report of 0. If zero were reported for longer than one frame, the distance
    // to the loss checked below would no longer be one.
    const auto zero =
        std::find_if(reports.begin(), reports.end(), [](const auto& r) { return r.second == 0; });
    ASSERT_NE(zero, reports.end());
    const auto last =
        std::find_if(reports.begin(), reports.end(), [](const auto& r) { return r.second < 0; });
    ASSERT_NE(last, reports.end());
    EXPECT_EQ(last->second, -1);
    EXPECT_EQ(bus.back().type, "EndGameEvent");
    // The loss falls on the frame of the -1 report, so the display has had one frame to show 0
    // before the level ends.
    EXPECT_EQ(bus.back().frame, zero->first + 1);
    EXPECT_EQ(last->first, zero->first + 1);
    EXPECT_TRUE(Controller().isEndGame);
    EXPECT_FALSE(CountDownListed());
    EXPECT_EQ(Manager().LevelTag(), "1-1") << "a loss leaves the profile where it was";
}

TEST_F(GameControllerTest, WinInTheLastShownSecondIsNotFollowedByATimeUpLoss) {
    BuildScene();
    RecordCountDown();
    Play(1, 1); // 2 s
    // Steps single frames until 0 is first reported, which puts CompleteLevel in the one-frame gap
    // before the time-up loss. Larger steps could run past that gap.
    while (std::none_of(reports.begin(), reports.end(), [](const auto& r) { return r.second == 0; })) {
        Frames(1);
    }
    Controller().CompleteLevel();
    // A countdown still running would raise the loss on the very next frame, so sixty are more
    // than enough to expose it.
    Frames(60);
    EXPECT_EQ(Count("WinGameEvent"), 1);
    EXPECT_EQ(Count("EndGameEvent"), 0);
}

TEST_F(GameControllerTest, FrozenTimeHoldsTheCountdown) {
    BuildScene();
    Play(1, 1);
    engine::Time::timeScale = 0.0f;
    // Ten seconds of frames against a level of two: one tick of unscaled time would already show
    // in the checks below.
    Frames(10 * 60);
    EXPECT_EQ(Count("EndGameEvent"), 0);
    EXPECT_EQ(Controller().countDownProcess->Current(), 2);
    engine::Time::timeScale = 1.0f;
    Frames(3 * 60 + 2);
    EXPECT_EQ(Count("EndGameEvent"), 1);
}

TEST_F(GameControllerTest, LosingTheFocusFreezesTheCountdownUntilItComesBack) {
    BuildScene();
    RecordCountDown();
    Play(1, 0); // 30 s
    Frames(3 * 60);
    // The count is read, not assumed to be 27, because frame times may sum to a hair under three
    // seconds. The later checks are relative to it.
    const int before = Controller().countDownProcess->Current();
    ASSERT_LT(before, 30);
    engine::Application::SetFocus(false);
    Frames(40 * 60); // longer than the whole level
    EXPECT_EQ(Controller().countDownProcess->Current(), before);
    EXPECT_EQ(Count("EndGameEvent"), 0);
    // The focus holds the countdown by a way of its own and leaves timeScale at 1.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    engine::Application::SetFocus(true);
    // The extra frame makes up for frame times that sum to slightly less than two seconds; without
    // it the second tick might still be due.
    Frames(2 * 60 + 1);
    EXPECT_EQ(Controller().countDownProcess->Current(), before - 2);
    EXPECT_EQ(Count("EndGameEvent"), 0);
}

TEST_F(GameControllerTest, LoadingTwiceInOneFrameKeepsOneSecondPerSecond) {
    BuildScene();
    Play(1, 0); // 30 s
    // Nothing was won, so this loads 1-0 again. No frame runs in between, which gives the process
    // manager no update in which to drop the first listing before the second launch.
    Controller().NextLevel();
    const auto& listed = Manager().processManager->Processes();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), Controller().countDownProcess), 1);
    Frames(10 * 60);
    // Ten seconds of frames take the count down by ten (nine when frame
    // times add up to a hair under each second); listed twice, it would
    // fall by twenty.
    EXPECT_GE(Controller().countDownProcess->Current(), 20);
    EXPECT_LE(Controller().countDownProcess->Current(), 21);
}

TEST_F(GameControllerTest, NothingStartsPastTheLastChapter) {
    BuildScene();
    Play(2, 1);     // the last level of the last chapter
    Frames(2 * 60); // past the boss's delayed entrance
    Controller().CompleteLevel();
    // The win itself stores 3-0 in the profile although chapter 2 is the last; the position is
    // refused only when a level is loaded from it.
    ASSERT_EQ(Manager().LevelTag(), "3-0");
    Frames(1);
    // Drops the lines logged so far, so that the counts below cover NextLevel alone.
    log->lines.clear();
    const int respawns = Count("RespawnEvent");

    Controller().NextLevel();
    Frames(60);

    EXPECT_EQ(Count("RespawnEvent"), respawns);
    EXPECT_FALSE(CountDownListed());
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "no level 3-0"), 1);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "LevelData"), 0) << "no lookup of a missing chapter";
    EXPECT_TRUE(Controller().isEndGame) << "still the finished level";
}

TEST_F(GameControllerTest, APositionOutsideAChapterStartsNothing) {
    BuildScene();
    // One past the last index, one below the first, and a chapter below the first: chapters count
    // from 1 and levels from 0. Each pair must log one error.
    for (const auto& [chapter, level] : {std::pair{1, 3}, std::pair{1, -1}, std::pair{0, 0}}) {
        Play(chapter, level);
    }
    EXPECT_EQ(Count("RespawnEvent"), 0);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "no level"), 3);
}

TEST_F(GameControllerTest, BoostersTakenIntoTheLevelSetTheirFlags) {
    BuildScene();
    Play(1, 1);
    // The two slots set flags on different objects, the shield on the controller and the point
    // bonus on the map. The check between the triggers shows that one slot does not set the
    // other's flag.
    UseBoosterEvent::Trigger(UseBoosterEvent::SHIELD_SLOT);
    EXPECT_TRUE(Controller().isUsingShield);
    EXPECT_FALSE(MapController::Instance().isUsingPointUp);
    UseBoosterEvent::Trigger(UseBoosterEvent::BONUS_COIN_SLOT);
    EXPECT_TRUE(MapController::Instance().isUsingPointUp);

    Controller().NextLevel();
    EXPECT_FALSE(Controller().isUsingShield) << "a level load takes both back";
    EXPECT_FALSE(MapController::Instance().isUsingPointUp);
}

// The step the tutorial reports and how often it should then be ended: steps 3 and 7 end nothing,
// step 8 is ended once.
struct GameControllerTutorialLevelTestCase {
    int step;
    int stepsEnded; // the tutorial trap ends the tutorial's step
};

class GameControllerTutorialLevelTest
    : public GameControllerTest,
      public ::testing::WithParamInterface<GameControllerTutorialLevelTestCase> {};

TEST_P(GameControllerTutorialLevelTest, FirstLevelLeavesTheSpawnerToTheMovementTutorial) {
    const GameControllerTutorialLevelTestCase& c = GetParam();
    SCOPED_TRACE(c.step);
    int ended = 0;
    // The first function answers the current step and the second counts the steps ended. Both
    // refer to locals, so Disconnect has to come before the test returns.
    MoveTutorialLink::Connect([&] { return c.step; }, [&] { ++ended; });
    BuildScene();
    Play(1, 0);
    EXPECT_FALSE(MapController::Instance().IsSpawning());
    EXPECT_EQ(ended, c.stepsEnded);
    MoveTutorialLink::Disconnect();
    Play(1, 1);
    EXPECT_TRUE(MapController::Instance().IsSpawning()) << "every other level runs the spawner";
}

INSTANTIATE_TEST_SUITE_P(Cases, GameControllerTutorialLevelTest,
                         ::testing::Values(GameControllerTutorialLevelTestCase{3, 0},
                                           GameControllerTutorialLevelTestCase{7, 0},
                                           GameControllerTutorialLevelTestCase{8, 1}));

TEST_F(GameControllerTest, PlayerIsCreatedOnceAtTheRespawnPointFacingBack) {
    // Static, because playerTemplate keeps its address and may be used after the body of the test
    // has ended.
    static const engine::Template body{"TestPlayer", [](engine::SceneObject&) {}};
    playerTemplate = &body;
    BuildScene();
    engine::Transform* player = Controller().GetPlayerTransform();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->position().x, RESPAWN.x);
    EXPECT_FLOAT_EQ(player->position().y, RESPAWN.y);
    const engine::Vector3 facing = player->forward();
    EXPECT_NEAR(facing.x, 0.0f, 1e-5f);
    // A half turn takes a forward of (0, 0, 1) to (0, 0, -1). The tolerance takes up the rounding
    // of the rotation.
    EXPECT_NEAR(facing.z, -1.0f, 1e-5f) << "turned 180 degrees about the vertical axis";

    Play(1, 0);
    // Moved away from the respawn point after the start, so the event can carry these coordinates
    // only if it reads the player's place at the moment of the win.
    player->SetPosition({5.0f, 6.0f, 0.0f});
    engine::Vector3 seen;
    Zelmar::Core::EventManager::Instance().AddListener(Zelmar::Core::EventDelegate<WinGameEvent>(
        &seen, [&](const WinGameEvent& e) { seen = e.playerPosition; }));
    Controller().CompleteLevel();
    Zelmar::Core::EventManager::Instance().RemoveListener(
        Zelmar::Core::EventDelegate<WinGameEvent>(&seen, nullptr));
    EXPECT_FLOAT_EQ(seen.x, 5.0f);
    EXPECT_FLOAT_EQ(seen.y, 6.0f);
}

// The heads-up display of the scene: the score and the countdown texts.
class GameControllerHudTest : public GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        engine::SceneObject* ui = engine::SceneObject::Create("UIMainManager");
        // Kept inactive while it is filled, so that the components' own set-up runs only once the
        // panel, its texts and its slider are in place.
        ui->SetActive(false);
        UIMainManager& manager = ui->AddComponent<UIMainManager>();
        manager.isUseBackground = false;
        engine::SceneObject* panel =
            engine::SceneObject::CreateWith<engine::RectTransform>("MainPanel", &ui->transform());
        MainPanel& hud = panel->AddComponent<MainPanel>();
        hud.score = &engine::SceneObject::CreateWith<engine::RectTransform>("Score", &panel->transform())
                         ->AddComponent<engine::Text>();
        hud.timeTxt = &engine::SceneObject::CreateWith<engine::RectTransform>("Time", &panel->transform())
                           ->AddComponent<engine::Text>();
        hud.hpBossSlider =
            &engine::SceneObject::CreateWith<engine::RectTransform>("BossHp", &panel->transform())
                 ->AddComponent<engine::Slider>();
        manager.mainPanel = &hud;
        ui->SetActive(true);
        mainPanel = &hud;
    }
    engine::Ref<MainPanel> mainPanel;
};

TEST_F(GameControllerHudTest, DisplayShowsTheWinningPointAfterTheWin) {
    BuildScene();
    Play(1, 0); // 5 points
    EXPECT_EQ(mainPanel->score->text(), "0/5");
    std::string shownAtWin;
    Zelmar::Core::EventManager::Instance().AddListener(Zelmar::Core::EventDelegate<WinGameEvent>(
        &shownAtWin, [&](const WinGameEvent&) { shownAtWin = mainPanel->score->text(); }));
    // The fifth AddScore raises the win before it refreshes the text, so the listener still reads
    // 4/5. Code that handles the event cannot take the final score from the display.
    for (int i = 0; i < 5; ++i) {
        Controller().AddScore();
    }
    Zelmar::Core::EventManager::Instance().RemoveListener(
        Zelmar::Core::EventDelegate<WinGameEvent>(&shownAtWin, nullptr));
    EXPECT_EQ(shownAtWin, "4/5") << "the event comes first";
    EXPECT_EQ(mainPanel->score->text(), "5/5");
}

TEST_F(GameControllerHudTest, RevivedBossBarShowsTheHitPointsLeftOfTheChaptersBoss) {
    BuildScene();
    Play(1, 2); // boss level, 100 hp
    EXPECT_FLOAT_EQ(mainPanel->hpBossSlider->maxValue(), 100.0f);
    EXPECT_FLOAT_EQ(mainPanel->hpBossSlider->value(), 100.0f);
    Manager().Revive(40);
    Controller().ChooseRevive();
    Controller().PlayerRevive();
    // The bar restarts at the 40 handed to Revive, while its maximum stays at the boss's full 100.
    EXPECT_FLOAT_EQ(mainPanel->hpBossSlider->value(), 40.0f);
    EXPECT_FLOAT_EQ(mainPanel->hpBossSlider->maxValue(), 100.0f);
}

TEST_F(GameControllerHudTest, CountdownShowsZeroWhenTimeIsUp) {
    BuildScene();
    Play(1, 1); // 2 s
    EXPECT_EQ(mainPanel->timeTxt->text(), "2");
    Frames(4 * 60);
    EXPECT_EQ(Count("EndGameEvent"), 1);
    // The countdown also reports -1 on the frame of the loss; the text must stay at 0 and not show
    // the negative number.
    EXPECT_EQ(mainPanel->timeTxt->text(), "0");
}

TEST_F(GameControllerTest, ADestroyedControllerHearsNoMore) {
    BuildScene();
    Play(1, 0);
    engine::Destroy(controllerObject);
    // Gives the destruction a frame to be carried out before the events are raised.
    Frames(1);
    // Raised with the controller gone: nothing may reach it (the sanitizer
    // build fails the test if anything does).
    Manager().RespawnPlayer();
    Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{});
    Manager().Revive(3);
    // Two seconds in one step would tick a countdown that was still listed.
    Manager().processManager->UpdateProcesses(2.0f);
    // The one event is the one raised by hand above. A controller still listening to the countdown
    // could add another.
    EXPECT_EQ(Count("EndGameEvent"), 1);
}

} // namespace
