/*
 * Runs single tweens frame by frame and checks the values they write, the callbacks they fire and
 * how they end. A test builds a scene object, starts a tween through the static Tweens calls,
 * advances time with Frames or Seconds, then reads the transform or component back. Handles kill,
 * pause or query a tween later. Expected values come from counting 1/64 s steps: a linear 1 s
 * tween is half way after 32. The last test registers engine subsystems while the engine is
 * walking them.
 */
#include "engine_fixture.hpp"

#include "engine/animation/animation_curve.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/subsystem.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Ease;
using engine::RotateMode;
using engine::SceneObject;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {

// Frames of 1/64 s: exact in binary, so times add up without drift.
constexpr float DT = 1.0f / 64.0f;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A component that holds the values the function tweens reach.
class Gauge final : public engine::Behaviour {
public:
    float alpha = 1.0f;
    engine::Color color{0.2f, 0.4f, 0.6f, 1.0f};
    Vector3 anchored;
};

class TweenTest : public EngineTest {
protected:
    SceneObject* Make(const char* name = "t") { return SceneObject::Create(name); }
    // Converts seconds into whole frames. lround keeps a quotient just under an integer from being
    // cut down by the cast: 0.734375 s gives 47 frames, 0.5 s gives 32.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / DT)), DT); }
};

} // namespace

TEST_F(TweenTest, MoveReachesItsEndAtItsDurationFollowingTheEase) {
    SceneObject* o = Make();
    Tween linear = Tweens::Move(o->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(o->transform().position().x, 2.0f, 1e-4f);
    EXPECT_TRUE(linear.IsPlaying());
    Seconds(0.5f);
    ExpectNear(o->transform().position(), {4, 0, 0});
    EXPECT_FALSE(linear.IsActive()); // auto-killed on completion

    // The library's default ease is OutQuad: three quarters of the way at half time.
    SceneObject* p = Make();
    Tweens::LocalMove(p->transform(), {0, 8, 0}, 1.0f);
    Seconds(0.5f);
    EXPECT_NEAR(p->transform().localPosition().y, 6.0f, 1e-3f);
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    SceneObject* o = Make();
    o->transform().SetPosition({1, 2, 3});
    Tweens::MoveY(o->transform(), 10.0f, 0.5f).SetEase(Ease::Linear);
    Seconds(0.25f);
    o->transform().SetPosition({7, o->transform().position().y, 3}); // moved by someone else meanwhile
    Seconds(0.25f);
    // x stays 7 because the tween writes y alone; writing back a whole stored vector would return
    // x to 1.
    ExpectNear(o->transform().position(), {7, 10, 3});
}

TEST_F(TweenTest, AKilledTweenCallsNeitherUpdateNorComplete) {
    SceneObject* o = Make();
    int updates = 0;
    int completes = 0;
    int kills = 0;
    Tween t = Tweens::Move(o->transform(), {1, 0, 0}, 1.0f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    Frames(10, DT);
    EXPECT_EQ(updates, 10);
    const float x = o->transform().position().x;
    t.Kill();
    Frames(100, DT);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(o->transform().position().x, x); // left where it was
    t.Kill();                                        // a stale handle is harmless
    EXPECT_EQ(kills, 1);

    // Killed from inside its own update: no completion even on its last step.
    int lateCompletes = 0;
    // Declared before the tween is built because the lambda captures it by reference; it receives
    // the real handle before the first frame can run the update.
    Tween self;
    // With a duration of one frame the first step is also the last, so the kill inside the update
    // has to suppress the completion due in the same step.
    self = Tweens::Move(o->transform(), {2, 0, 0}, DT).OnUpdate([&] { self.Kill(); }).OnComplete([&] {
        ++lateCompletes;
    });
    Frames(3, DT);
    EXPECT_EQ(lateCompletes, 0);
}

TEST_F(TweenTest, UnscaledTweenKeepsFullSpeedWhenTheTimeScaleDrops) {
    SceneObject* a = Make("a");
    SceneObject* b = Make("b");
    engine::Time::timeScale = 0.1f;
    // SetUpdate(true) puts the tween on unscaled time. After 0.5 s a has covered half its way,
    // while b has seen 0.5 * 0.1 = 0.05 s.
    Tweens::LocalMoveX(a->transform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::LocalMoveX(b->transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(a->transform().localPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(b->transform().localPosition().x, 0.05f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(a->transform().localPosition().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, DelayedCallIgnoringTheTimeScaleFiresWhileTimeIsFrozen) {
    engine::Time::timeScale = 0.0f;
    int real = 0;
    int game = 0;
    // Without the third argument the call counts real time; false, as in the next one, makes it
    // follow the time scale.
    Tweens::DelayedCall(0.75f, [&] { ++real; });
    Tweens::DelayedCall(
        0.75f, [&] { ++game; }, false);
    Seconds(0.734375f); // one frame short
    EXPECT_EQ(real, 0);
    Frames(1, DT);
    EXPECT_EQ(real, 1);
    Seconds(2.0f);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    engine::Time::timeScale = 1.0f;
    // No scaled time built up while frozen, so the second call still needs its full 48 frames.
    Seconds(0.75f);
    EXPECT_EQ(game, 1);
}

TEST_F(TweenTest, StartWaitsForTheDelayAndReadsTheValueThen) {
    SceneObject* o = Make();
    int starts = 0;
    Tweens::LocalMoveX(o->transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
        ++starts;
    });
    Seconds(0.25f);
    o->transform().SetLocalPosition({6, 0, 0}); // the start value is read when the delay ends
    Seconds(0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(o->transform().localPosition().x, 6.0f, 1e-4f);
    Seconds(0.5f);
    // Half way from 6 to 10 is 8; a start value read at creation would give 5 here.
    EXPECT_NEAR(o->transform().localPosition().x, 8.0f, 1e-4f);
    Seconds(1.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, KillByIdCompletesOrNotAsAsked) {
    SceneObject* o = Make();
    int completes = 0;
    Tweens::LocalMoveX(o->transform(), 10.0f, 1.0f).SetId("42MoveIn").OnComplete([&] { ++completes; });
    Tweens::LocalMoveY(o->transform(), 10.0f, 1.0f).SetId("42MoveOut").OnComplete([&] { ++completes; });
    Tweens::LocalMoveZ(o->transform(), 10.0f, 1.0f).SetId(7);
    Frames(8, DT);
    EXPECT_TRUE(Tweens::IsTweening("42MoveIn"));
    // Ids match whole: a shared prefix finds nothing.
    EXPECT_FALSE(Tweens::IsTweening("42Move"));

    // The second argument completes the tween first: x jumps to its end value and OnComplete
    // fires. The result is the number of tweens killed.
    EXPECT_EQ(Tweens::Kill("42MoveIn", true), 1);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 10.0f);
    EXPECT_EQ(completes, 1);

    const float y = o->transform().localPosition().y;
    EXPECT_EQ(Tweens::Kill("42MoveOut"), 1);
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, y);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(Tweens::IsTweening("42MoveOut"));

    EXPECT_TRUE(Tweens::IsTweening(7));
    EXPECT_EQ(Tweens::Kill(7), 1);
    EXPECT_EQ(Tweens::Kill("nothing"), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensQuietly) {
    SceneObject* o = Make();
    int calls = 0;
    Tweens::Move(o->transform(), {5, 0, 0}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    // OnKill counts too, so a destroyed target must end the tween without even that callback.
    Tweens::Rotate(o->transform(), {0, 90, 0}, 1.0f).OnKill([&] { ++calls; });
    auto& gauge = o->AddComponent<Gauge>();
    Tweens::Fade(
        &gauge, [&gauge] { return gauge.alpha; }, [&gauge](float a) { gauge.alpha = a; }, 0.0f, 1.0f)
        .OnUpdate([&] { ++calls; });
    Frames(5, DT);
    const int before = calls;
    engine::Destroy(o);
    Frames(120, DT); // the object's memory goes at the end of the first frame: no tween may touch it
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillTargetStopsEveryTweenOnThatTransform) {
    SceneObject* a = Make("a");
    SceneObject* b = Make("b");
    Tweens::Move(a->transform(), {1, 0, 0}, 1.0f);
    Tweens::Scale(a->transform(), 2.0f, 1.0f);
    Tweens::Move(b->transform(), {1, 0, 0}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweeningTarget(&a->transform()));
    // The target is matched by the transform's address. The result 2 counts the move and the
    // scale, while the move on b goes on.
    EXPECT_EQ(Tweens::KillTarget(&a->transform()), 2);
    EXPECT_FALSE(Tweens::IsTweeningTarget(&a->transform()));
    EXPECT_TRUE(Tweens::IsTweeningTarget(&b->transform()));
}

TEST_F(TweenTest, JumpHopsAboveTheLineAndLandsOnTheEnd) {
    SceneObject* o = Make();
    // The arguments are the end, the hop height, the number of hops and the duration. At half time
    // the straight line is at {2, 1} and the hop adds its full 3.
    Tweens::Jump(o->transform(), {4, 2, 0}, 3.0f, 1, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    ExpectNear(o->transform().position(), {2, 1 + 3, 0}); // the hop's top, over the midpoint
    Seconds(0.5f);
    ExpectNear(o->transform().position(), {4, 2, 0});

    // Two hops touch the line in between.
    SceneObject* p = Make();
    // Each hop lasts 0.5 s, so at half time the first has landed: x is half way and the added
    // height is 0.
    Tweens::Jump(p->transform(), {4, 0, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    ExpectNear(p->transform().position(), {2, 0, 0});
}

TEST_F(TweenTest, RotateModesReadTheirAnglesDifferently) {
    // Fast takes the short way: from 0 to 350 it turns back by 10 degrees.
    SceneObject* fast = Make("fast");
    Tweens::Rotate(fast->transform(), {0, 350, 0}, 1.0f, RotateMode::Fast).SetEase(Ease::Linear);
    // FastBeyond360 turns the whole way.
    SceneObject* beyond = Make("beyond");
    Tweens::Rotate(beyond->transform(), {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    using engine::Quaternion;
    // The quarter point is what tells the long turn apart: 720 degrees gives 180 here, while at
    // the half and at the end it looks the same as no turn at all.
    Seconds(0.25f);
    EXPECT_NEAR(Quaternion::Angle(fast->transform().rotation(), Quaternion::Euler(0, -2.5f, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(beyond->transform().rotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);
    Seconds(0.25f); // half way the short turn is 5 degrees back, the long one a full turn
    EXPECT_NEAR(Quaternion::Angle(fast->transform().rotation(), Quaternion::Euler(0, -5, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(beyond->transform().rotation(), Quaternion::identity()), 0.0f, 0.05f);
    Seconds(0.5f);
    EXPECT_NEAR(Quaternion::Angle(fast->transform().rotation(), Quaternion::Euler(0, 350, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(beyond->transform().rotation(), Quaternion::identity()), 0.0f, 0.05f);

    // The two axis-add modes differ on an object that is already turned.
    const engine::Quaternion start = engine::Quaternion::Euler(0, 0, 90);
    SceneObject* local = Make("local");
    SceneObject* world = Make("world");
    // Turned about z first, since from an unturned start both products below would be equal.
    local->transform().SetRotation(start);
    world->transform().SetRotation(start);
    Tweens::Rotate(local->transform(), {0, 90, 0}, 0.5f, RotateMode::LocalAxisAdd);
    Tweens::Rotate(world->transform(), {0, 90, 0}, 0.5f, RotateMode::WorldAxisAdd);
    Seconds(0.5f);
    const engine::Quaternion add = engine::Quaternion::Euler(0, 90, 0);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // No ease is set because only the end is compared.
    EXPECT_NEAR(engine::Quaternion::Angle(local->transform().rotation(), start * add), 0.0f, 0.1f);
    EXPECT_NEAR(engine::Quaternion::Angle(world->transform().rotation(), add * start), 0.0f, 0.1f);
}

TEST_F(TweenTest, RelativeAndFromTweens) {
    SceneObject* o = Make();
    o->transform().SetLocalScale({2, 2, 2});
    Tweens::Scale(o->transform(), Vector3{1, 1, 1}, 0.5f).SetRelative();
    Seconds(0.5f);
    ExpectNear(o->transform().localScale(), {3, 3, 3});

    // From jumps to the given value at once and plays back to the current one.
    SceneObject* p = Make();
    p->transform().SetLocalPosition({5, 0, 0});
    Tweens::LocalMove(p->transform(), {-5, 0, 0}, 1.0f).SetEase(Ease::Linear).From();
    // Checked before any frame runs, which proves that From writes the value immediately.
    ExpectNear(p->transform().localPosition(), {-5, 0, 0});
    Seconds(0.5f);
    ExpectNear(p->transform().localPosition(), {0, 0, 0});
    Seconds(0.5f);
    ExpectNear(p->transform().localPosition(), {5, 0, 0});
}

TEST_F(TweenTest, PunchSwingsAndSettlesBackAtTheStart) {
    SceneObject* o = Make();
    o->transform().SetLocalScale({1, 1, 1});
    float widest = 0.0f;
    Tweens::PunchScale(o->transform(), {0.2f, 0.2f, 0}, 0.5f, 4, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
        widest = std::max(widest, o->transform().localScale().x);
    });
    Seconds(0.5f);
    // The lower bound proves that the scale really moved; the upper one is the start plus the full
    // punch, 1 + 0.2, with room for rounding.
    EXPECT_GT(widest, 1.05f);
    EXPECT_LE(widest, 1.2f + 1e-4f);
    ExpectNear(o->transform().localScale(), {1, 1, 1});

    SceneObject* s = Make();
    float farthest = 0.0f;
    Tweens::ShakePosition(s->transform(), 0.5f, {1, 1, 0}).OnUpdate([&] {
        farthest = std::max(farthest, s->transform().localPosition().Magnitude());
    });
    Seconds(0.5f);
    EXPECT_GT(farthest, 0.1f);
    ExpectNear(s->transform().localPosition(), {0, 0, 0});
    EXPECT_NEAR(s->transform().localPosition().z, 0.0f, 1e-6f); // no strength on z
}

TEST_F(TweenTest, IntCounterReportsEachWholeNumberOnTheWay) {
    std::vector<int> seen;
    int completes = 0;
    Tweens::CountInt(100, 300, 0.5f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
        ++completes;
    });
    Seconds(0.5f);
    // One value per frame for 32 frames. ASSERT stops the test on a mismatch, as back() and
    // seen[15] below need the entries to exist.
    ASSERT_EQ(seen.size(), 32u);
    EXPECT_EQ(seen.back(), 300);
    EXPECT_EQ(completes, 1);
    // A frame adds 200 / 32 = 6.25, more than one whole number, so even rounded values must rise
    // strictly.
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GT(seen[i], seen[i - 1]);
    }
    EXPECT_EQ(seen[15], 200); // half way after 16 of 32 frames
}

TEST_F(TweenTest, FunctionTargetsForUiValues) {
    SceneObject* o = Make();
    auto& g = o->AddComponent<Gauge>();
    // The first argument is the target used for matching; the lambdas do the reading and writing.
    // FadeColor reads the whole colour but changes its alpha, here from 1 to 0.
    Tweens::FadeColor(
        &g, [&g] { return g.color; }, [&g](engine::Color c) { g.color = c; }, 0.0f, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::AnchorMove(
        &g, [&g] { return g.anchored; }, [&g](Vector3 v) { g.anchored = v; }, {0, 200, 5}, 0.5f)
        .SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_NEAR(g.color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(g.color.r, 0.2f); // only the alpha moves
    ExpectNear(g.anchored, {0, 100, 2.5f});
    EXPECT_EQ(Tweens::KillTarget(&g), 2);
}

TEST_F(TweenTest, AuthoredCurveStandsInForTheEase) {
    SceneObject* o = Make();
    // Holds still for the first half, then moves linearly.
    const auto curve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}},
                                              engine::AnimationCurve::Interpolation::Linear);
    // The curve maps the time fraction to progress: at 0.75 it returns 0.5, which is x = 5.
    Tweens::LocalMoveX(o->transform(), 10.0f, 1.0f).SetEase(curve);
    Seconds(0.5f);
    EXPECT_NEAR(o->transform().localPosition().x, 0.0f, 1e-4f);
    Seconds(0.25f);
    EXPECT_NEAR(o->transform().localPosition().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, PauseCompleteRestartAndRewind) {
    SceneObject* o = Make();
    int completes = 0;
    // Auto-kill is turned off so that the handle stays valid after completion and the tween can be
    // restarted.
    Tween t = Tweens::LocalMoveX(o->transform(), 4.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnComplete([&] { ++completes; });
    Seconds(0.25f);
    t.Pause();
    Seconds(0.5f);
    EXPECT_NEAR(o->transform().localPosition().x, 1.0f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    t.Complete();
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 4.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsActive()); // auto-kill is off
    EXPECT_TRUE(t.IsComplete());

    t.Restart();
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(o->transform().localPosition().x, 2.0f, 1e-4f);
    // Rewind returns to the start as Restart does but leaves the tween stopped, so later frames do
    // not move it.
    t.Rewind();
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.0f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, EngineResetDropsEveryTweenWithoutCallbacks) {
    SceneObject* o = Make();
    int calls = 0;
    Tween t =
        Tweens::Move(o->transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Tweens::DelayedCall(0.1f, [&] { ++calls; });
    // Unlike Kill, a reset leaves OnKill silent too, and it drops the delayed call that falls due
    // within the 30 frames below.
    engine::Engine::Instance().Reset();
    Frames(30, DT);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, PooledRecordsAreReusedAndOldHandlesStayStale) {
    SceneObject* o = Make();
    Tween first = Tweens::Move(o->transform(), {1, 0, 0}, DT);
    Frames(2, DT);
    EXPECT_FALSE(first.IsActive());
    Tween second = Tweens::Move(o->transform(), {2, 0, 0}, 1.0f);
    EXPECT_TRUE(second.IsActive());
    first.Kill(); // must not touch the record now used by `second`
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first == second);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheGameGoesOn) {
    SceneObject* o = Make();
    bool later = false;
    // Throws in frame 1; the delayed call is due in frame 2, so it shows that later frames still
    // process tweens.
    Tweens::Move(o->transform(), {1, 0, 0}, DT).OnComplete([] { throw std::runtime_error("boom"); });
    Tweens::DelayedCall(2 * DT, [&] { later = true; });
    Frames(3, DT);
    EXPECT_TRUE(later);
    EXPECT_EQ(log->Count(engine::LogLevel::Exception, "boom"), 1);
}

TEST_F(TweenTest, ATweenStartedOnCompletionTakesOverFromTheNextFrame) {
    // A thrown saw: a hop to the track, then a leg along it at constant speed.
    SceneObject* saw = Make("saw");
    std::vector<std::string> journal;
    Tweens::Jump(saw->transform(), {2, 0, 0}, 1.0f, 1, 0.25f)
        .OnComplete([&] {
            journal.push_back("landed@" + std::to_string(engine::Time::frameCount));
            // Started while frame 16 is being processed. Its first step comes in frame 17, so
            // after 16 more frames x is 2 + 4 * 0.5 = 4; a step in frame 16 would put it ahead by
            // 0.125.
            Tweens::Move(saw->transform(), {6, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
                journal.push_back("leg@" + std::to_string(engine::Time::frameCount));
            });
        })
        .OnKill([&] { journal.push_back("killed"); });
    Seconds(0.25f);
    ExpectNear(saw->transform().position(), {2, 0, 0});
    Frames(16, DT);
    ExpectNear(saw->transform().position(), {4, 0, 0});
    Seconds(0.25f);
    // OnComplete runs before the kill that follows it, and the 32 frames of the leg end at frame
    // 48.
    EXPECT_EQ(journal, (std::vector<std::string>{"landed@16", "killed", "leg@48"}));
}

namespace {
// A subsystem that, on its first input poll, registers many more (as a
// tween or physics system does on first use) and starts a tween.
class Registrar final : public engine::Subsystem {
public:
    struct Late final : engine::Subsystem {
        int polls = 0;
        void PollInput() override { ++polls; }
    };
    // Held by pointer so that the addresses handed to the engine stay valid when the vector grows.
    std::vector<std::unique_ptr<Late>> late;
    engine::Transform* target = nullptr;
    void PollInput() override {
        // A filled list marks the work as done; without this check every poll would register 64
        // more.
        if (!late.empty()) {
            return;
        }
        for (int i = 0; i < 64; ++i) {
            late.push_back(std::make_unique<Late>());
            engine::Engine::Instance().AddSubsystem(late.back().get());
        }
        Tweens::LocalMoveX(*target, 1.0f, 0.25f).SetEase(Ease::Linear);
    }
};
} // namespace

TEST_F(TweenTest, SubsystemsRegisteredDuringAPhaseAreSafe) {
    Registrar registrar;
    registrar.target = &Make()->transform();
    Registrar::Late after; // the registrar must not be the last one walked
    engine::Engine::Instance().AddSubsystem(&registrar);
    engine::Engine::Instance().AddSubsystem(&after);
    Seconds(0.25f);
    // Registered after the registrar, it is walked past the point of the additions and must still
    // be polled exactly once in each of the 16 frames.
    EXPECT_EQ(after.polls, 16);
    // The engine was given raw pointers to objects owned by this test, so they are taken out
    // before they go out of scope.
    engine::Engine::Instance().RemoveSubsystem(&after);
    for (auto& l : registrar.late) {
        // A late one may or may not be polled in the frame that added it, so 15 or more is
        // accepted.
        EXPECT_GE(l->polls, 15);
        engine::Engine::Instance().RemoveSubsystem(l.get());
    }
    engine::Engine::Instance().RemoveSubsystem(&registrar);
    // Full distance after 16 frames means the tween took its first step in the frame that started
    // it.
    EXPECT_NEAR(registrar.target->localPosition().x, 1.0f, 1e-5f);
}
