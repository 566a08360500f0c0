/*
 * Checks that platforms can be jumped through from below and stood on from above, which rests on
 * moving each between a solid and an inactive layer. The first tests call SetTriggerPlatform
 * directly and compare the layers of all platforms, then read the collision matrix that gives
 * those layers their effect. The play tests move a real character by key presses and look at where
 * it lands and which platform has become solid. The last entry of the room's platforms is the
 * floor: it keeps its own layer throughout and is treated apart in the loops.
 */
#include "gameplay/map_controller.hpp"
#include "gameplay/physics_layers.hpp"

#include "room_fixture.hpp"

#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <vector>

namespace {

using room::CharacterTest;
using room::RoomTest;

constexpr int PLATFORM = PhysicsLayers::PLATFORM;
constexpr int INACTIVE = PhysicsLayers::INACTIVE_PLATFORM;

class MapPlatformTest : public RoomTest {
protected:
    // Same order as the room's platforms, so an index means the same in both and the last entry is
    // the floor.
    std::vector<int> Layers() {
        std::vector<int> out;
        for (const auto& p : Room().platforms) {
            out.push_back(p->gameObject().layer());
        }
        return out;
    }
};

TEST_F(MapPlatformTest, TriggeringMakesExactlyThatPlatformSolid) {
    BuildRoom();
    const size_t count = Room().platforms.size();
    // Read before anything is triggered, so that a later change of the floor's layer would show.
    const int floorLayer = Room().platforms.back()->gameObject().layer();
    EXPECT_EQ(Spawner().platforms.size(), count - 1) << "every platform but the last can be triggered";
    // The first, one in the middle and the last that can be triggered. With 12 platforms these are
    // 0, 4 and 10, and 11 is the floor. Each round also checks that the previous choice went back
    // to inactive.
    for (size_t chosen : {size_t{0}, size_t{4}, count - 2}) {
        SCOPED_TRACE(chosen);
        Spawner().SetTriggerPlatform(&Room().platforms[chosen]->gameObject());
        const std::vector<int> layers = Layers();
        // Stops before the floor; writing i + 1 < count also avoids subtracting from an unsigned
        // size.
        for (size_t i = 0; i + 1 < count; ++i) {
            EXPECT_EQ(layers[i], i == chosen ? PLATFORM : INACTIVE) << "platform " << i;
        }
        EXPECT_EQ(layers.back(), floorLayer) << "the last platform keeps its own layer";
    }
}

TEST_F(MapPlatformTest, AnUnlistedObjectChangesNothing) {
    BuildRoom();
    // One platform is made solid first, otherwise a call that wrongly cleared them all could pass
    // unnoticed.
    Spawner().SetTriggerPlatform(&Room().platforms[2]->gameObject());
    const std::vector<int> before = Layers();
    Spawner().SetTriggerPlatform(engine::SceneObject::Create("Elsewhere"));
    Spawner().SetTriggerPlatform(nullptr);
    EXPECT_EQ(Layers(), before);
}

TEST_F(MapPlatformTest, TheFloorUnderTheCharacterLeavesNoPlatformSolid) {
    BuildRoom();
    const int floorLayer = Room().platforms.back()->gameObject().layer();
    Spawner().SetTriggerPlatform(&Room().platforms[2]->gameObject());
    // The floor is not among the spawner's platforms either, yet unlike an unknown object it does
    // clear the solid one.
    Spawner().SetTriggerPlatform(&Room().platforms.back()->gameObject());
    const std::vector<int> layers = Layers();
    for (size_t i = 0; i + 1 < layers.size(); ++i) {
        EXPECT_EQ(layers[i], INACTIVE) << "platform " << i;
    }
    EXPECT_EQ(layers.back(), floorLayer) << "the floor keeps its own layer";
}

TEST_F(MapPlatformTest, OnlyTheSolidPlatformBlocksTheLivingCharacter) {
    // The collision matrix of data/physics.json, applied with the room.
    BuildRoom();
    // True means that the two layers pass through each other. Layer 0 is the living character and
    // 13 the dead one; both meet the solid layer and both pass the inactive one.
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, PLATFORM));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(0, INACTIVE));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(13, INACTIVE));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(13, PLATFORM)) << "a dead character still lies on it";
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, 3)) << "floor and walls always stop it";
    EXPECT_EQ(engine::LayerMask::LayerToName(12), "Platform");
    EXPECT_EQ(engine::LayerMask::LayerToName(13), "PlayerDead");
}

// Plays the room with simulated keys and real physics frames, so the results depend on jump
// height, run speed and platform layout together.
class RoomPlayTest : public CharacterTest {
protected:
    struct Surface {
        std::string name;
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        engine::SceneObject* object = nullptr;
    };

    // Keeps the order of the room's platforms. Edges come from centre and scale: a centre at x 2
    // with width 3 spans 0.5 to 3.5, and the top lies half the height above the centre.
    std::vector<Surface> Surfaces() {
        std::vector<Surface> out;
        for (const auto& p : Room().platforms) {
            const engine::Vector3 c = p->position();
            const engine::Vector3 s = p->localScale();
            out.push_back({p->gameObject().name, c.x - 0.5f * s.x, c.x + 0.5f * s.x, c.y + 0.5f * s.y, &p->gameObject()});
        }
        return out;
    }

    bool StandsOn(const Surface& target) {
        const engine::Vector3 feet = Body().position();
        // The feet may be 0.05 off the top, and the body's centre may hang up to 0.4 past an edge,
        // since a character can stand with only part of its width on the platform.
        return Player().IsGrounded() && std::fabs(feet.y - target.top) < 0.05f && feet.x > target.left - 0.4f &&
               feet.x < target.right + 0.4f;
    }

    // From rest at x on `from`, run toward `to` and jump once; true when the
    // character comes to stand on `to`.
    bool TryJump(const Surface& from, const Surface& to, float x, float airDelayFrames) {
        // Keys still held from an earlier step would steer this attempt.
        Release("<Keyboard>/a");
        Release("<Keyboard>/d");
        Release("<Keyboard>/space");
        // Set down just above the surface and given 20 frames to settle. If the character does not
        // come to rest on the source, the attempt counts as failed and no jump is made.
        Teleport({x, from.top + 0.02f, 0.0f});
        Frames(20);
        if (!StandsOn(from)) {
            return false;
        }
        const float goal = 0.5f * (to.left + to.right);
        const bool right = goal > x;
        const char* key = right ? "<Keyboard>/d" : "<Keyboard>/a";
        Press("<Keyboard>/space");
        // One frame has to run between press and release for the game to see the key down.
        Frames(1);
        Release("<Keyboard>/space");
        // Rising straight up for a while first can clear an edge that would stop a character
        // moving sideways from the start.
        Frames(static_cast<int>(airDelayFrames));
        bool holding = false;
        for (int frame = 0; frame < 150; ++frame) {
            const float bodyX = Body().position().x;
            // The key is let go once the body is 0.45 inside both edges, so on a platform from 0
            // to 3 that is between 0.45 and 2.55. The holding flag makes each press and release
            // happen once per change.
            const bool over = bodyX > to.left + 0.45f && bodyX < to.right - 0.45f;
            if (!over && !holding && std::fabs(goal - bodyX) > 0.1f) {
                Press(key);
                holding = true;
            } else if (over && holding) {
                Release(key);
                holding = false;
            }
            Frames(1);
            // The first frames are left out so that the landing is judged only after the jump is
            // under way. Standing there is not enough: the target must also have become the solid
            // platform.
            if (frame > 10 && StandsOn(to)) {
                Release(key);
                return to.object->layer() == PLATFORM;
            }
        }
        Release(key);
        return false;
    }
};

TEST_F(RoomPlayTest, EveryPlatformCanBeReachedByJumping) {
    const std::vector<Surface> surfaces = Surfaces();
    const size_t floor = surfaces.size() - 1;
    // Grows the set of reachable platforms from the floor until a full pass adds nothing. Each
    // platform added can serve as a source for those still missing, so routes of several jumps are
    // found without being listed.
    std::set<size_t> reached{floor};
    std::ostringstream routes;
    bool grew = true;
    while (grew) {
        grew = false;
        for (size_t t = 0; t < floor; ++t) {
            if (reached.count(t)) {
                continue;
            }
            const Surface& to = surfaces[t];
            // Loops over a copy, because the set itself is added to inside the body.
            for (size_t s : std::vector<size_t>(reached.begin(), reached.end())) {
                const Surface& from = surfaces[s];
                const float rise = to.top - from.top;
                // Only upward jumps of at most 4 units are tried: from a top at 1 to one at 3.5 is
                // a rise of 2.5 and is tried, to one at 5.5 is 4.5 and is skipped. This keeps
                // hopeless attempts from costing simulated time.
                if (rise <= 0.0f || rise > 4.0f) {
                    continue;
                }
                bool made = false;
                // Start points across the source (inside the walls), nearest to the target first.
                std::vector<float> starts;
                for (float f : {0.15f, 0.5f, 0.85f}) {
                    // A source from -8 to 8 gives -5.6, 0 and 5.6, and the outer two are pulled in
                    // to -5.5 and 5.5.
                    const float x = std::clamp(from.left + f * (from.right - from.left), -5.5f, 5.5f);
                    starts.push_back(x);
                }
                const float goal = 0.5f * (to.left + to.right);
                std::sort(starts.begin(), starts.end(),
                          [goal](float a, float b) { return std::fabs(a - goal) < std::fabs(b - goal); });
                for (float x : starts) {
                    // Each start point is tried with steering at once and then after 12 frames;
                    // the first success ends the search for this pair.
                    for (float delay : {0.0f, 12.0f}) {
                        if (TryJump(from, to, x, delay)) {
                            made = true;
                            routes << from.name << " -> " << to.name << " from x " << x << "\n";
                            break;
                        }
                    }
                    if (made) {
                        break;
                    }
                }
                if (made) {
                    reached.insert(t);
                    grew = true;
                    break;
                }
            }
        }
    }
    for (size_t t = 0; t < floor; ++t) {
        // The routes found so far are printed with a failure, showing how far the chain of jumps
        // got.
        EXPECT_TRUE(reached.count(t)) << surfaces[t].name << " cannot be reached; found:\n" << routes.str();
    }
}

TEST_F(RoomPlayTest, StandingOnAPlatformMakesItTheSolidOne) {
    const std::vector<Surface> surfaces = Surfaces();
    // In the second round platform 1 is the solid one and 5 is inactive, so 5 has to turn solid
    // while the character drops the last 0.3 units.
    for (size_t i : {size_t{1}, size_t{5}}) {
        SCOPED_TRACE(surfaces[i].name);
        Teleport({0.5f * (surfaces[i].left + surfaces[i].right), surfaces[i].top + 0.3f, 0.0f});
        Frames(30);
        EXPECT_NEAR(Body().position().y, surfaces[i].top, 0.02f) << "landed instead of falling through";
        for (size_t j = 0; j + 1 < surfaces.size(); ++j) {
            EXPECT_EQ(surfaces[j].object->layer(), j == i ? PLATFORM : INACTIVE) << surfaces[j].name;
        }
    }
}

TEST_F(RoomPlayTest, AJumpFromTheFloorPassesThroughThePlatformJustLeft) {
    // Stand on the low left platform (it becomes the solid one), drop to the
    // floor under it and jump: the platform left behind must not stop the
    // head, and the character lands on top of it.
    const Surface low = Surfaces()[1];
    const float middle = 0.5f * (low.left + low.right);
    Teleport({middle, low.top + 0.02f, 0.0f});
    Frames(20);
    ASSERT_EQ(low.object->layer(), PLATFORM);
    Teleport({middle, -3.5f, 0.0f});
    Frames(10);
    // Only the floor contact can have cleared the platform, as it was solid a few frames ago.
    EXPECT_EQ(low.object->layer(), INACTIVE) << "standing on the floor, no platform is solid";
    Press("<Keyboard>/space");
    Frames(1);
    Release("<Keyboard>/space");
    // The peak is tracked frame by frame, since the end position alone would not say whether the
    // body rose above the platform or how it got there.
    float highest = Body().position().y;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        highest = std::max(highest, Body().position().y);
    }
    EXPECT_GT(highest, low.top) << "the head bumped into the platform above";
    EXPECT_NEAR(Body().position().y, low.top, 0.02f);
}

TEST_F(RoomPlayTest, ACharacterPassesUpThroughAPlatformThatIsNotUnderIt) {
    // Under the low left platform, on the floor: the jump goes through it
    // and the character lands on top.
    const Surface low = Surfaces()[1];
    Teleport({0.5f * (low.left + low.right), -3.5f, 0.0f});
    Frames(10);
    Press("<Keyboard>/space");
    Frames(1);
    Release("<Keyboard>/space");
    // 90 frames cover the rise through the platform and the fall back onto it. Unlike the test
    // before, the character has not stood on this platform first.
    Frames(90);
    EXPECT_NEAR(Body().position().y, low.top, 0.02f);
    EXPECT_EQ(low.object->layer(), PLATFORM);
}

} // namespace
