/*
 * Checks that trigger colliders send enter, stay and exit to the behaviours on both objects, and
 * that contact follows the true shapes. The first fixture puts a trap at the origin and a player
 * far off; its tests move or alter one of them, run fixed steps and read the contact counters.
 * Messages come from fixed steps, so a change shows after the next step and not at once. The shape
 * pair test builds two colliders per case, steps the physics world directly and reads its contact
 * count instead of messages.
 */
#include "engine_fixture.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

#include <functional>
#include <string>
#include <vector>

using engine::BoxCollider;
using engine::Collider;
using engine::Physics;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Time;
using engine::Vector3;

namespace {

// Counts the contacts its object receives and notes who they were with.
class ContactCounter final : public engine::Behaviour {
public:
    int enters = 0;
    int stays = 0;
    int exits = 0;
    // Entries read event:name with the name of the other side, such as enter:player, in order of
    // arrival, so a test can check the sequence as well as the totals.
    std::vector<std::string> journal;

protected:
    void OnTriggerEnter(Collider& other) override { Note("enter", other, enters); }
    void OnTriggerStay(Collider& other) override { Note("stay", other, stays); }
    void OnTriggerExit(Collider& other) override { Note("exit", other, exits); }

private:
    // The counter comes in by reference, so the three handlers share this body and the tallies
    // cannot drift from the journal.
    void Note(const char* what, Collider& other, int& counter) {
        ++counter;
        journal.push_back(std::string(what) + ":" + other.name());
    }
};

class PhysicsTriggerTest : public EngineTest {
protected:
    // A trigger box (a trap) at the origin and a solid ball (the player) far away.
    void SetUp() override {
        EngineTest::SetUp();
        trap = SceneObject::Create("trap");
        trapBox = &trap->AddComponent<BoxCollider>(Vector3::zero(), Vector3::one());
        // A contact needs a trigger on at least one side. The player's ball stays solid, so
        // clearing this flag silences the pair.
        trapBox->SetIsTrigger(true);
        trapCounter = &trap->AddComponent<ContactCounter>();
        player = SceneObject::Create("player");
        player->transform().SetPosition(FAR);
        playerBall = &player->AddComponent<SphereCollider>(Vector3::zero(), 0.5f);
        playerCounter = &player->AddComponent<ContactCounter>();
    }
    // Ticks until `n` more fixed steps have run.
    void FixedSteps(int64_t n) {
        // A frame may run no fixed step, so the loop watches the engine's own count instead of
        // ticking n frames. If that count stood still the loop would not end, so the time scale
        // test uses Frames while time is frozen.
        int64_t target = Time::fixedStepCount + n;
        while (Time::fixedStepCount < target) {
            Frames(1);
        }
    }
    static constexpr Vector3 FAR{50.0f, 0.0f, 0.0f};
    SceneObject* trap = nullptr;
    BoxCollider* trapBox = nullptr;
    ContactCounter* trapCounter = nullptr;
    SceneObject* player = nullptr;
    SphereCollider* playerBall = nullptr;
    ContactCounter* playerCounter = nullptr;
};

TEST_F(PhysicsTriggerTest, EnterThenStayOnEveryFixedStepThenExitOnBothObjects) {
    FixedSteps(2);
    EXPECT_EQ(trapCounter->enters, 0);

    // The ball's near side lies at 0.8 - 0.5 = 0.3, inside the box face at 0.5, so the two overlap
    // by 0.2.
    player->transform().SetPosition({0.8f, 0.0f, 0.0f}); // a plain transform write
    FixedSteps(1);
    EXPECT_EQ(trapCounter->journal, (std::vector<std::string>{"enter:player"}));
    EXPECT_EQ(playerCounter->journal, (std::vector<std::string>{"enter:trap"}));

    // The entering step sends no stay of its own, so seven further steps give exactly seven.
    FixedSteps(7);
    EXPECT_EQ(trapCounter->enters, 1);
    EXPECT_EQ(trapCounter->stays, 7);
    EXPECT_EQ(playerCounter->stays, 7);

    player->transform().SetPosition(FAR);
    // The step that finds them apart sends exit in place of a stay, so the stays remain at 7
    // below.
    FixedSteps(1);
    EXPECT_EQ(trapCounter->exits, 1);
    EXPECT_EQ(playerCounter->journal.back(), "exit:trap");
    FixedSteps(3);
    EXPECT_EQ(trapCounter->stays, 7);
    EXPECT_EQ(trapCounter->exits, 1);
}

TEST_F(PhysicsTriggerTest, FramesWithoutAFixedStepSendNothingAndTimeScaleZeroFreezesContacts) {
    player->transform().SetPosition(Vector3::zero());
    FixedSteps(1);
    ASSERT_EQ(trapCounter->enters, 1);
    int64_t stepsBefore = Time::fixedStepCount;
    Frames(60);
    EXPECT_EQ(trapCounter->stays, Time::fixedStepCount - stepsBefore)
        << "one stay per fixed step, not per frame";

    int staysBefore = trapCounter->stays;
    Time::timeScale = 0.0f;
    Frames(30);
    // Moving away while time is frozen leaves the contact open; the exit comes with the first
    // fixed step after the scale is restored.
    player->transform().SetPosition(FAR);
    Frames(30);
    EXPECT_EQ(trapCounter->stays, staysBefore);
    EXPECT_EQ(trapCounter->exits, 0);
    Time::timeScale = 1.0f;
    FixedSteps(1);
    EXPECT_EQ(trapCounter->exits, 1);
}

TEST_F(PhysicsTriggerTest, TwoSolidsNeverReportButTwoTriggersDoOncePerStep) {
    trapBox->SetIsTrigger(false);
    player->transform().SetPosition(Vector3::zero());
    FixedSteps(3);
    EXPECT_EQ(trapCounter->enters + trapCounter->stays, 0);

    trapBox->SetIsTrigger(true);
    // With triggers on both sides the pair must still count once: three steps give each object one
    // enter and two stays, not double.
    playerBall->SetIsTrigger(true);
    FixedSteps(3);
    EXPECT_EQ(trapCounter->enters, 1);
    EXPECT_EQ(trapCounter->stays, 2);
    EXPECT_EQ(playerCounter->enters, 1);
    EXPECT_EQ(playerCounter->stays, 2);
}

TEST_F(PhysicsTriggerTest, OnlyInteractingLayersMeetAndAMatrixChangeEndsTheContact) {
    trap->SetLayer(10);
    player->SetLayer(13);
    Physics::IgnoreLayerCollision(10, 13);
    player->transform().SetPosition(Vector3::zero());
    FixedSteps(2);
    EXPECT_EQ(trapCounter->enters, 0);

    // Passing false lifts the ignore, and the contact then begins although neither object has
    // moved.
    Physics::IgnoreLayerCollision(10, 13, false);
    FixedSteps(1);
    EXPECT_EQ(trapCounter->enters, 1);
    // The player turning "dead" (a layer the trap ignores) ends the contact.
    Physics::IgnoreLayerCollision(10, 12);
    // Layers 10 and 12 already ignore each other, so the layer change alone ends the contact. Both
    // objects are still active, so both hear an exit, unlike after a deactivation.
    player->SetLayer(12);
    FixedSteps(1);
    EXPECT_EQ(trapCounter->exits, 1);
    EXPECT_EQ(playerCounter->exits, 1);
}

TEST_F(PhysicsTriggerTest, DeactivatingOrDisablingEndsContactsSilentlyAndComingBackEntersAgain) {
    player->transform().SetPosition(Vector3::zero());
    FixedSteps(1);
    ASSERT_EQ(trapCounter->enters, 1);

    // Deactivation drops the contact without an exit, so a handler cannot rely on each enter being
    // followed by one.
    player->SetActive(false);
    FixedSteps(2);
    EXPECT_EQ(trapCounter->exits, 0);
    EXPECT_EQ(trapCounter->stays, 0);
    player->SetActive(true);
    FixedSteps(1);
    EXPECT_EQ(trapCounter->enters, 2);

    trapBox->SetEnabled(false);
    FixedSteps(2);
    EXPECT_EQ(trapCounter->exits, 0);
    EXPECT_EQ(playerCounter->stays, 0);
    trapBox->SetEnabled(true);
    FixedSteps(1);
    // The player has entered three times: at the first touch, after its own reactivation and after
    // the box was enabled again.
    EXPECT_EQ(playerCounter->enters, 3);

    engine::Destroy(player);
    FixedSteps(2);
    EXPECT_EQ(trapCounter->exits, 0);
    // Missing messages alone would not show that the record of the pair is gone, so the world is
    // asked too.
    EXPECT_EQ(engine::PhysicsWorld::Get().contactCount(), 0);
}

TEST_F(PhysicsTriggerTest, DisabledBehavioursAndCollidersOnTheSameObjectGetNothing) {
    auto& sleeper = player->AddComponent<ContactCounter>();
    sleeper.SetEnabled(false);
    // A second, solid collider on the trap object itself is not a contact.
    trap->AddComponent<SphereCollider>(Vector3::zero(), 1.0f);
    player->transform().SetPosition(Vector3::zero());
    FixedSteps(2);
    EXPECT_EQ(playerCounter->enters, 1);
    EXPECT_EQ(sleeper.enters + sleeper.stays, 0);
    // The added sphere overlaps the player's ball as well, but two solids do not report, so only
    // the box's enter and stay appear.
    EXPECT_EQ(trapCounter->journal, (std::vector<std::string>{"enter:player", "stay:player"}));
}

TEST_F(PhysicsTriggerTest, AHandlerThatRemovesItsObjectStopsFurtherContacts) {
    // A collectible returns to its pool (deactivates) on first touch.
    class Collectible final : public engine::Behaviour {
    protected:
        // This switches the trap off while the touch is still being delivered. The player must get
        // its enter all the same, and then neither stay nor exit, as deactivation is silent.
        void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
    };
    trap->AddComponent<Collectible>();
    player->transform().SetPosition(Vector3::zero());
    FixedSteps(3);
    EXPECT_EQ(playerCounter->enters, 1) << "the other side still hears the touch";
    EXPECT_EQ(playerCounter->stays, 0);
    EXPECT_EQ(playerCounter->exits, 0);
}

TEST_F(PhysicsTriggerTest, ACharacterMoverWalkingIntoATrapIsDetected) {
    engine::Destroy(player);
    SceneObject* hero = SceneObject::Create("hero");
    hero->transform().SetPosition({-3.0f, 0.0f, 0.0f});
    auto& mover = hero->AddComponent<engine::CharacterMover>();
    auto& heroCounter = hero->AddComponent<ContactCounter>();
    FixedSteps(1);
    // Twenty moves of 0.2 cover at most 4 units, from -3 to 1, enough to cross the trap. Stopping
    // at the first enter lets the last check read where the hero was at that moment.
    for (int i = 0; i < 20 && trapCounter->enters == 0; ++i) {
        mover.Move({0.2f, 0.0f, 0.0f});
        FixedSteps(1);
    }
    EXPECT_EQ(trapCounter->journal.front(), "enter:hero");
    EXPECT_EQ(heroCounter.enters, 1);
    // The trap's near face is at -0.5, so a touch noticed in time comes before the hero's centre
    // reaches 0.
    EXPECT_LT(hero->transform().position().x, 0.0f) << "the trigger did not block it early";
}

TEST_F(PhysicsTriggerTest, AnInstantiatedTriggerJoinsContactsOnTheNextStep) {
    engine::Template diamond{"Diamond", [](SceneObject& root) {
                                 auto& s = root.AddComponent<SphereCollider>(Vector3::zero(), 0.3f);
                                 s.SetIsTrigger(true);
                                 root.AddComponent<ContactCounter>();
                             }};
    // The copy appears 0.2 from the player's centre, well within the summed radii of 0.3 + 0.5.
    SceneObject* copy = engine::Instantiate(diamond, {50.0f, 0.2f, 0.0f}, engine::Quaternion::identity());
    FixedSteps(1);
    auto* counter = copy->GetComponent<ContactCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->journal.front(), "enter:player");
}

struct ShapePairCase {
    const char* what;
    std::function<void(SceneObject&)> first;
    std::function<void(SceneObject&)> second;
    Vector3 secondAt;
    bool touching;
};

// Turned by 45 degrees, the unit box has its faces 0.5 out along the diagonals and its corners
// about 0.707 out along x and y.
void TurnedBox(SceneObject& o) {
    o.transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 45.0f));
    o.AddComponent<BoxCollider>().SetIsTrigger(true);
}
// The length of 6 includes the round ends: the tip is 3 from the centre and the straight core ends
// at 2.75.
void Rod(SceneObject& o, engine::CapsuleDirection axis) {
    o.AddComponent<engine::CapsuleCollider>(Vector3::zero(), 0.25f, 6.0f, axis).SetIsTrigger(true);
}
void Cube(SceneObject& o) {
    o.AddComponent<BoxCollider>().SetIsTrigger(true);
}
void Pebble(SceneObject& o) {
    o.AddComponent<SphereCollider>(Vector3::zero(), 0.3f).SetIsTrigger(true);
}

class PhysicsShapePairTest : public EngineTest {};

TEST_F(PhysicsShapePairTest, TriggerContactsFollowTheTrueShapesNotTheirBounds) {
    using engine::CapsuleDirection;
    // The offsets sit close to the limit. Turned boxes at (0.6, 0.6) are 0.85 apart along the
    // diagonal, less than 0.5 + 0.5; at (1.1, 1.1) they are 1.56 apart, yet their bounds still
    // meet since 1.1 is below 1.41. Crossed rods touch below 0.25 + 0.25 = 0.5. The pebble at
    // (3.35, 0.1) is 0.61 from the core's end, beyond 0.25 + 0.3 = 0.55.
    const ShapePairCase cases[] = {
        {"turned boxes edge to edge", TurnedBox, TurnedBox, {0.6f, 0.6f, 0.0f}, true},
        {"turned boxes apart though their bounds meet", TurnedBox, TurnedBox, {1.1f, 1.1f, 0.0f}, false},
        {"cube and turned box corner in", Cube, TurnedBox, {1.2f, 0.0f, 0.0f}, true},
        {"rod through a cube's side",
         [](SceneObject& o) { Rod(o, CapsuleDirection::X); },
         Cube,
         {0.0f, 0.7f, 0.0f},
         true},
        {"rod under a cube",
         [](SceneObject& o) { Rod(o, CapsuleDirection::X); },
         Cube,
         {0.0f, 0.8f, 0.0f},
         false},
        {"crossed rods",
         [](SceneObject& o) { Rod(o, CapsuleDirection::X); },
         [](SceneObject& o) { Rod(o, CapsuleDirection::Z); },
         {1.0f, 0.45f, 1.0f},
         true},
        {"crossed rods a hair apart",
         [](SceneObject& o) { Rod(o, CapsuleDirection::X); },
         [](SceneObject& o) { Rod(o, CapsuleDirection::Z); },
         {1.0f, 0.55f, 1.0f},
         false},
        {"pebble at a rod's tip",
         [](SceneObject& o) { Rod(o, CapsuleDirection::X); },
         Pebble,
         {3.2f, 0.0f, 0.0f},
         true},
        {"pebble beyond a rod's tip",
         [](SceneObject& o) { Rod(o, CapsuleDirection::X); },
         Pebble,
         {3.35f, 0.1f, 0.0f},
         false},
        {"pebble off a turned box's corner", TurnedBox, Pebble, {0.85f, 0.85f, 0.0f}, false},
    };
    for (const ShapePairCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous pair, which would otherwise add to the contact count.
        engine::Engine::Instance().Reset();
        c.first(*SceneObject::Create("first"));
        SceneObject* second = SceneObject::Create("second");
        second->transform().SetPosition(c.secondAt);
        c.second(*second);
        engine::PhysicsWorld::Get().FixedStep(Time::fixedDeltaTime);
        EXPECT_EQ(engine::PhysicsWorld::Get().contactCount(), c.touching ? 1 : 0);
    }
}

} // namespace
