/*
 * Drives a small hand-made figure through ProceduralPose and measures how its leg turns. The
 * fixture builds a root with an animator, a mesh below it and one leg below that, then binds the
 * leg to the pose component. Tests switch the animator's state, advance the engine by fixed frames
 * and read the leg's transform.
 */
#include "content/procedural_pose.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ProceduralPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine();
        auto controller = std::make_shared<engine::AnimatorController>("Probe");
        // The tests read the idle pose without calling Play, so they count on the state added
        // first being the one the animator starts in.
        controller->AddState({.name = "Idle", .length = 1.0f, .loop = true});
        controller->AddState({.name = "Run", .length = 0.5f, .loop = true});
        root = engine::SceneObject::Create("Hero");
        animator = &root->AddComponent<engine::Animator>(controller);
        mesh = engine::SceneObject::Create("Mesh", &root->transform());
        leg = engine::SceneObject::Create("LegLeft", &mesh->transform());
        leg->transform().SetLocalPosition({-0.2f, 0.3f, 0.0f});
        // With the middle at y 0.3 and a reach of 0.2 upwards, the hip lies at y 0.5, the value
        // the swing test expects.
        leg->transform().SetLocalScale({0.15f, 0.2f, 0.15f});
        auto& pose = root->AddComponent<ProceduralPose>();
        pose.animator = animator;
        pose.model = &mesh->transform();
        pose.AddLimb(leg->transform(), ProceduralPose::Role::LegLeft);
        Frames(1);
    }
    void TearDown() override { engine::Engine::Instance().Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The fixed step makes frame counts exact times: 30 frames are 0.5 seconds, one length
            // of Run and half of Idle.
            engine::Engine::Instance().Tick(1.0f / 60.0f);
        }
    }
    // The leg gets no rotation in SetUp, so the distance from identity is its turn away from rest.
    float LegAngle() const { return engine::Quaternion::Angle(leg->transform().localRotation(), engine::Quaternion::identity()); }

    engine::SceneObject* root = nullptr;
    engine::SceneObject* mesh = nullptr;
    engine::SceneObject* leg = nullptr;
    engine::Animator* animator = nullptr;
};

} // namespace

TEST_F(ProceduralPoseTest, RunningSwingsTheLegsAboutTheHipAndIdleKeepsThemStill) {
    float idleMax = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        idleMax = std::max(idleMax, LegAngle());
    }
    EXPECT_LT(idleMax, 0.5f);

    animator->Play("Run");
    float runMax = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // The largest angle is kept because a swinging leg also passes through its rest angle,
        // where a single sample would read near zero.
        runMax = std::max(runMax, LegAngle());
    }
    EXPECT_GT(runMax, 25.0f);
    // The hip (the leg's upper end) stays put while the foot swings.
    engine::Vector3 hip = leg->transform().localPosition() +
                          leg->transform().localRotation() * engine::Vector3{0, 0.2f, 0};
    EXPECT_NEAR(hip.x, -0.2f, 1e-3f);
    // The position must shift along with the rotation to hold this. A 25 degree turn about the
    // leg's middle alone would put the hip near 0.3 + 0.2 * 0.906 = 0.481, outside the tolerance.
    EXPECT_NEAR(hip.y, 0.5f, 1e-3f);
}

TEST_F(ProceduralPoseTest, DeactivationReturnsTheModelToItsRestPose) {
    animator->Play("Run");
    Frames(7);
    // Seven frames are about 0.117 seconds, a bit under a quarter of Run. Without a visible swing
    // here the checks below would prove nothing.
    ASSERT_GT(LegAngle(), 1.0f);
    root->SetActive(false);
    // No frame runs in between, so the rest pose has to be restored within the SetActive call.
    EXPECT_LT(LegAngle(), 1e-3f);
    EXPECT_NEAR(leg->transform().localPosition().y, 0.3f, 1e-5f);
    EXPECT_EQ(mesh->transform().localScale(), engine::Vector3::one());
}
