/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline and play them as a
 * single tween. Steps have to be added before the first frame, because a started sequence takes no
 * more. Nested tweens follow the clock of their sequence and no longer count as active by
 * themselves; killing, looping and completion act on the whole. Expected values follow from each
 * step's place on the timeline.
 */
#include "engine_fixture.hpp"

#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

#include <cmath>
#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::SceneObject;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {

constexpr float DT = 1.0f / 64.0f;

class Panel final : public engine::Behaviour {
public:
    float alpha = 1.0f;
    // Starts away from zero, so a tween that ignored the current value would be noticed.
    Vector3 anchored{10, 20, 0};
};

class TweenSequenceTest : public EngineTest {
protected:
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / DT)), DT); }
    // The lambdas refer to the panel passed in, and its address is the tween's target.
    Tween FadeTo(Panel& p, float alpha, float duration) {
        return Tweens::Fade(
                   &p, [&p] { return p.alpha; }, [&p](float a) { p.alpha = a; }, alpha, duration)
            .SetEase(Ease::Linear);
    }
};

} // namespace

// The floating text: alpha 0 at once; then alpha to 1 over 0.3 s while the
// text rises 200 over 1.5 s; after the rise alpha back to 0 over 0.3 s.
TEST_F(TweenSequenceTest, AppendJoinAndAppendPlaceTweensOnOneTimeline) {
    auto& p = SceneObject::Create("text")->AddComponent<Panel>();
    int completes = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(FadeTo(p, 0.0f, 0.0f));
    s.Append(FadeTo(p, 1.0f, 0.25f));
    // Join starts together with the fade in just before it, at 0, and lasts until 1.5.
    s.Join(Tweens::AnchorMove(
               &p, [&p] { return p.anchored; }, [&p](Vector3 v) { p.anchored = v; }, {10, 220, 0}, 1.5f)
               .SetEase(Ease::Linear));
    // Append goes after everything placed so far, so the fade out starts at 1.5, when the rise
    // ends, not at 0.25.
    s.Append(FadeTo(p, 0.0f, 0.25f));
    s.OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    EXPECT_EQ(Tweens::ActiveCount(), 1); // the nested tweens run only through the sequence

    Frames(1, DT);
    EXPECT_NEAR(p.alpha, 1.0f / 16.0f, 1e-4f); // dropped to 0, then a sixteenth of the fade in
    Seconds(0.484375f);                        // 0.5 s in
    EXPECT_FLOAT_EQ(p.alpha, 1.0f);
    EXPECT_NEAR(p.anchored.y, 20.0f + 200.0f / 3.0f, 1e-3f);
    Seconds(1.125f); // 1.625 s in: half way through the fade out
    EXPECT_NEAR(p.alpha, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(p.anchored.y, 220.0f);
    EXPECT_EQ(completes, 0);
    Seconds(0.125f);
    EXPECT_FLOAT_EQ(p.alpha, 0.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, IntervalsInsertsAndCallbacksKeepTheirTimes) {
    SceneObject* o = SceneObject::Create("o");
    std::vector<std::string> events;
    // Builds a callback that records its label with the frame number. The list is held by
    // reference but the label by value, because the parameter is gone by the time the callback
    // fires.
    auto at = [&](const char* what) {
        return [&events, what] {
            events.push_back(std::string(what) + "@" + std::to_string(engine::Time::frameCount));
        };
    };
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.25f);                                                          // 0 .. 0.25
    s.Append(Tweens::LocalMoveX(o->transform(), 1.0f, 0.25f).OnComplete(at("move"))); // 0.25 .. 0.5
    s.AppendCallback(at("cb"));                                                       // 0.5
    // Insert takes an absolute time and may overlap what is there, so the length does not change.
    s.Insert(0.125f, Tweens::DelayedCall(0.0f, at("inserted"), false));               // 0.125
    s.PrependInterval(0.125f);                                                        // everything + 0.125
    EXPECT_FLOAT_EQ(s.Duration(), 0.625f);
    Seconds(1.0f);
    // Frame n ends at n/64 s.
    EXPECT_EQ(events, (std::vector<std::string>{"inserted@16", "move@40", "cb@40"}));
}

TEST_F(TweenSequenceTest, PrependedTweenPlaysFirst) {
    SceneObject* o = SceneObject::Create("o");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(o->transform(), 4.0f, 0.5f).SetEase(Ease::Linear));
    // Pushes the existing move back by 0.5 s, so x runs from 0.5 to 1 and is half done at 0.75.
    s.Prepend(Tweens::LocalMoveY(o->transform(), 2.0f, 0.5f).SetEase(Ease::Linear));
    Seconds(0.25f);
    EXPECT_NEAR(o->transform().localPosition().y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(o->transform().localPosition().x, 2.0f, 1e-4f);
}

TEST_F(TweenSequenceTest, RestartLoopsReplayCallbacksAndYoyoPlaysBack) {
    SceneObject* o = SceneObject::Create("o");
    int callbacks = 0;
    int steps = 0;
    Sequence restart = Tweens::NewSequence();
    restart.Append(Tweens::LocalMoveX(o->transform(), 1.0f, 0.25f).SetEase(Ease::Linear));
    restart.AppendCallback([&] { ++callbacks; });
    restart.SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; });
    Seconds(0.375f); // half way into the second loop: back from the start
    EXPECT_NEAR(o->transform().localPosition().x, 0.5f, 1e-4f);
    Seconds(0.5f);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 1.0f);

    SceneObject* y = SceneObject::Create("y");
    int yoyoCallbacks = 0;
    Sequence yoyo = Tweens::NewSequence();
    yoyo.Append(Tweens::LocalMoveX(y->transform(), 1.0f, 0.25f).SetEase(Ease::Linear));
    yoyo.Append(Tweens::LocalMoveY(y->transform(), 1.0f, 0.25f).SetEase(Ease::Linear));
    yoyo.AppendCallback([&] { ++yoyoCallbacks; });
    // One pass takes 0.5 s, so the way back runs from 0.5 to 1 and undoes y before x.
    yoyo.SetLoops(2, LoopType::Yoyo);
    Seconds(0.625f); // playing back: y half undone, x not yet
    EXPECT_NEAR(y->transform().localPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(y->transform().localPosition().x, 1.0f, 1e-4f);
    Seconds(0.25f);
    EXPECT_NEAR(y->transform().localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(y->transform().localPosition().x, 0.5f, 1e-4f);
    Seconds(0.125f);
    EXPECT_NEAR(y->transform().localPosition().x, 0.0f, 1e-4f);
    EXPECT_EQ(yoyoCallbacks, 1); // the backward pass fires none
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweenSequenceTest, KillingASequenceSilencesItsTweens) {
    SceneObject* o = SceneObject::Create("o");
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(o->transform(), 1.0f, 0.5f).OnComplete([&] { ++calls; }));
    s.AppendCallback([&] { ++calls; });
    s.SetId("seq");
    Seconds(0.25f);
    // The result is 1, as the nested move is not counted apart from its sequence.
    EXPECT_EQ(Tweens::Kill("seq"), 1);
    Seconds(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // Killing with completion plays every remaining step at once.
    Sequence t = Tweens::NewSequence();
    t.Append(Tweens::LocalMoveY(o->transform(), 3.0f, 0.5f).OnComplete([&] { ++calls; }));
    t.AppendCallback([&] { ++calls; });
    Frames(1, DT);
    // Jumps over the rest of the timeline, firing the nested completion and the callback; calls
    // goes from 0 to 2.
    t.Kill(true);
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 3.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenSequenceTest, ASequenceDiesQuietlyWhenANestedTargetGoes) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(a->transform(), 1.0f, 0.5f));
    s.Append(Tweens::LocalMoveX(b->transform(), 1.0f, 0.5f));
    s.AppendCallback([&] { ++calls; });
    s.OnComplete([&] { ++calls; });
    Seconds(0.25f);
    // The move on b has not begun yet, since it is due at 0.5 s; losing its target still ends the
    // whole sequence, without the callback or OnComplete.
    engine::Destroy(b);
    Seconds(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, AStartedSequenceRefusesNewTweens) {
    SceneObject* o = SceneObject::Create("o");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(o->transform(), 1.0f, 0.5f));
    Frames(1, DT);
    Tween late = Tweens::LocalMoveY(o->transform(), 1.0f, 0.5f);
    // The refusal logs a warning and leaves the length at 0.5.
    s.Append(late);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "once it has started"), 1);
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    // These 32 frames are just what the late tween needs, as it was made after the first frame.
    Seconds(0.5f);
    EXPECT_NEAR(o->transform().localPosition().y, 1.0f, 1e-5f); // it ran on its own instead

    // Nothing nests twice or inside itself.
    Sequence a = Tweens::NewSequence();
    Sequence b = Tweens::NewSequence();
    Tween t = Tweens::LocalMoveZ(o->transform(), 1.0f, 0.5f);
    a.Append(t);
    b.Append(t);
    a.Append(a);
    // b refused t and a refused itself, with one message for each case.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "already inside a sequence"), 1);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "cannot contain itself"), 1);
}

TEST_F(TweenSequenceTest, NestedTweensFollowTheSequenceClock) {
    SceneObject* o = SceneObject::Create("o");
    engine::Time::timeScale = 0.5f;
    Sequence s = Tweens::NewSequence();
    // The nested tween's own clock setting gives way to the sequence's.
    s.Append(Tweens::LocalMoveX(o->transform(), 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(false));
    // Unscaled, 0.25 s is half of the move; on scaled time it would be a quarter done.
    s.SetUpdate(true);
    Seconds(0.25f);
    EXPECT_NEAR(o->transform().localPosition().x, 0.5f, 1e-4f);

    // A nested sequence plays inside its parent.
    SceneObject* p = SceneObject::Create("p");
    Sequence inner = Tweens::NewSequence();
    inner.Append(Tweens::LocalMoveY(p->transform(), 1.0f, 0.25f).SetEase(Ease::Linear));
    Sequence outer = Tweens::NewSequence();
    // The inner sequence starts at 0.25 and is half way at 0.375. On scaled time 0.1875 s would
    // have passed, still inside the interval.
    outer.AppendInterval(0.25f).Append(inner).SetUpdate(true);
    Seconds(0.375f);
    EXPECT_NEAR(p->transform().localPosition().y, 0.5f, 1e-4f);
}

TEST_F(TweenSequenceTest, ATargetDestroyedByAnEarlierStepIsNeverWritten) {
    SceneObject* o = SceneObject::Create("o");
    auto& p = o->AddComponent<Panel>();
    int touches = 0;
    Sequence s = Tweens::NewSequence();
    // Runs at time 0 ahead of the joined fade, so the object is destroyed before the fade would
    // read its start value.
    s.AppendCallback([o] { engine::Destroy(o); });
    s.Join(Tweens::Fade(
        &p,
        [&touches] {
            // The getter counts as well, since reading a start value would also touch the object.
            ++touches;
            return 1.0f;
        },
        [&touches](float) { ++touches; }, 0.0f, 0.5f));
    // The second frame would catch an access made after the one that destroyed the object.
    Frames(2, DT);
    EXPECT_EQ(touches, 0); // neither read nor written once its object was gone
    EXPECT_FALSE(s.IsActive());
}
