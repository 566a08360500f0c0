/*
 * Steers the character with keys, gamepad buttons and a recorded script, and checks position,
 * vertical speed and animation as frames go by. The fixture puts it on the floor at x 0; a test
 * then presses a control, runs frames and releases it again. Besides running, jumping and the
 * speed limits, the tests cover the times when input must be ignored: the game frozen, the map
 * shown, the level over. Time scale, bound screens, sound listener and scripted input are shared
 * by the whole program, so the tests that change them put them back at their end.
 */
#include "gameplay/player_controller.hpp"

#include "room_fixture.hpp"

#include "gameplay/end_game_event.hpp"
#include "gameplay/input_reader.hpp"
#include "gameplay/level_screens.hpp"
#include "gameplay/physics_layers.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/animation/animator.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/time.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace {

using room::CharacterTest;

// The body's position is at its feet, so a character standing on the floor has this y.
constexpr float FLOOR_TOP = -3.5f;

// On the floor in the middle of the room, with nothing above within a jump.
class PlayerMoveTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Teleport({0.0f, FLOOR_TOP, 0.0f});
        Frames(2);
    }
    engine::Animator& Anim() { return *Player().GetComponent<engine::Animator>(); }
};

TEST_F(PlayerMoveTest, TheCharacterStandsOnTheFloorAfterARespawn) {
    Manager().RespawnPlayer();
    Frames(30);
    EXPECT_NEAR(Body().position().y, FLOOR_TOP, 0.01f);
    EXPECT_EQ(Body().position().x, room.respawnPoint->position().x);
    EXPECT_TRUE(Player().IsGrounded());
}

TEST_F(PlayerMoveTest, HoldingLeftRunsLeftAtSpeedAndTurnsTowardTheCamera) {
    Frames(10);
    Press("<Keyboard>/a");
    Frames(1);
    EXPECT_EQ(Player().input->Movement(), engine::Vector3(-1.0f, 0.0f, 0.0f));
    // Read after the first frame of the run, so the distance covers exactly 30 frames, half a
    // second at 60 a second: a speed of 6 would give -3.
    const float startX = Body().position().x;
    Frames(30);
    EXPECT_NEAR(Body().position().x - startX, -Player().speed * 30.0f / 60.0f, 1e-3f);
    EXPECT_TRUE(Anim().GetBool("Run"));
    const engine::Quaternion facing = engine::Quaternion::LookRotation({-1.0f, 0.0f, -1.0f});
    EXPECT_LT(engine::Quaternion::Angle(Body().rotation(), facing), 1.0f) << "halfway between left and the camera";

    Release("<Keyboard>/a");
    Frames(1);
    EXPECT_EQ(Player().input->Movement(), engine::Vector3::zero());
    const float stopX = Body().position().x;
    Frames(10);
    // Compared exactly, because the run ends in the frame that reads the release and nothing may
    // slide on afterwards.
    EXPECT_EQ(Body().position().x, stopX);
    EXPECT_FALSE(Anim().GetBool("Run"));
}

TEST_F(PlayerMoveTest, EveryControlOfTheMovementReachesTheCharacter) {
    struct Case {
        const char* control;
        float x;
    };
    for (const Case& c : {Case{"<Keyboard>/d", 1.0f}, Case{"<Gamepad>/dpad/left", -1.0f},
                          Case{"<Gamepad>/dpad/right", 1.0f}}) {
        SCOPED_TRACE(c.control);
        Press(c.control);
        Frames(1);
        EXPECT_EQ(Player().input->Movement(), engine::Vector3(c.x, 0.0f, 0.0f));
        // Releasing and reading zero before the next control keeps a leftover value from passing
        // for the next one's.
        Release(c.control);
        Frames(1);
        EXPECT_EQ(Player().input->Movement(), engine::Vector3::zero());
    }
    Press("<Gamepad>/dpad/up");
    Frames(1);
    EXPECT_EQ(Player().input->Movement(), engine::Vector3::zero()) << "only the horizontal part is used";
}

TEST_F(PlayerMoveTest, AJumpOnTheGroundLiftsAtOnceAndOneInTheAirIsDropped) {
    Frames(10);
    ASSERT_TRUE(Player().IsGrounded());
    Press("<Keyboard>/space");
    Frames(1);
    EXPECT_EQ(Player().velocity.y, Player().jumpHeigh) << "set in the frame of the press";
    EXPECT_GT(Body().position().y, FLOOR_TOP);
    Release("<Keyboard>/space");
    Frames(12);
    ASSERT_FALSE(Player().IsGrounded());
    // A second jump would set the speed back to jumpHeigh, above this value, while gravity alone
    // can only make it smaller.
    const float rising = Player().velocity.y;
    Press("<Keyboard>/space");
    Frames(1);
    EXPECT_LT(Player().velocity.y, rising) << "no jump in mid-air";
    EXPECT_FALSE(Player().input->Jump()) << "the request is used up, not kept for the landing";
    Release("<Keyboard>/space");
    // Land without a new press: no second jump.
    float highest = Body().position().y;
    // Two seconds are enough to come down. A mid-air press kept for the landing would set the
    // speed to jumpHeigh in one of these frames, so the speed is checked in every one.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        highest = std::max(highest, Body().position().y);
        EXPECT_LT(Player().velocity.y, Player().jumpHeigh);
    }
    EXPECT_NEAR(Body().position().y, FLOOR_TOP, 0.01f);
    // Rising at speed v against a steady pull a reaches v * v / (2 * a). The 4 here means the
    // speed drops by twice the gravity value each second: a jumpHeigh of 10 with a gravity of -10
    // gives 100 / 40 = 2.5 units. The tolerance below leaves room for motion in whole frames.
    const float rise = Player().jumpHeigh * Player().jumpHeigh / (4.0f * -Player().gravity);
    EXPECT_NEAR(highest - FLOOR_TOP, rise, 0.3f) << "the authored jump height";
}

// Space and the controller's south button also press panel buttons while the
// game stands still (the booster offer): such a press is no jump, not then
// and not once the game goes on.
TEST_F(PlayerMoveTest, AJumpPressedWhileTheGameIsFrozenIsDropped) {
    Frames(10);
    ASSERT_TRUE(Player().IsGrounded());
    // Frames still run at a time scale of 0, so the presses do arrive and have to be dropped, not
    // merely delayed.
    engine::Time::timeScale = 0.0f;
    for (const char* control : {"<Keyboard>/space", "<Gamepad>/buttonSouth"}) {
        Press(control);
        Frames(1);
        Release(control);
        Frames(1);
    }
    EXPECT_FALSE(Player().input->Jump());
    // At most zero rather than exactly zero, since only an upward speed would mean a jump.
    EXPECT_LE(Player().velocity.y, 0.0f);
    engine::Time::timeScale = 1.0f;
    // A request that outlived the freeze would lift the character in one of these frames.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_NEAR(Body().position().y, FLOOR_TOP, 0.01f);
    }
}

// The character waits in the room behind the chapter map: the arrows and
// Space there move the map's focus, not the hidden character (no jump and
// no landing to hear), until the map goes for a level.
class MapOverTheRoom final : public LevelScreens {
public:
    bool MapShown() const override { return shown; }
    bool shown = true;
};

TEST_F(PlayerMoveTest, KeysLeaveTheCharacterStillWhileTheMapIsUp) {
    MapOverTheRoom map;
    // The game asks this object again later, as the change to shown below proves, so it has to be
    // unbound before the local goes out of scope.
    LevelScreens::Bind(&map);
    Frames(10);
    const engine::Vector3 at = Body().position();
    for (const char* control : {"<Keyboard>/space", "<Keyboard>/upArrow", "<Keyboard>/a", "<Gamepad>/buttonSouth"}) {
        SCOPED_TRACE(control);
        Press(control);
        // Twenty frames held and forty released give a jump or a run a full second to show itself
        // before the exact comparison.
        Frames(20);
        Release(control);
        Frames(40);
        EXPECT_EQ(Body().position(), at);
    }
    map.shown = false;
    Press("<Keyboard>/space");
    Frames(1);
    EXPECT_EQ(Player().velocity.y, Player().jumpHeigh);
    Release("<Keyboard>/space");
    LevelScreens::Bind(nullptr);
}

// A level's start puts the character down where it begins; it did not fall
// there, even when the last level ended with it high in the air and falling
// (as the UFO leaves it).
TEST_F(PlayerMoveTest, BeingPutDownAtTheStartIsNoLanding) {
    int landings = 0;
    // Counts the "land" cue and ignores other sounds. The function refers to a local, which is why
    // the listener is cleared at the end.
    engine::SoundCue::SetListener([&landings](std::string_view cue) { landings += cue == "land" ? 1 : 0; });
    Press("<Keyboard>/space");
    Frames(1);
    Release("<Keyboard>/space");
    // Runs until the jump has turned into a fall, for 120 frames at most; the asserts after it
    // make sure that the fall was reached.
    for (int i = 0; i < 120 && Player().velocity.y >= 0.0f; ++i) {
        Frames(1);
    }
    ASSERT_FALSE(Player().IsGrounded());
    ASSERT_LT(Player().velocity.y, 0.0f);
    // Respawning in mid-fall is the point of the test: if the state of falling survived the move,
    // touching the ground at the start would count as a landing.
    Manager().RespawnPlayer();
    Frames(60);
    EXPECT_TRUE(Player().IsGrounded());
    EXPECT_EQ(landings, 0);
    Press("<Keyboard>/space");
    Frames(1);
    Release("<Keyboard>/space");
    Frames(120);
    EXPECT_EQ(landings, 1) << "a real landing is still heard";
    engine::SoundCue::SetListener({});
}

TEST_F(PlayerMoveTest, AScriptedRunAndJumpReachesTheLowPlatform) {
    // The script of a player: run right along the floor, jump, land on the
    // low right platform and stop there.
    Teleport({0.0f, FLOOR_TOP, 0.0f});
    Frames(10);
    // Script frames are absolute, so every entry is offset by the current count: an entry for
    // frame 20 takes effect at now + 20.
    const int64_t now = engine::Time::frameCount;
    std::string script;
    auto line = [&script, now](int64_t frame, const char* control, int value) {
        script += "{\"frame\":" + std::to_string(now + frame) + ",\"control\":\"" + control +
                  "\",\"value\":" + std::to_string(value) + "}\n";
    };
    // Right is held from frame 1 to 45. The jump starts at 20 in the middle of the run, and
    // letting go at 45 stops the character over the platform.
    line(1, "<Keyboard>/d", 1);
    line(20, "<Keyboard>/space", 1);
    line(21, "<Keyboard>/space", 0);
    line(45, "<Keyboard>/d", 0);
    ASSERT_EQ(engine::ScriptedInput::LoadFromString(script), 4u);
    // Goes well past the last entry at 45, which leaves 75 frames to land and stand still.
    Frames(120);
    EXPECT_EQ(engine::ScriptedInput::remaining(), 0u);
    const engine::Transform& low = *Room().platforms.front(); // the low right platform
    // A platform's position is its centre, so its top is half its height above that: a centre at
    // -1 with a height of 0.4 has its top at -0.8. The left edge below is found the same way.
    EXPECT_NEAR(Body().position().y, low.position().y + 0.5f * low.localScale().y, 0.02f);
    EXPECT_GT(Body().position().x, low.position().x - 0.5f * low.localScale().x);
    EXPECT_EQ(low.gameObject().layer(), PhysicsLayers::PLATFORM);
    engine::ScriptedInput::Clear();
}

TEST_F(PlayerMoveTest, VerticalSpeedIsClampedBothWays) {
    // No platform turns solid: a fall from the top to the floor.
    Player().platformTrigger = 0;
    Teleport({0.0f, 16.0f, 0.0f});
    float slowest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        slowest = std::min(slowest, Player().velocity.y);
    }
    // An exact match fails both when one frame goes below the limit and when the fall never
    // reaches it.
    EXPECT_EQ(slowest, PlayerController::MIN_VERTICAL_SPEED);
    EXPECT_NEAR(Body().position().y, FLOOR_TOP, 0.01f);

    // A jump this strong must come out as MAX_VERTICAL_SPEED already in the frame of the press.
    Player().jumpHeigh = 150.0f;
    Press("<Keyboard>/space");
    Frames(1);
    EXPECT_EQ(Player().velocity.y, PlayerController::MAX_VERTICAL_SPEED);
}

TEST_F(PlayerMoveTest, AfterTheLevelsEndNoInputMovesOrLiftsButGravityPulls) {
    // Three ways for a level to end. Each has to set isEndGame within the call, as no frame runs
    // before it is asserted.
    const std::vector<std::function<void()>> ends{
        [] { GameManager::Instance().EndTimePlay(); },
        [] { Zelmar::Core::EventManager::Instance().Raise(ReviveEvent{}); },
        [] { GameController::Instance().WinGame(); },
    };
    for (size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(i);
        Play(1, 1);
        Frames(5);
        ends[i]();
        ASSERT_TRUE(Controller().isEndGame);
        Player().platformTrigger = 0;
        Teleport({1.0f, 0.0f, 0.0f});
        Press("<Keyboard>/d");
        Press("<Keyboard>/space");
        Frames(1);
        Release("<Keyboard>/space");
        // Together with the frame above this makes one second with right held down, in which a
        // character still under control would have run a distance equal to its speed.
        Frames(59);
        EXPECT_EQ(Body().position().x, 1.0f);
        EXPECT_NEAR(Body().position().y, FLOOR_TOP, 0.01f) << "fell to the floor";
        Press("<Keyboard>/space");
        Frames(1);
        EXPECT_LE(Player().velocity.y, 0.0f) << "no jump";
        Release("<Keyboard>/space");
        Release("<Keyboard>/d");
        // Lets the releases be read, so that the next pass starts with no control held.
        Frames(1);
        // Puts back the mask that this pass set to 0: the bit of the Platform layer together with
        // bit 14.
        Player().platformTrigger = engine::LayerMask::GetMask("Platform") | (1 << 14);
    }
}

} // namespace
