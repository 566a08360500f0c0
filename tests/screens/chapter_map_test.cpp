/*
 * Runs the chapter map from stored progress through walking, winning, earning keys and reaching
 * the boss. Building the map reads the stored settings, so tests that need earlier progress write
 * them before BuildMap. Each chapter stores a string with one flag per node, the index of the node
 * where the avatar stands and a key count. The profile separately says which level is played next,
 * so avatar and level can be set apart. After a win, SetInfo refreshes the map and RandomKey
 * decides whether a key is given.
 */
#include "chapter_map_fixture.hpp"

#include "engine/animation/animator.hpp"
#include "engine/application.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/random.hpp"
#include "engine/ui/focus_navigator.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// With nothing stored, the defaults apply: chapter 1 is shown, the avatar stands on node 0 and no
// keys are held.
TEST_F(ChapterMapTest, FirstStartOpensOnlyTheFirstNodeAndShowsTheMap) {
    BuildMap();
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->currentChapter, 1);
    EXPECT_TRUE(Chapter(1).gameObject().activeSelf());
    EXPECT_FALSE(Chapter(2).gameObject().activeSelf());
    EXPECT_EQ(StepSprite(1, 0), "step_unlock");
    EXPECT_FALSE(Node(1, 0).lockBar->activeSelf());
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(Node(1, i).isUnlock) << i;
        EXPECT_EQ(StepSprite(1, i), "step_lock") << i;
        EXPECT_TRUE(Node(1, i).lockBar->activeSelf()) << i;
        EXPECT_FALSE(Node(1, i).stepButton->interactable()) << i;
    }
    EXPECT_EQ(Chapter(1).currentStepId, 0);
    EXPECT_EQ(Chapter(1).key, 0);
    EXPECT_EQ(Chapter(1).among->position(), Node(1, 0).transform().position());
    EXPECT_TRUE(panel->playBt->interactable());
    // No level runs before Play.
    EXPECT_EQ(Count("RespawnEvent"), 0);
}

// Flags are read from the left, and "110" covers only three of the five nodes; the missing ones
// count as not complete. Node 2 follows the last complete node and opens, while nodes 3 and 4 stay
// locked.
TEST_F(ChapterMapTest, StoredFlagsMarkNodesAndOpenOnlyTheNodeAfterTheLastCompleteOne) {
    engine::StoredSettings::SetString("Chapter1", "110");
    BuildMap();
    EXPECT_TRUE(Node(1, 0).isComplete);
    EXPECT_TRUE(Node(1, 1).isComplete);
    EXPECT_TRUE(Node(1, 2).isUnlock);
    EXPECT_FALSE(Node(1, 2).isComplete);
    EXPECT_FALSE(Node(1, 3).isUnlock);
    EXPECT_FALSE(Node(1, 4).isUnlock);
    EXPECT_EQ(StepSprite(1, 1), "step_complete");
    EXPECT_EQ(StepSprite(1, 2), "step_unlock");
    EXPECT_EQ(Node(1, 0).roadImages.front()->sprite(), "road_complete");
    // The avatar stands on node 0, which is complete: nothing to play there.
    EXPECT_FALSE(panel->playBt->interactable());
}

TEST_F(ChapterMapTest, FlagsLongerThanTheMapAreIgnored) {
    // Chapter 2 has only two nodes, so five of these seven flags have no node to go to. Its
    // progress is loaded even though chapter 1 is the one on show.
    engine::StoredSettings::SetString("Chapter2", "1111111");
    BuildMap();
    EXPECT_TRUE(Node(2, 0).isComplete);
    EXPECT_TRUE(Node(2, 1).isComplete);
}

TEST_F(ChapterMapTest, PlayStartsTheProfilesLevelAndHidesTheMap) {
    BuildMap();
    Profile().currentLevel = 3; // the map never picks the level
    panel->playBt->Press();
    EXPECT_EQ(Count("RespawnEvent"), 1);
    // The fixture gives the nodes of chapter 1 the points 11 to 15, so level index 3 needs 14. The
    // avatar still stands on node 0, whose level would need 11.
    EXPECT_EQ(Controller().winScore, 14);
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(ChapterMapTest, PlayOnACompleteNodeStartsNothing) {
    engine::StoredSettings::SetString("Chapter1", "1");
    BuildMap();
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse a
    // completed node.
    panel->OnClickPlay();
    EXPECT_EQ(Count("RespawnEvent"), 0);
    EXPECT_TRUE(panel->IsVisible());
}

TEST_F(ChapterMapTest, AWinCompletesTheAvatarsNodeAndOpensTheNextWithItsHighlight) {
    BuildMap();
    panel->OnClickPlay();
    Controller().WinGame();
    EXPECT_TRUE(Node(1, 0).isComplete);
    EXPECT_EQ(StepSprite(1, 0), "step_complete");
    EXPECT_EQ(Node(1, 0).roadImages.front()->sprite(), "road_complete");
    EXPECT_TRUE(Node(1, 1).isUnlock);
    EXPECT_EQ(StepSprite(1, 1), "step_unlock");
    EXPECT_TRUE(Node(1, 1).unlockEffect->activeSelf());
    EXPECT_FALSE(Node(1, 2).isUnlock);
    // The win opens node 1 but does not move the avatar. It still stands on the completed node 0,
    // so Play stays off until the player walks on.
    EXPECT_FALSE(panel->playBt->interactable());
    EXPECT_EQ(Profile().currentLevel, 1);
}

TEST_F(ChapterMapTest, WalkingFollowsThePathOnly) {
    BuildMap();
    WinProfileLevel(); // node 0 complete, node 1 open
    panel->SetInfo();

    // A locked node beyond the next one: no walk.
    Node(1, 2).MoveAmong();
    EXPECT_FALSE(Chapter(1).isMoving);

    Node(1, 1).stepButton->Press();
    EXPECT_TRUE(Chapter(1).isMoving);
    EXPECT_TRUE(Chapter(1).amongAnim->GetBool("Run"));
    EXPECT_FALSE(panel->playBt->interactable());
    // 1.1 seconds is 66 frames at 60 per second, enough for a walk between neighbouring nodes to
    // finish.
    Seconds(1.1f);
    EXPECT_FALSE(Chapter(1).isMoving);
    EXPECT_FALSE(Chapter(1).amongAnim->GetBool("Run"));
    // The step index changes along with the avatar's position, and Play comes back because node 1
    // is open and not yet won.
    EXPECT_EQ(Chapter(1).currentStepId, 1);
    EXPECT_EQ(Chapter(1).among->position(), Node(1, 1).transform().position());
    EXPECT_TRUE(panel->playBt->interactable());

    // Back to the completed node: allowed, and play stays off there.
    Node(1, 0).MoveAmong();
    Seconds(1.1f);
    EXPECT_EQ(Chapter(1).currentStepId, 0);
    EXPECT_FALSE(panel->playBt->interactable());
}

// Here r is the number of nodes not yet complete. A key is certain when 3 - keys >= r + 1. With
// four nodes done and one key held, 3 - 1 = 2 and r + 1 = 2, so it is awarded; with two keys held,
// 1 < 2 and it is not.
TEST_F(ChapterMapTest, KeysAreCertainWhenMoreAreMissingThanNodesRemainAndNeverPastTwoByChance) {
    struct Case {
        const char* flags; // completed nodes of five
        int keys;
        int profileLevel;
        bool awarded;
    };
    // Only outcomes that do not depend on the coin toss: a toss needs at
    // most one key and a case where the certain rule fails.
    const Case cases[] = {
        {"1111", 0, 4, true},   // r = 1: 3 >= 2
        {"1111", 1, 4, true},   // r = 1: 2 >= 2
        {"11111", 2, 5, true},  // r = 0: 1 >= 1
        {"111", 2, 3, false},   // r = 2: 1 < 3, and two keys rule out the toss
        {"1111", 2, 4, false},  // r = 1: 1 < 2
        {"11111", 3, 5, false}, // every slot is full
        {"1", 0, 1, false},     // chapter 1, level 1: the first win never awards
    };
    BuildMap();
    ChapterUI& chapter = Chapter(1);
    for (const Case& c : cases) {
        const std::string flags = c.flags;
        // Writes all five nodes, false as well as true, because the cases share one map and would
        // otherwise inherit completed nodes from the case before.
        for (int i = 0; i < 5; ++i) {
            chapter.levels[static_cast<std::size_t>(i)]->isComplete = i < static_cast<int>(flags.size());
        }
        chapter.key = c.keys;
        Profile().currentLevel = c.profileLevel;
        // An earlier award leaves the popup open, so it is hidden before each case to make its
        // state belong to this call.
        panel->keyPopup->SetActive(false);
        panel->RandomKey();
        EXPECT_EQ(chapter.key, c.keys + (c.awarded ? 1 : 0)) << c.flags << " with " << c.keys << " keys";
        EXPECT_EQ(panel->keyPopup->activeSelf(), c.awarded) << c.flags << " with " << c.keys << " keys";
    }
}

TEST_F(ChapterMapTest, TheCoinTossAwardsSometimesWhileFewerThanTwoKeysAreHeld) {
    BuildMap();
    ChapterUI& chapter = Chapter(1);
    // With no keys, 3 is less than r + 1 = 5, so the certain rule fails. Level 2 is used because
    // the first win of chapter 1 never awards.
    Node(1, 0).isComplete = true; // r = 4: only the toss can award
    Profile().currentLevel = 2;
    // A fixed seed makes the count repeatable. The wide bounds only require that both results
    // occur often among the 64 tosses.
    engine::Random::InitState(11);
    int awarded = 0;
    for (int i = 0; i < 64; ++i) {
        // Reset in each round, since keys kept from earlier rounds would soon rule out the toss.
        // Each round therefore adds 0 or 1 to the total.
        chapter.key = 0;
        panel->RandomKey();
        awarded += chapter.key;
    }
    EXPECT_GT(awarded, 10);
    EXPECT_LT(awarded, 54);
}

TEST_F(ChapterMapTest, AKeyFliesIntoItsSlotAndTheThirdOpensTheBossRoad) {
    BuildMap();
    ChapterUI& chapter = Chapter(1);
    BossLevelUI& boss = *chapter.bossLevel;
    chapter.key = 2;
    // Draws the bag from the count set just above: two keys light slots 0 and 1, and the road to
    // the boss stays locked.
    chapter.AddBossKey();
    EXPECT_TRUE(boss.key[0]->activeSelf());
    EXPECT_TRUE(boss.key[1]->activeSelf());
    EXPECT_FALSE(boss.key[2]->activeSelf());
    EXPECT_EQ(boss.roadToBoss->sprite(), "road_lock");

    chapter.ReceiveKey();
    // The count rises at once, before anything is drawn. Saving during the flight would therefore
    // already see three keys, while the slot and the road wait for the landing.
    EXPECT_EQ(chapter.key, 3);
    EXPECT_TRUE(panel->keyPopup->activeSelf());
    EXPECT_TRUE(panel->keyIcon->gameObject().activeSelf());
    // The third key flies to slot index 2, one below the new count.
    EXPECT_EQ(panel->keyTargetPos.Get(), &boss.key[2]->transform());
    // Not in the bag until it lands.
    EXPECT_FALSE(boss.key[2]->activeSelf());

    // Closes the popup and starts the flight, which is over within 1.1 seconds. Landing lights the
    // slot, hides the flying icon and opens the road.
    panel->KeyEffect();
    EXPECT_FALSE(panel->keyPopup->activeSelf());
    Seconds(1.1f);
    EXPECT_TRUE(boss.key[2]->activeSelf());
    EXPECT_FALSE(panel->keyIcon->gameObject().activeSelf());
    EXPECT_EQ(boss.roadToBoss->sprite(), "road_complete");
}

TEST_F(ChapterMapTest, TheBossWalkNeedsTheLastNodeAndThreeKeys) {
    engine::StoredSettings::SetString("Chapter1", "11111");
    engine::StoredSettings::SetInt("Chapter1_Level", 4);
    engine::StoredSettings::SetInt("Chapter1_Key", 2);
    BuildMap();
    // Levels 0 to 4 belong to the five nodes, so index 5 is the boss level that follows them.
    Profile().currentLevel = 5; // the boss level is next
    ChapterUI& chapter = Chapter(1);

    // The avatar is on the last node but only two keys are held, so the first condition alone is
    // not enough.
    chapter.MoveToBoss();
    EXPECT_FALSE(chapter.isMoving);

    chapter.key = 3;
    // Puts the avatar on the node before the last without a walk, to test the opposite case: three
    // keys but the wrong node.
    chapter.currentLevel = chapter.levels[3];
    chapter.MoveToBoss();
    EXPECT_FALSE(chapter.isMoving);

    chapter.currentLevel = chapter.levels[4];
    chapter.MoveToBoss();
    EXPECT_TRUE(chapter.isMoving);
    // The walk ends between 1.4 and 1.6 seconds. The boss level must start on arrival, not when
    // the walk begins, and the map hides with it.
    Seconds(1.4f);
    EXPECT_EQ(Count("RespawnEvent"), 0);
    Seconds(0.2f);
    EXPECT_FALSE(chapter.isMoving);
    EXPECT_EQ(Count("RespawnEvent"), 1);
    EXPECT_EQ(Controller().currentLevel.LevelType, LevelType::Boss_Level);
    EXPECT_FALSE(panel->IsVisible());
}

// The keys start where the map leads on: the next node while the avatar
// stands on a won one, Play once it has walked there (also after the player
// moved the focus by hand), the boss node from the last node with three keys.
TEST_F(ChapterMapTest, TheKeysStartOnTheWayOn) {
    const auto focused = [] {
        // The navigator is refreshed before it is read, so the answer reflects the buttons as they
        // are now. An empty string stands for no focus.
        engine::FocusNavigator::Instance().Refresh();
        const engine::Button* b = engine::FocusNavigator::Instance().focused();
        return b != nullptr ? b->gameObject().name : std::string();
    };
    // Holds the control for one frame and releases it for another, so two presses of the same key
    // count as two.
    const auto press = [this](const char* control) {
        engine::InputDevices::Press(control);
        Frames(1);
        engine::InputDevices::Release(control);
        Frames(1);
    };
    BuildMap();
    EXPECT_EQ(focused(), "PlayButton");
    WinProfileLevel();
    panel->SetInfo();
    Frames(1);
    // Object names count from 1, so "Level2" is node index 1, the one the win has just opened.
    EXPECT_EQ(focused(), "Level2") << "Play cannot be pressed on the won node";

    press("<Keyboard>/leftArrow"); // shows the ring
    press("<Keyboard>/leftArrow");
    ASSERT_EQ(focused(), "Level1");
    press("<Keyboard>/rightArrow");
    ASSERT_EQ(focused(), "Level2");
    press("<Keyboard>/enter");
    EXPECT_TRUE(Chapter(1).isMoving);
    Seconds(1.1f);
    EXPECT_EQ(Chapter(1).currentStepId, 1);
    EXPECT_EQ(focused(), "PlayButton");
    press("<Keyboard>/enter");
    // The total is two because WinProfileLevel had already started one level; the second Enter
    // started the other.
    EXPECT_EQ(Count("RespawnEvent"), 2) << "Enter, Enter: walked there and played";

    // The second scenario begins from a reset engine. Its progress is written before BuildMap,
    // which reads it.
    engine::Engine::Instance().Reset();
    engine::StoredSettings::SetString("Chapter1", "11111");
    engine::StoredSettings::SetInt("Chapter1_Level", 4);
    engine::StoredSettings::SetInt("Chapter1_Key", 3);
    BuildMap();
    EXPECT_EQ(focused(), "BossLevel");
}

TEST_F(ChapterMapTest, SaveWritesEachChapterUnderItsOwnKeys) {
    BuildMap();
    WinProfileLevel();
    Node(1, 1).MoveAmong();
    Seconds(1.1f);
    Chapter(1).key = 1;
    // Nothing here calls the save directly: the pause notification has to trigger it for all
    // chapters, including the hidden one.
    engine::Application::NotifyPause(true);

    EXPECT_EQ(engine::StoredSettings::GetString("Chapter1"), "10000");
    // The default of -1 tells a missing entry from a stored 0, which matters for chapter 2, where
    // both numbers are expected to be 0.
    EXPECT_EQ(engine::StoredSettings::GetInt("Chapter1_Level", -1), 1);
    EXPECT_EQ(engine::StoredSettings::GetInt("Chapter1_Key", -1), 1);
    EXPECT_EQ(engine::StoredSettings::GetString("Chapter2"), "00");
    EXPECT_EQ(engine::StoredSettings::GetInt("Chapter2_Level", -1), 0);
    EXPECT_EQ(engine::StoredSettings::GetInt("Chapter2_Key", -1), 0);
}

TEST_F(ChapterMapTest, ASavedMapLoadsBackAsItWas) {
    engine::StoredSettings::SetString("Chapter1", "11100");
    engine::StoredSettings::SetInt("Chapter1_Level", 2);
    engine::StoredSettings::SetInt("Chapter1_Key", 2);
    BuildMap();
    EXPECT_EQ(Chapter(1).currentStepId, 2);
    EXPECT_EQ(Chapter(1).currentLevel.Get(), &Node(1, 2));
    EXPECT_EQ(Chapter(1).key, 2);
    EXPECT_TRUE(Chapter(1).bossLevel->key[1]->activeSelf());
    EXPECT_FALSE(Chapter(1).bossLevel->key[2]->activeSelf());
    // The open state is not stored; it is worked out again from the flags, as the node after the
    // last complete one.
    EXPECT_TRUE(Node(1, 3).isUnlock);
    panel->SaveChapterData();
    EXPECT_EQ(engine::StoredSettings::GetString("Chapter1"), "11100");
    EXPECT_EQ(engine::StoredSettings::GetInt("Chapter1_Level", -1), 2);
    EXPECT_EQ(engine::StoredSettings::GetInt("Chapter1_Key", -1), 2);
}

TEST_F(ChapterMapTest, AStoredNodeOffTheMapPutsTheAvatarOnTheFirstNode) {
    // Chapter 2 has nodes 0 and 1 only, so index 9 must fall back to 0 instead of reading past the
    // list.
    engine::StoredSettings::SetInt("Chapter2_Level", 9);
    BuildMap();
    EXPECT_EQ(Chapter(2).currentStepId, 0);
    EXPECT_EQ(Chapter(2).currentLevel.Get(), &Node(2, 0));
}

TEST_F(ChapterMapTest, WinningAChaptersBossMovesTheMapToTheNextChapter) {
    engine::StoredSettings::SetString("Chapter1", "11111");
    engine::StoredSettings::SetInt("Chapter1_Level", 4);
    BuildMap();
    Profile().currentLevel = 5;
    // The win goes through the controller and not through the walk to the boss, so the missing
    // keys do not matter here.
    WinProfileLevel();
    EXPECT_EQ(Profile().currentChapter, 2);
    EXPECT_EQ(panel->currentChapter, 2);
    panel->SetInfo();
    panel->RandomKey();
    EXPECT_TRUE(Chapter(2).gameObject().activeSelf());
    EXPECT_FALSE(Chapter(1).gameObject().activeSelf());
    // The certain rule alone would award a key here, with two open nodes and none held: 3 >= 2 +
    // 1. Staying at 0 shows that winning the boss earns the new chapter nothing.
    EXPECT_EQ(Chapter(2).key, 0);
    EXPECT_TRUE(panel->playBt->interactable());
}

TEST_F(ChapterMapTest, PastTheLastChapterEveryChapterShowsCompleteAndNothingPlays) {
    // The map has two chapters, so 3 means one past the end. It is stored before the build so that
    // the map starts in this state.
    engine::StoredSettings::SetInt("chapter", 3);
    engine::StoredSettings::SetString("Chapter2", "11");
    BuildMap();
    // Cleared after the build, so the final check covers only what the calls below would log.
    log->lines.clear();
    EXPECT_TRUE(panel->IsEveryChapterComplete());
    // There is no current chapter to work on, so the calls that follow have to cope with null. The
    // last chapter stays on show behind the message.
    EXPECT_EQ(panel->CurrentChapter(), nullptr);
    EXPECT_TRUE(panel->allCompleteInfo->activeSelf());
    EXPECT_TRUE(Chapter(2).gameObject().activeSelf());
    EXPECT_FALSE(panel->playBt->interactable());
    panel->OnClickPlay();
    panel->RandomKey();
    panel->SetInfo();
    EXPECT_EQ(Count("RespawnEvent"), 0);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(ChapterMapTest, WinningTheLastBossShowsEveryChapterComplete) {
    engine::StoredSettings::SetInt("chapter", 2);
    // Chapter 2 has its boss at index 2, after nodes 0 and 1. One win therefore leads to the same
    // finished state as above, this time reached through play.
    engine::StoredSettings::SetInt("level", 2);
    engine::StoredSettings::SetString("Chapter2", "11");
    engine::StoredSettings::SetInt("Chapter2_Level", 1);
    BuildMap();
    WinProfileLevel();
    EXPECT_EQ(Profile().currentChapter, 3);
    panel->SetInfo();
    panel->RandomKey();
    EXPECT_TRUE(panel->allCompleteInfo->activeSelf());
    EXPECT_TRUE(Chapter(2).gameObject().activeSelf());
    EXPECT_FALSE(panel->playBt->interactable());
}

TEST_F(ChapterMapTest, TutorialAnchorsComeFromTheFirstChapter) {
    BuildMap();
    EXPECT_EQ(panel->GetStep2Transform(), &Node(1, 1).transform());
    EXPECT_EQ(panel->GetKeyBag(), Chapter(1).keyBag.Get());
    EXPECT_EQ(panel->GetButtonPlay(), &panel->playBt->transform());
}

} // namespace

namespace {

TEST_F(ChapterMapTest, TheAvatarWearsTheSkinThePlayerChose) {
    BuildMap();
    // Set after BuildMap, which installs a new sprite collection and would discard skins set
    // earlier.
    Manager().spriteCollection->imposterSkins = {"skin_red", "skin_yellow", "skin_red_astronaut"};
    Profile().skinProfile.currentSkin = ImposterSkinType::Yellow;
    panel->SetInfo();
    const auto* avatar = Chapter(1).among->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->sprite(), "skin_yellow");

    Profile().skinProfile.currentSkin = ImposterSkinType::RedAstronaut;
    // The avatar keeps its image component, so the pointer taken above is still good and must show
    // the new skin after this refresh.
    panel->SetInfo();
    EXPECT_EQ(avatar->sprite(), "skin_red_astronaut");
}

} // namespace
