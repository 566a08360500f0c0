/*
 * Builds a MainPanel from bare scene objects and checks what its update calls write to texts, bars
 * and icons. The fixture fills the panel's public references by hand, and a test then calls the
 * panel and reads those same parts back. The flash tests count real time by frames, because a
 * flash slows the game clock to a tenth while it lasts. The last test leaves the references
 * unbound to show that the calls still go through.
 */
#include "screens_fixture.hpp"

#include "screens/main_panel.hpp"

#include "gameplay/move_tutorial_link.hpp"

#include "engine/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MainPanelTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::SceneObject* o = MakeRect("MainPanel");
        panel = &o->AddComponent<MainPanel>();
        engine::Transform& t = o->transform();
        panel->arrowTut = &Rect(*MakeRect("Arrow", &t));
        panel->scoreInfo = MakeRect("ScoreInfo", &t);
        panel->score = &MakeRect("Score", &t)->AddComponent<engine::Text>();
        panel->bossInfo = MakeRect("BossInfo", &t);
        panel->hpBossSlider = &MakeRect("BossBar", &t)->AddComponent<engine::Slider>();
        panel->hpBossTxt = &MakeRect("BossText", &t)->AddComponent<engine::Text>();
        panel->timeInfo = MakeRect("TimeInfo", &t);
        panel->timeSlider = &MakeRect("TimeBar", &t)->AddComponent<engine::Slider>();
        panel->timeTxt = &MakeRect("TimeText", &t)->AddComponent<engine::Text>();
        // The four lists share one index: entry 0 or 1 must be the same kind of control in remotes
        // and layouts alike, since SetMovementRemoteType and the two layout getters are checked
        // against one number.
        for (int kind = 0; kind < 2; ++kind) {
            engine::SceneObject* move = MakeRect("Movement" + std::to_string(kind), &t);
            engine::SceneObject* jump = MakeRect("Jump" + std::to_string(kind), &t);
            panel->movementRemotes.emplace_back(move);
            panel->jumpRemotes.emplace_back(jump);
            panel->moveLayouts.emplace_back(&Rect(*move));
            panel->jumpLayouts.emplace_back(&Rect(*jump));
        }
        panel->shieldIcon = MakeRect("Shield", &t);
        panel->bonusCoinIcon = MakeRect("Bonus", &t);
        panel->shieldBrokenIcon = &MakeRect("ShieldBroken", &t)->AddComponent<engine::Image>();
        panel->heartBrokenIcon = &MakeRect("HeartBroken", &t)->AddComponent<engine::Image>();
        // Both flash icons start hidden, so a test that finds one active knows the flash turned it
        // on.
        panel->shieldBrokenIcon->gameObject().SetActive(false);
        panel->heartBrokenIcon->gameObject().SetActive(false);
        for (int i = 0; i < 5; ++i) {
            panel->hearts.emplace_back(&MakeRect("Heart" + std::to_string(i), &t)->AddComponent<engine::Image>());
        }
    }
    void TearDown() override {
        // The jump test connects callbacks that refer to its local variables, so the link is cut
        // before a later test could call them.
        MoveTutorialLink::Disconnect();
        ScreensTest::TearDown();
    }
    // The cast is unchecked: pass an object whose transform really is a RectTransform, as the
    // fixture does with those from MakeRect.
    static engine::RectTransform& Rect(engine::SceneObject& o) { return static_cast<engine::RectTransform&>(o.transform()); }
    std::vector<std::string> HeartSprites() const {
        std::vector<std::string> out;
        for (const auto& h : panel->hearts) {
            out.push_back(h->sprite());
        }
        return out;
    }
    MainPanel* panel = nullptr;
};

TEST_F(MainPanelTest, HealthFillsHeartsFromTheLeft) {
    using V = std::vector<std::string>;
    const std::string F = "heart_full";
    const std::string L = "heart_lost";
    struct Case {
        int health;
        V expected;
    };
    // Values beyond the five hearts are clamped, 7 to all full and -2 to all lost. The rows run on
    // one panel, so hearts also have to change back: going from 0 to 5 refills them and from 7 to
    // -2 empties them again.
    const Case cases[] = {
        {3, {F, F, F, L, L}}, {0, {L, L, L, L, L}}, {5, {F, F, F, F, F}},
        {7, {F, F, F, F, F}}, {-2, {L, L, L, L, L}}, {1, {F, L, L, L, L}},
    };
    for (const Case& c : cases) {
        panel->UpdateHealth(c.health);
        EXPECT_EQ(HeartSprites(), c.expected) << c.health;
    }
}

TEST_F(MainPanelTest, ScoreShowsPointsOverGoal) {
    panel->UpdateScore(7, 20);
    EXPECT_EQ(panel->score->text(), "7/20");
    panel->UpdateScore(0, 1);
    EXPECT_EQ(panel->score->text(), "0/1");
}

TEST_F(MainPanelTest, TimeBarShowsTheCountdownAndNeverANegativeNumber) {
    // The boss bar goes up first, so SetTimeBar has something to hide.
    panel->SetBossHpBar(4, 4);
    panel->SetTimeBar(60);
    EXPECT_TRUE(panel->timeInfo->activeSelf());
    EXPECT_FALSE(panel->bossInfo->activeSelf());
    EXPECT_FLOAT_EQ(panel->timeSlider->maxValue(), 60.0f);
    EXPECT_FLOAT_EQ(panel->timeSlider->value(), 60.0f);
    EXPECT_EQ(panel->timeTxt->text(), "60");

    panel->UpdateTime(42);
    EXPECT_FLOAT_EQ(panel->timeSlider->value(), 42.0f);
    EXPECT_EQ(panel->timeTxt->text(), "42");
    panel->UpdateTime(-1);
    EXPECT_FLOAT_EQ(panel->timeSlider->value(), 0.0f);
    EXPECT_EQ(panel->timeTxt->text(), "0");
}

TEST_F(MainPanelTest, BossLevelShowsTheBossBarFullAndHidesTheScore) {
    panel->SetLevel(5, true);
    panel->SetBossHpBar(8, 8);
    EXPECT_FALSE(panel->scoreInfo->activeSelf());
    EXPECT_FALSE(panel->timeInfo->activeSelf());
    EXPECT_TRUE(panel->bossInfo->activeSelf());
    EXPECT_FLOAT_EQ(panel->hpBossSlider->maxValue(), 8.0f);
    EXPECT_FLOAT_EQ(panel->hpBossSlider->normalizedValue(), 1.0f);
    EXPECT_EQ(panel->hpBossTxt->text(), "8");
    panel->UpdateBossHp(3);
    EXPECT_FLOAT_EQ(panel->hpBossSlider->value(), 3.0f);
    EXPECT_EQ(panel->hpBossTxt->text(), "3");

    // A revive on the boss level keeps the boss's remaining points.
    panel->SetBossHpBar(3, 8);
    EXPECT_FLOAT_EQ(panel->hpBossSlider->value(), 3.0f);

    // An ordinary level after a boss level must bring the score back on the same panel.
    panel->SetLevel(1, false);
    EXPECT_TRUE(panel->scoreInfo->activeSelf());
}

TEST_F(MainPanelTest, SetLevelHidesTheTutorialArrow) {
    panel->ShowArrowTut(true);
    EXPECT_TRUE(panel->arrowTut->gameObject().activeSelf());
    panel->SetLevel(2, false);
    EXPECT_FALSE(panel->arrowTut->gameObject().activeSelf());
}

TEST_F(MainPanelTest, BoosterIconsFollowTheirBoosters) {
    panel->UpdateShieldBooster(true);
    panel->UpdateBonusCoinBooster(false);
    EXPECT_TRUE(panel->shieldIcon->activeSelf());
    EXPECT_FALSE(panel->bonusCoinIcon->activeSelf());
    panel->UpdateShieldBooster(false);
    panel->UpdateBonusCoinBooster(true);
    EXPECT_FALSE(panel->shieldIcon->activeSelf());
    EXPECT_TRUE(panel->bonusCoinIcon->activeSelf());
}

TEST_F(MainPanelTest, MovementKindsOtherThanZeroAndOneFallBackToZero) {
    struct Case {
        int requested;
        int shown;
    };
    // The order matters: -1 comes right after 1, so it passes only if the fallback really switches
    // to kind 0 instead of keeping the last choice.
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{5, 0}, Case{1, 1}, Case{-1, 0}, Case{2, 0}}) {
        panel->SetMovementRemoteType(c.requested);
        EXPECT_EQ(panel->remoteId, c.shown) << c.requested;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(panel->movementRemotes[static_cast<std::size_t>(k)]->activeSelf(), k == c.shown) << c.requested;
            EXPECT_EQ(panel->jumpRemotes[static_cast<std::size_t>(k)]->activeSelf(), k == c.shown) << c.requested;
        }
        // The tutorial points at the controls that are shown.
        EXPECT_EQ(panel->GetMoveLayout(), panel->moveLayouts[static_cast<std::size_t>(c.shown)].Get());
        EXPECT_EQ(panel->GetJumpBt(), panel->jumpLayouts[static_cast<std::size_t>(c.shown)].Get());
    }
}

TEST_F(MainPanelTest, HeartFlashLastsThreeQuarterRealSecondsInSlowMotion) {
    engine::Image* icon = panel->heartBrokenIcon.Get();
    // Alpha is cleared first, so the 1.0 read below proves that HeartBroken sets it rather than
    // finding it.
    icon->SetColor(icon->color().WithAlpha(0.0f));
    panel->HeartBroken();
    EXPECT_TRUE(icon->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(icon->color().a, 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f);

    Frames(44); // 0.733 s
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
    EXPECT_TRUE(icon->gameObject().activeSelf());
    // Game time runs at a tenth: only the start of the fade and growth shows.
    EXPECT_GT(icon->color().a, 0.5f);
    // 0.733 real seconds at a tenth of the speed are about 0.073 seconds of game time, hence the
    // wide bounds for alpha and scale.
    EXPECT_LT(icon->color().a, 1.0f);
    EXPECT_GT(icon->transform().localScale().x, 1.0f);
    EXPECT_LT(icon->transform().localScale().x, 1.5f);

    Frames(1); // 0.75 s
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_EQ(icon->transform().localScale(), engine::Vector3::one());
    // The fade and growth end with the flash: the hidden icon stays reset.
    Frames(30);
    // Half a second at full speed would let an animation still running on game time move the scale
    // again.
    EXPECT_EQ(icon->transform().localScale(), engine::Vector3::one());
}

TEST_F(MainPanelTest, ShieldFlashLastsOneAndAHalfRealSeconds) {
    panel->ShieldBroken();
    Frames(89);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
    EXPECT_TRUE(panel->shieldBrokenIcon->gameObject().activeSelf());
    Frames(2); // 1.5 s and one frame of rounding
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(panel->shieldBrokenIcon->gameObject().activeSelf());
}

TEST_F(MainPanelTest, OverlappingFlashesRestoreSpeedAtTheFirstEnd) {
    panel->ShieldBroken();
    RealSeconds(0.5f);
    panel->HeartBroken();
    // The shield flash began 0.5 s earlier and lasts 1.5 s, so at 1.3 s the speed is normal but
    // its icon is still up; it is gone by 1.55 s.
    RealSeconds(0.8f); // the heart flash ends first, at 1.25 s
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(panel->shieldBrokenIcon->gameObject().activeSelf());
    RealSeconds(0.25f);
    EXPECT_FALSE(panel->shieldBrokenIcon->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(MainPanelTest, FlashEndsEvenWhenItsIconIsGone) {
    panel->HeartBroken();
    // The icon is destroyed in mid-flash; if the end of the flash depended on it, the game would
    // stay at a tenth of its speed.
    engine::Destroy(&panel->heartBrokenIcon->gameObject());
    RealSeconds(0.8f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(MainPanelTest, JumpButtonEndsOnlyTheJumpStepOfTheTutorial) {
    int step = 3;
    int ended = 0;
    // Both callbacks hold references to the locals, so changing step moves the tutorial without
    // connecting again. At step 3 the jump ends nothing, at step 4 it ends the step once.
    MoveTutorialLink::Connect([&step] { return step; }, [&ended] { ++ended; });
    panel->OnClickJump();
    EXPECT_EQ(ended, 0);
    step = 4;
    panel->OnClickJump();
    EXPECT_EQ(ended, 1);
}

TEST_F(MainPanelTest, UnboundPartsAreSkipped) {
    // None of this panel's references is set, so the calls must cope with null parts. State that
    // needs no widget still works: remoteId becomes 1, and the flash slows the game and restores
    // it.
    engine::SceneObject* o = MakeRect("Empty");
    MainPanel& empty = o->AddComponent<MainPanel>();
    empty.SetLevel(1, true);
    empty.UpdateHealth(3);
    empty.UpdateScore(1, 2);
    empty.SetTimeBar(10);
    empty.UpdateTime(-5);
    empty.SetBossHpBar(1, 2);
    empty.UpdateBossHp(1);
    empty.UpdateShieldBooster(true);
    empty.ShowArrowTut(true);
    empty.SetMovementRemoteType(1);
    EXPECT_EQ(empty.remoteId, 1);
    EXPECT_EQ(empty.GetMoveLayout(), nullptr);
    EXPECT_EQ(empty.GetJumpBt(), nullptr);
    empty.HeartBroken();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
    RealSeconds(0.8f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

} // namespace
