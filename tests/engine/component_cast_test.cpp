// Lookups by a class without a kind bit of its own remember what the cast
// answered for each dynamic type; the remembered answer must always be the
// cast's own, for relatives, for unrelated classes, and when many types
// share the small table.

#include "engine_fixture.hpp"

#include "engine/physics/box_collider.hpp"
#include "engine/transform.hpp"

#include <utility>
#include <vector>

namespace {

class Hazard : public engine::Behaviour {};
class Saw final : public Hazard {};
class Spike : public Hazard {};
class LongSpike final : public Spike {};
class Coin final : public engine::Behaviour {};

// Many distinct classes, to crowd the table.
template <int N>
class Filler final : public engine::Behaviour {};

using ComponentCastTest = EngineTest;

template <class T>
bool Same(engine::Component* c) {
    return engine::ComponentCast<T>(c) == dynamic_cast<T*>(c);
}

template <int... N>
void AddFillers(engine::SceneObject& o, std::integer_sequence<int, N...>) {
    (o.AddComponent<Filler<N>>(), ...);
}

TEST_F(ComponentCastTest, AnswersAsDynamicCastForEveryTypeEveryTime) {
    engine::SceneObject* o = engine::SceneObject::Create("Things");
    o->AddComponent<Saw>();
    o->AddComponent<Spike>();
    o->AddComponent<LongSpike>();
    o->AddComponent<Coin>();
    o->AddComponent<engine::BoxCollider>();
    AddFillers(*o, std::make_integer_sequence<int, 80>{});
    std::vector<engine::Component*> all;
    o->GetComponents<engine::Component>(all);
    ASSERT_GT(all.size(), 80u);
    int hazards = 0;
    // Twice round: the first asks the cast, the second the table.
    for (int round = 0; round < 2; ++round) {
        for (engine::Component* c : all) {
            EXPECT_TRUE(Same<Hazard>(c)) << "round " << round;
            EXPECT_TRUE(Same<Spike>(c)) << "round " << round;
            EXPECT_TRUE(Same<LongSpike>(c)) << "round " << round;
            EXPECT_TRUE(Same<Saw>(c)) << "round " << round;
            EXPECT_TRUE(Same<Coin>(c)) << "round " << round;
            EXPECT_TRUE(Same<Filler<7>>(c)) << "round " << round;
            hazards += engine::ComponentCast<Hazard>(c) != nullptr ? 1 : 0;
        }
    }
    EXPECT_EQ(hazards, 6) << "a saw, a spike and a long spike, found in both rounds";
    std::vector<Spike*> spikes;
    o->GetComponents<Spike>(spikes);
    EXPECT_EQ(spikes.size(), 2u) << "a long spike is a spike";
    const engine::Component* none = nullptr;
    EXPECT_EQ(engine::ComponentCast<const Hazard>(none), nullptr);
}

} // namespace
