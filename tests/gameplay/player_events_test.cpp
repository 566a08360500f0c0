/*
 * Takes the character through a death, a respawn, a broken shield, a win and the first tutorial
 * move. Each test raises a game event, calls a controller or presses a key, then runs frames and
 * reads the scene back: layer, active meshes, effects, animator state and position. Checks placed
 * directly after a call with no frame between them require the change to happen inside that call,
 * while animator states are read only after a few frames. The win test follows one long sequence
 * in which each wait is worked out from the saucer's distance and speed.
 */
#include "gameplay/player_controller.hpp"

#include "room_fixture.hpp"

#include "gameplay/effect_destroy.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/physics_layers.hpp"
#include "gameplay/player_outfit.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/ufo.hpp"
#include "gameplay/ufo_event.hpp"
#include "gameplay/use_booster_event.hpp"

#include "core/event_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/render/mesh_renderer.hpp"

#include <cmath>
#include <optional>
#include <vector>

namespace {

using room::CharacterTest;

class PlayerEventsTest : public CharacterTest {
protected:
    // Picks out live effects by object name, "Effect/" followed by the type's string, so the
    // counts in these tests depend on effects being named that way.
    std::vector<engine::SceneObject*> Effects(GameEffectType type) {
        std::vector<engine::SceneObject*> out;
        for (EffectDestroy* e : Live<EffectDestroy>()) {
            if (e->gameObject().name == "Effect/" + std::string(ToString(type))) {
                out.push_back(&e->gameObject());
            }
        }
        return out;
    }
    engine::Animator& Anim() { return *Player().GetComponent<engine::Animator>(); }
};

TEST_F(PlayerEventsTest, ADeathShowsTheDeadLookAndBleedsOnce) {
    Frames(10);
    Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{});
    // No frame has run since Raise(), so the layer and the hidden upper body have to be set by the
    // event's listener itself; the "Die" state gets two frames.
    EXPECT_EQ(Player().gameObject().layer(), PhysicsLayers::PLAYER_DEAD);
    EXPECT_FALSE(Player().playerOutfit->upperAliveMesh.front()->gameObject().activeSelf());
    Frames(2);
    EXPECT_TRUE(Anim().IsInState("Die"));
    Frames(60);
    // The clip's events: the blood pool, then the soul.
    ASSERT_TRUE(Player().bloodPool);
    EXPECT_EQ(Effects(GameEffectType::BloodPool).size(), 1u);
    EXPECT_EQ(Effects(GameEffectType::Soul).size(), 1u);
    Player().SpawnBloodEffect();
    Player().SpawnBloodEffect();
    EXPECT_EQ(Effects(GameEffectType::BloodPool).size(), 1u) << "two blood effects in one death leave one pool";
    const engine::Vector3 at = Player().bloodPool->transform().position();
    EXPECT_EQ(at, Player().bloodTrans->position());
    // The pool lies on the floor; standing up it reads as a red block
    // behind the fallen hero.
    std::vector<engine::MeshRenderer*> discs;
    Player().bloodPool->GetComponentsInChildren(discs);
    ASSERT_FALSE(discs.empty());
    for (const engine::MeshRenderer* disc : discs) {
        // up() is the disc's own axis in world space. A y near 0 means the axis lies flat, and a
        // forward y near 1 or -1 means the local z side points up or down. fabs() lets a disc that
        // is turned over pass as well.
        EXPECT_LT(std::fabs(disc->transform().up().y), 0.1f) << "the disc's axis runs along the floor";
        EXPECT_GT(std::fabs(disc->transform().forward().y), 0.9f) << "its thinnest side is its height";
    }

    // The respawn has to remove the pool from the scene and also empty the bloodPool reference,
    // both before the next frame.
    Manager().RespawnPlayer();
    EXPECT_TRUE(Effects(GameEffectType::BloodPool).empty());
    EXPECT_FALSE(Player().bloodPool);
}

TEST_F(PlayerEventsTest, ARespawnPutsTheCharacterBackAliveAtTheStart) {
    Frames(5);
    Teleport({3.0f, -3.5f, 0.0f});
    // Kept from before the respawn, because the expected facing is relative: this rotation
    // followed by 90 degrees about y, not a fixed direction.
    const engine::Quaternion before = Body().rotation();
    Zelmar::Core::EventManager::Instance().Raise(ReviveEvent{});
    // Raised first, so that finding the shield hidden later shows that RespawnPlayer() took it
    // down.
    Player().ShowShield();
    Frames(5);
    Manager().RespawnPlayer();
    ASSERT_TRUE(Controller().respawnPoint);
    EXPECT_EQ(Body().position(), Controller().respawnPoint->position()) << "the level controller's start point";
    EXPECT_LT(engine::Quaternion::Angle(Body().rotation(), before * engine::Quaternion::Euler(0.0f, 90.0f, 0.0f)),
              0.1f)
        << "a quarter turn from where it faced";
    EXPECT_EQ(Player().gameObject().layer(), PhysicsLayers::DEFAULT);
    EXPECT_FALSE(Player().shield->activeSelf());
    EXPECT_TRUE(Player().mesh->activeSelf());
    EXPECT_TRUE(Mover().enabled());
    EXPECT_TRUE(Player().playerOutfit->upperAliveMesh.front()->gameObject().activeSelf());
    Frames(2);
    EXPECT_TRUE(Anim().IsInState("Idle"));
}

TEST_F(PlayerEventsTest, TheShieldComesWithItsBoosterAndBreaksWithAFlash) {
    // The event carries the slot of the booster used; a slot other than the shield's must leave
    // the shield off.
    UseBoosterEvent::Trigger(UseBoosterEvent::BONUS_COIN_SLOT);
    EXPECT_FALSE(Player().shield->activeSelf());
    UseBoosterEvent::Trigger(UseBoosterEvent::SHIELD_SLOT);
    EXPECT_TRUE(Player().shield->activeSelf());
    Player().HideShield();
    EXPECT_FALSE(Player().shield->activeSelf());
    const std::vector<engine::SceneObject*> flashes = Effects(GameEffectType::Shield_Explosion);
    ASSERT_EQ(flashes.size(), 1u);
    // Half a unit along negative z, the side the camera is on, so the flash sits in front of the
    // body.
    EXPECT_EQ(flashes.front()->transform().position(), Body().position() + engine::Vector3(0.0f, 0.0f, -0.5f));
}

TEST_F(PlayerEventsTest, TheWinPoseThenTheUfoCarriesTheCharacterOff) {
    Play(1, 1);
    Frames(30);
    UFO& ufo = *room.ufo;
    const engine::Vector3 start = ufo.transform().position();
    // Empty until the callback runs, which tells "not called yet" apart from a call with 0 points.
    std::optional<int> panelShowed;
    ufo.showWinPanel = [&panelShowed](int points) { panelShowed = points; };
    std::optional<engine::Vector3> stoppedAt;
    // The listener writes to a local, so it has to be removed before the test returns. The address
    // of stoppedAt identifies it: the removal at the end passes the same address and no callback.
    Zelmar::Core::EventManager::Instance().AddListener(Zelmar::Core::EventDelegate<UfoEvent>(
        &stoppedAt, [&stoppedAt](const UfoEvent& e) { stoppedAt = e.ufoPos; }));

    // Read before WinGame(), since the saucer later carries the body away and the hover point is
    // worked out from where it stood.
    const engine::Vector3 feet = Body().position();
    Controller().WinGame();
    EXPECT_EQ(Player().gameObject().layer(), PhysicsLayers::PLAYER_DEAD);
    EXPECT_LT(engine::Quaternion::Angle(Body().rotation(), engine::Quaternion::Euler(0.0f, 200.0f, 0.0f)), 0.1f);
    EXPECT_TRUE(ufo.ufoTrail->gameObject().activeSelf());
    Frames(2);
    EXPECT_TRUE(Anim().IsInState("Win"));

    const engine::Vector3 over{feet.x, feet.y + UFO::HOVER_HEIGHT, 0.0f};
    // Despite its name, duration divides a distance here and so acts as a speed: 10 units at a
    // duration of 5 take 2 seconds.
    const float arrival = engine::Vector3::Distance(start, over) / ufo.duration;
    // The extra 0.05 seconds is three frames at 60 a second, which absorbs the rounding of the
    // flight time to whole frames.
    Seconds(arrival + 0.05f);
    ASSERT_TRUE(stoppedAt.has_value());
    EXPECT_LT(engine::Vector3::Distance(*stoppedAt, over), 1e-3f);
    EXPECT_TRUE(ufo.ufoLight->isPlaying());
    EXPECT_FALSE(Mover().enabled());
    Frames(2);
    EXPECT_TRUE(Anim().IsInState("Falling"));

    // After another 2.55 seconds the body must sit 1.5 units below the stopping point with its
    // mesh hidden, and the win panel must still be waiting.
    Seconds(1.5f + 1.0f + 0.05f);
    EXPECT_FALSE(Player().mesh->activeSelf()) << "inside the saucer";
    EXPECT_LT(engine::Vector3::Distance(Body().position(), *stoppedAt - engine::Vector3(0.0f, 1.5f, 0.0f)), 1e-3f);
    EXPECT_FALSE(panelShowed.has_value());

    // The second leg runs from the hover point to endPoint at the same speed. Only when it is over
    // may the panel open, with the controller's winScore, and the saucer return to its start.
    const float away = engine::Vector3::Distance(*stoppedAt, ufo.endPoint->position()) / ufo.duration;
    Seconds(away + 0.1f);
    ASSERT_TRUE(panelShowed.has_value());
    EXPECT_EQ(*panelShowed, Controller().winScore);
    EXPECT_EQ(ufo.transform().position(), start) << "back at its start for the next win";
    EXPECT_FALSE(ufo.ufoTrail->gameObject().activeSelf());
    Zelmar::Core::EventManager::Instance().RemoveListener(Zelmar::Core::EventDelegate<UfoEvent>(&stoppedAt, nullptr));
}

TEST_F(PlayerEventsTest, TheFirstMoveEndsTheMoveTutorialsStep) {
    int step = 2;
    int ended = 0;
    // The first function reports the current tutorial step and the second is called to end it. The
    // step is asked for again on later input, so changing the variable is enough: ended stays 0
    // through the press at step 2 and becomes 1 with the press at step 3.
    MoveTutorialLink::Connect([&step] { return step; }, [&ended] { ++ended; });
    Press("<Keyboard>/d");
    Frames(1);
    Release("<Keyboard>/d");
    Frames(1);
    EXPECT_EQ(ended, 0) << "not at another step";
    step = 3;
    Press("<Keyboard>/d");
    Frames(1);
    EXPECT_EQ(ended, 1);
    Release("<Keyboard>/d");
    Frames(1);
    EXPECT_EQ(ended, 1) << "a release reads no movement";
}

} // namespace
