/*
 * Runs particle systems in small fixed frames and checks how many particles live, whether a system
 * counts as alive, and how particles move. A test fills in a settings object, adds a component
 * with it, then steps time through Frames or Seconds and reads the state back. Emission and
 * particle life are separate: a system can have stopped emitting while its particles are still
 * out, and several tests sit in that gap. Calls such as Play, Stop and Clear act at once, but new
 * particles need a frame to appear.
 */
#include "engine_fixture.hpp"

#include "engine/object.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

#include <cmath>

using engine::ParticleSettings;
using engine::ParticleSystem;
using engine::SceneObject;

namespace {

// A power of two, which a float holds exactly, so sums of frames carry no rounding error and
// counts can be compared exactly.
constexpr float DT = 1.0f / 64.0f;

// A one-shot puff: 20 particles at once, each living 0.5 s.
ParticleSettings Puff() {
    // The cycle ends at 0.25 s and the particles at 0.5 s, which leaves a stretch with particles
    // but no emission. With the rate at 0, the burst is the only source.
    ParticleSettings s;
    s.duration = 0.25f;
    s.looping = false;
    s.startLifetime = 0.5f;
    s.startSpeed = 2.0f;
    s.rateOverTime = 0.0f;
    s.bursts = {{.time = 0.0f, .count = 20}};
    return s;
}

class ParticleTest : public EngineTest {
protected:
    // Turns a time into whole frames: 0.25 s is 16 frames of 1/64 s.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / DT)), DT); }
};

} // namespace

TEST_F(ParticleTest, AOneShotEffectIsAliveThenDeadAfterItsLifetime) {
    auto& ps = SceneObject::Create("puff")->AddComponent<ParticleSystem>(Puff());
    EXPECT_TRUE(ps.isPlaying()); // plays on awake
    Frames(1, DT);
    EXPECT_EQ(ps.particleCount(), 20);
    EXPECT_TRUE(ps.IsAlive(true));
    // With the first frame that makes 17 frames, about 0.27 s: past the cycle of 0.25 s but short
    // of the lifetime of 0.5 s.
    Seconds(0.25f);
    EXPECT_FALSE(ps.isEmitting()); // its cycle is over
    EXPECT_TRUE(ps.IsAlive(true)); // but its particles live on
    EXPECT_EQ(ps.particleCount(), 20);
    // Now 33 frames have run, about 0.52 s, so the whole burst has died.
    Seconds(0.25f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive(true));
    EXPECT_TRUE(ps.isStopped());
    EXPECT_TRUE(ps.IsAlive()); // the component itself still exists
}

TEST_F(ParticleTest, RateEmissionAndTheParticleCap) {
    ParticleSettings s;
    // At 16 per second one particle comes every fourth frame. With a life of 10 s none dies during
    // the test, so the count shows emission alone.
    s.rateOverTime = 16.0f;
    s.startLifetime = 10.0f;
    s.maxParticles = 24;
    auto& ps = SceneObject::Create("stream")->AddComponent<ParticleSystem>(s);
    Seconds(1.0f);
    EXPECT_EQ(ps.particleCount(), 16);
    Seconds(1.0f);
    // Without the cap there would be 32 by now.
    EXPECT_EQ(ps.particleCount(), 24);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
    ParticleSettings s;
    s.rateOverTime = 64.0f;
    s.startLifetime = 0.5f;
    auto& ps = SceneObject::Create("fire")->AddComponent<ParticleSystem>(s);
    Seconds(0.25f);
    const int count = ps.particleCount();
    EXPECT_GT(count, 0);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    Frames(1, DT);
    EXPECT_LE(ps.particleCount(), count);
    EXPECT_TRUE(ps.IsAlive(true));
    // The youngest particle was born before Stop and lives 0.5 s. With the single frame above, 33
    // frames have passed since then, which outlasts it.
    Seconds(0.5f);
    EXPECT_FALSE(ps.IsAlive(true));

    ps.Play();
    Seconds(0.25f);
    // This form empties the system within the call, with no frame in between.
    ps.Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive(true));
}

TEST_F(ParticleTest, WithChildrenReachesTheWholeEffect) {
    ParticleSettings quiet = Puff();
    // Nothing plays by itself here, so each change of state comes from the calls below.
    quiet.playOnAwake = false;
    SceneObject* root = SceneObject::Create("fireworks");
    auto& parent = root->AddComponent<ParticleSystem>(quiet);
    // The object in the middle has no particle system, so the calls must search the whole subtree
    // and not just the direct children.
    SceneObject* leaf =
        SceneObject::Create("spark", &SceneObject::Create("mid", &root->transform())->transform());
    auto& child = leaf->AddComponent<ParticleSystem>(quiet);
    EXPECT_FALSE(parent.IsAlive(true));

    parent.Play(false);
    EXPECT_FALSE(child.isPlaying());
    parent.Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
    parent.Play(); // with children by default
    EXPECT_TRUE(child.isPlaying());
    Frames(1, DT);
    EXPECT_EQ(child.particleCount(), 20);
    parent.Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive(true)); // the child still plays
    // Reaches the child too, but by default it only ends the emission; the 20 particles stay until
    // Clear.
    parent.Stop();
    EXPECT_TRUE(parent.IsAlive(true)); // its particles are still out
    parent.Clear();
    EXPECT_FALSE(parent.IsAlive(true));
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleTest, DeactivationClearsAndActivationPlaysAgain) {
    SceneObject* o = SceneObject::Create("pooled");
    auto& ps = o->AddComponent<ParticleSystem>(Puff());
    Frames(1, DT);
    EXPECT_EQ(ps.particleCount(), 20);
    o->SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive(true));
    ps.Play(); // an inactive object cannot play
    EXPECT_FALSE(ps.isPlaying());
    // Activation begins the effect anew, so the burst at time 0 fires again and gives another 20
    // particles.
    o->SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    Frames(1, DT);
    EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(ParticleTest, ParticlesMoveUnderGravityInWorldSpace) {
    ParticleSettings s = Puff();
    s.bursts = {{.time = 0.0f, .count = 1}};
    // With no start speed and no radius, the one particle begins exactly at the emitter, and
    // gravity alone moves it.
    s.startSpeed = 0.0f;
    s.shapeRadius = 0.0f;
    s.gravityModifier = 1.0f;
    s.simulationSpace = engine::ParticleSimulationSpace::World;
    SceneObject* o = SceneObject::Create("drop");
    o->transform().SetPosition({3, 10, 0});
    auto& ps = o->AddComponent<ParticleSystem>(s);
    Frames(1, DT); // emitted at the emitter
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_NEAR(ps.particles()[0].position.x, 3.0f, 1e-5f);
    o->transform().SetPosition({100, 100, 0}); // world particles stay behind
    Seconds(0.25f);
    const engine::Particle& p = ps.particles()[0];
    // Sixteen frames of gravity give 9.81 * 16 / 64 = 2.4525 downwards. The frame of birth adds
    // none; a 17th step would give about 2.606, outside the tolerance.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.25f, 1e-3f);
    EXPECT_LT(p.position.y, 10.0f);
    EXPECT_NEAR(p.position.x, 3.0f, 1e-5f);
}

TEST_F(ParticleTest, LocalParticlesFallTowardsWorldDownUnderATurnedEmitter) {
    ParticleSettings s = Puff();
    s.bursts = {{.time = 0.5f, .count = 1}}; // idle for a while first
    s.duration = 1.0f;
    s.startLifetime = 2.0f;
    s.startSpeed = 0.0f;
    s.shapeRadius = 0.0f;
    s.gravityModifier = 1.0f;
    s.simulationSpace = engine::ParticleSimulationSpace::Local;
    SceneObject* o = SceneObject::Create("drip");
    o->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
    auto& ps = o->AddComponent<ParticleSystem>(s);
    // Brings the clock to the burst's time after 32 frames; the extra frame below makes sure that
    // the particle is out.
    Seconds(0.5f);
    Frames(1, DT);
    ASSERT_EQ(ps.particleCount(), 1);
    // Only the change from this velocity is tested, so whatever the particle had gained by now
    // drops out.
    const engine::Vector3 start = ps.particles()[0].velocity;
    Seconds(0.25f);
    // World down is local -x under a quarter turn about z.
    engine::Vector3 v = ps.particles()[0].velocity - start;
    EXPECT_NEAR(v.x, -9.81f * 0.25f, 1e-3f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    // Turned back mid-flight, the pull follows.
    o->transform().SetRotation(engine::Quaternion::identity());
    // World down is local -y from here on, so only y may change and the x speed gained earlier has
    // to be subtracted. A pull fixed at birth would go on adding to x.
    const engine::Vector3 before = ps.particles()[0].velocity;
    Seconds(0.25f);
    v = ps.particles()[0].velocity - before;
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.y, -9.81f * 0.25f, 1e-3f);
}

TEST_F(ParticleTest, ARefToAParticleSystemTracksTheComponentNotItsParticles) {
    ParticleSettings quiet = Puff();
    // With nothing playing and no particles, a reference that asked about particles would be false
    // here.
    quiet.playOnAwake = false;
    SceneObject* o = SceneObject::Create("o");
    engine::Ref<ParticleSystem> ref(&o->AddComponent<ParticleSystem>(quiet));
    EXPECT_TRUE(ref); // not playing, yet it exists
    engine::Destroy(o);
    EXPECT_FALSE(ref);
}

TEST_F(ParticleTest, UnscaledSystemsRunWhileTimeIsFrozen) {
    ParticleSettings s;
    s.rateOverTime = 16.0f;
    s.useUnscaledTime = true;
    auto& ui = SceneObject::Create("ui")->AddComponent<ParticleSystem>(s);
    // The first system keeps the settings it was given, so this change affects only the second.
    s.useUnscaledTime = false;
    auto& world = SceneObject::Create("world")->AddComponent<ParticleSystem>(s);
    engine::Time::timeScale = 0.0f;
    // Half a second of real time at 16 per second gives 8 particles; scaled time does not advance
    // at all.
    Seconds(0.5f);
    EXPECT_EQ(ui.particleCount(), 8);
    EXPECT_EQ(world.particleCount(), 0);
}
