#include "engine_fixture.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::AnimatorTransition;
using engine::SceneObject;

namespace {

constexpr float DT = 1.0f / 64.0f;

// Idle (looping, 0.5 s, "Step" at its middle) ⇄ Attack (one-shot, 1 s,
// "Fire" at 0.25 s and "EndAttack" at its end); "Attack" starts it, it goes
// back by itself at its end. Any state → Die on "Die"; Jump while "Jump".
std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>("Gorlo");
    c->AddTrigger("Attack").AddTrigger("Idle").AddTrigger("Die").AddBool("Jump");
    c->AddState({.name = "Idle", .length = 0.5f, .loop = true, .events = {{"Step", 0.5f, true}}});
    c->AddState({.name = "Attack", .length = 1.0f, .events = {{"Fire", 0.25f}, {"EndAttack", 1.0f}}});
    c->AddState({.name = "Die", .length = 0.5f});
    c->AddState({.name = "Jump", .length = 0.25f, .loop = true});
    c->AddTransition({.from = "Idle", .to = "Attack", .conditions = {AnimatorCondition::Trigger("Attack")}});
    c->AddTransition({.from = "Attack", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f});
    c->AddTransition({.from = "Idle", .to = "Jump", .conditions = {AnimatorCondition::BoolIs("Jump", true)}});
    c->AddTransition(
        {.from = "Jump", .to = "Idle", .conditions = {AnimatorCondition::BoolIs("Jump", false)}});
    c->AddAnyStateTransition(
        {.to = "Die", .conditions = {AnimatorCondition::Trigger("Die")}, .canTransitionToSelf = false});
    return c;
}

// Counts by-name messages, the fallback for unbound events.
class Listener final : public engine::Behaviour {
public:
    std::vector<std::string> messages;

protected:
    void ReceiveMessage(std::string_view name) override { messages.emplace_back(name); }
};

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = SceneObject::Create("gorlo");
        animator = &object->AddComponent<Animator>(MakeController());
        animator->BindEvent("Fire", [this] { fired.push_back(engine::Time::frameCount); });
        animator->BindEvent("EndAttack", [this] { ++ended; });
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / DT)), DT); }

    SceneObject* object = nullptr;
    Animator* animator = nullptr;
    std::vector<int64_t> fired;
    int ended = 0;
};

} // namespace

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesItsNormalisedTime) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    Seconds(0.125f);
    EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-5f);
    Seconds(0.5f);
    EXPECT_NEAR(animator->normalizedTime(), 1.25f, 1e-5f); // loops count on
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);
}

TEST_F(AnimatorTest, TriggerStartsTheAttackAndIsUsedUp) {
    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    Frames(1, DT);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
    EXPECT_NEAR(animator->normalizedTime(), DT, 1e-6f); // entered, then advanced one frame

    // A trigger no transition of the current state uses waits.
    animator->SetTrigger("Idle");
    Seconds(0.5f);
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    animator->ResetTrigger("Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Idle"));
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPlayAtTheirTime) {
    animator->SetTrigger("Attack");
    Frames(1, DT); // frame 1: Attack from 0 to 1/64
    Seconds(1.0f);
    // "Fire" at 0.25 s of the clip: the frame whose advance reaches it.
    EXPECT_EQ(fired, (std::vector<int64_t>{16}));
    EXPECT_EQ(ended, 1);
    Frames(1, DT);
    EXPECT_EQ(animator->currentStateName(), "Idle"); // back at the end, by exit time
    Seconds(2.0f);
    EXPECT_EQ(fired.size(), 1u);

    animator->SetTrigger("Attack");
    Seconds(1.5f);
    EXPECT_EQ(fired.size(), 2u); // a new play fires again
    EXPECT_EQ(ended, 2);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventOncePerLoop) {
    auto& listener = object->AddComponent<Listener>();
    Seconds(1.0f); // two loops of Idle, "Step" unbound: sent as a message
    EXPECT_EQ(listener.messages, (std::vector<std::string>{"Step", "Step"}));
    // A frame spanning several loops fires the event in each of them.
    animator->SetSpeed(5.0f);
    Frames(1, 0.3f); // three loops, from 2.0 to 5.0
    EXPECT_EQ(listener.messages.size(), 5u);
}

TEST_F(AnimatorTest, BooleanAndAnyStateTransitions) {
    animator->SetBool("Jump", true);
    EXPECT_TRUE(animator->GetBool("Jump"));
    Frames(1, DT);
    EXPECT_TRUE(animator->IsInState("Jump"));
    animator->SetBool("Jump", false);
    Frames(1, DT);
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->SetTrigger("Die");
    Frames(1, DT);
    EXPECT_TRUE(animator->IsInState("Die"));
    animator->SetTrigger("Die"); // not into itself again
    Seconds(0.25f);
    EXPECT_TRUE(animator->IsInState("Die"));
    EXPECT_NEAR(animator->normalizedTime(), (0.25f + DT) / 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, TriggersFiredTogetherRunTheAttackAndComeBack) {
    // A cannon fires "Attack" and at once "Idle" in one update; the attack
    // plays through before "Idle" takes it back.
    auto c = std::make_shared<AnimatorController>("Cannon");
    c->AddTrigger("Attack").AddTrigger("Idle");
    c->AddState({.name = "Idle", .length = 1.0f, .loop = true});
    c->AddState({.name = "Attack", .length = 0.5f, .events = {{"Fire", 0.5f, true}}});
    c->AddTransition({.from = "Idle", .to = "Attack", .conditions = {AnimatorCondition::Trigger("Attack")}});
    c->AddTransition({.from = "Attack",
                      .to = "Idle",
                      .conditions = {AnimatorCondition::Trigger("Idle")},
                      .hasExitTime = true,
                      .exitTime = 0.9f});
    auto& cannon = SceneObject::Create("cannon")->AddComponent<Animator>(c);
    int shots = 0;
    cannon.BindEvent("Fire", [&] { ++shots; });
    cannon.SetTrigger("Attack");
    cannon.SetTrigger("Idle");
    Frames(1, DT);
    EXPECT_TRUE(cannon.IsInState("Attack"));
    Seconds(0.5f);
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(cannon.IsInState("Idle"));
    EXPECT_FALSE(cannon.IsTriggerSet("Idle"));
}

TEST_F(AnimatorTest, PlaySpeedDisableAndTimeModes) {
    animator->Play("Attack", 0.5f);
    EXPECT_TRUE(animator->IsInState("Attack"));
    animator->SetSpeed(2.0f);
    Seconds(0.125f);
    EXPECT_NEAR(animator->normalizedTime(), 0.75f, 1e-5f);
    EXPECT_TRUE(fired.empty()); // "Fire" lies before where the clip was entered

    animator->SetEnabled(false);
    Seconds(0.5f);
    EXPECT_NEAR(animator->normalizedTime(), 0.75f, 1e-5f);
    animator->SetEnabled(true); // enabling again starts over
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->SetSpeed(1.0f);
    engine::Time::timeScale = 0.0f;
    Seconds(0.125f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    Seconds(0.125f);
    EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-5f);

    animator->Play("Missing");
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "'Missing' not found"), 1);
}

TEST_F(AnimatorTest, ReactivationResetsStateAndParameters) {
    animator->SetTrigger("Attack");
    animator->SetBool("Jump", true);
    Frames(1, DT);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, AnEventThatDisablesTheObjectStopsTheRest) {
    auto c = std::make_shared<AnimatorController>("Bomb");
    c->AddState({.name = "Throw", .length = 1.0f, .events = {{"A", 0.1f}, {"B", 0.2f}}});
    SceneObject* o = SceneObject::Create("bomb");
    auto& a = o->AddComponent<Animator>(c);
    int b = 0;
    a.BindEvent("A", [o] { o->SetActive(false); });
    a.BindEvent("B", [&] { ++b; });
    Frames(1, 0.25f); // both events lie in this one frame
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(o->activeSelf());

    // Destroying it from an event is just as safe.
    SceneObject* d = SceneObject::Create("d");
    auto& da = d->AddComponent<Animator>(c);
    da.BindEvent("A", [d] { engine::Destroy(d); });
    da.BindEvent("B", [&] { ++b; });
    Frames(2, 0.25f);
    EXPECT_EQ(b, 0);
}

TEST_F(AnimatorTest, UnknownNamesAreReported) {
    animator->SetTrigger("Jump"); // a boolean, not a trigger
    animator->SetBool("Nope", true);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "is not a trigger"), 1);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "'Nope' does not exist"), 1);

    AnimatorController c("Bad");
    c.AddState({.name = "A"});
    c.AddTransition({.from = "A", .to = "B"});
    c.AddTransition({.from = "A", .to = "A", .conditions = {AnimatorCondition::Trigger("T")}});
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "unknown state 'B'"), 1);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "unknown parameter 'T'"), 1);
    EXPECT_TRUE(c.transitions().empty());
}

TEST_F(AnimatorTest, ACopiedObjectGetsItsOwnAnimator) {
    SceneObject* copy = engine::Instantiate(*object);
    auto* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, animator);
    a->SetTrigger("Attack");
    Frames(1, DT);
    EXPECT_TRUE(a->IsInState("Attack"));
    EXPECT_TRUE(animator->IsInState("Idle"));
}
