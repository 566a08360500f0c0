/*
 * Checks that a Ref turns absent as soon as its target is destroyed, whether an object or a
 * component, and stays so when the slot is reused. Removal from storage is looked at only after a
 * frame has run.
 */
#include "engine_fixture.hpp"

#include "engine/object.hpp"
#include "engine/template.hpp"

using engine::Ref;
using engine::SceneObject;

class RefTest : public EngineTest {};

TEST_F(RefTest, ReadsAbsentAfterDestructionAndNeverMatchesAReusedSlot) {
    auto* a = SceneObject::Create("a");
    Ref<SceneObject> ra(a);
    int id = a->GetInstanceID();
    EXPECT_TRUE(ra);
    engine::Destroy(a);
    EXPECT_FALSE(ra);
    Frames(1);
    // The freed slot is reused by the next object; the old Ref must not see it.
    auto* b = SceneObject::Create("b");
    EXPECT_FALSE(ra);
    EXPECT_NE(b->GetInstanceID(), id);
    Ref<SceneObject> rb(b);
    EXPECT_EQ(rb.Get(), b);
    Ref<SceneObject> none;
    EXPECT_FALSE(none);
}

TEST_F(RefTest, DestroyingAComponentLeavesItsObject) {
    auto* o = SceneObject::Create("o");
    auto& p = o->AddComponent<Probe>(&j, "p");
    Ref<Probe> rp(&p);
    engine::Destroy(&p);
    EXPECT_FALSE(rp);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(j, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
    Frames(1);
    EXPECT_EQ(o->components().size(), 1u); // only the transform
    // An object cannot lose its transform; the attempt is answered with one error line.
    engine::Destroy(&o->transform());
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

TEST_F(RefTest, DelayedDestroyWaitsForGameTime) {
    auto* o = SceneObject::Create("o");
    Ref<SceneObject> r(o);
    engine::Destroy(o, 0.5f);
    // Half a second is 30 frames of 1/60, so the object must outlive the 29th and be gone after
    // the 30th.
    Frames(29);
    EXPECT_TRUE(r);
    Frames(1);
    EXPECT_FALSE(r);
}
