/*
 * Exercises a pooled copy that hands itself back to its pool after a fixed delay, once its
 * particles have died, or once its sound has ended. The fixture supplies templates that configure
 * the despawner for one of these triggers and aim it at a common pool id. A test builds a manager
 * and a pool from one template, takes a copy and ticks the engine in fixed frames until the copy
 * turns inactive. The outcome is then read from the pool's cached count and from the log sink. A
 * template has to be registered before the pool is made, because the pool loads it by name.
 */
#include "core/pool/fast_pool.hpp"
#include "core/pool/fast_pool_manager.hpp"
#include "core/pool/fp_universal_despawner.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Zelmar::Core::Runtime::Pool::FastPool;
using Zelmar::Core::Runtime::Pool::FastPoolManager;
using Zelmar::Core::Runtime::Pool::FPUniversalDespawner;
using Zelmar::Core::Runtime::Pool::PoolItemNotificationType;

namespace {

// Pool and templates have to agree on this id: MakePool creates the pool under it and each
// despawner gets it as its target.
constexpr int POOL_ID = 7;
// Seconds per tick. Expected frame counts follow from it: a delay of 0.5 s is 5 frames.
constexpr float FRAME = 0.1f;

class FPUniversalDespawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Created before the reset because the reset is given it. A new sink per test keeps the
        // message counts of one test out of the next.
        sink = std::make_shared<engine::MemoryLogSink>();
        testsupport::ResetEngine({.logSink = sink});
        engine::Resources::RegisterTemplate(engine::Template{"DespawnTest/Timed", [](engine::SceneObject& root) {
                                                                 auto& d = root.AddComponent<FPUniversalDespawner>();
                                                                 d.targetPoolID = POOL_ID;
                                                                 d.despawnDelayed = true;
                                                                 d.delay = 0.5f;
                                                             }});
        engine::Resources::RegisterTemplate(engine::Template{"DespawnTest/Burst", [](engine::SceneObject& root) {
                                                                 engine::ParticleSettings s;
                                                                 // A looping system would keep emitting, so its
                                                                 // particles would never all be dead and the copy
                                                                 // would never go back.
                                                                 s.looping = false;
                                                                 s.duration = 0.2f;
                                                                 s.startLifetime = 0.3f;
                                                                 // 50 a second gives about 5 particles in the first
                                                                 // 0.1 s frame, so the system has something alive
                                                                 // when the test looks after one tick.
                                                                 s.rateOverTime = 50.0f;
                                                                 root.AddComponent<engine::ParticleSystem>(s);
                                                                 auto& d = root.AddComponent<FPUniversalDespawner>();
                                                                 d.targetPoolID = POOL_ID;
                                                                 d.despawnOnParticlesDead = true;
                                                                 d.resetParticleSystem = true;
                                                             }});
    }
    // A template whose copy plays `clip` once (or in a loop) on activation
    // and returns itself when the sound has ended.
    static void RegisterSounding(const char* name, float pitch, bool loop) {
        // The two settings are captured by value because the builder is stored in the template and
        // can run after this function has returned.
        engine::Resources::RegisterTemplate(engine::Template{name, [pitch, loop](engine::SceneObject& root) {
                                                                 auto& source = root.AddComponent<engine::AudioSource>();
                                                                 // The clip is referred to by name, so AddTone has to
                                                                 // have added it under this same name before a copy
                                                                 // plays.
                                                                 source.clip = "despawn_test_tone";
                                                                 source.pitch = pitch;
                                                                 source.loop = loop;
                                                                 // No test starts the sound itself. This flag does
                                                                 // it, both for the first take and for the reused
                                                                 // copy.
                                                                 source.playOnAwake = true;
                                                                 auto& d = root.AddComponent<FPUniversalDespawner>();
                                                                 d.targetPoolID = POOL_ID;
                                                                 d.despawnOnAudioSourceStop = true;
                                                             }});
    }
    // 2.5 s of silence at 1000 samples a second.
    static void AddTone() {
        // At pitch 2 the same 2500 samples last 1.25 s instead of 2.5 s, which is what sets the
        // first two sound cases apart.
        engine::AudioSystem::Instance().AddClip(std::make_shared<engine::AudioClip>(
            "despawn_test_tone", std::vector<int16_t>(2500, 0), 1000));
    }

    // The sink is detached first, so messages logged while the engine resets no longer reach it.
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        engine::Engine::Instance().Reset();
    }

    // The manager goes into the scene before CreatePool, which is a static call and is passed no
    // manager. With these arguments one take leaves nothing cached, as the delay test asserts.
    FastPool* MakePool(const char* templateName) {
        engine::SceneObject::Create("Pools")->AddComponent<FastPoolManager>();
        FastPool* pool = FastPoolManager::CreatePool(POOL_ID, engine::Resources::LoadTemplate(templateName), true, 1, 0);
        // Set before the pool is handed to the test, so every copy is taken with this kind of
        // notification in force.
        pool->NotificationType = PoolItemNotificationType::Interface;
        return pool;
    }

    // Ticks first and looks afterwards, so a copy that goes inactive during the first tick gives
    // 1. A copy still active after limit ticks gives -1. The pointer is read after the return,
    // which relies on the pool deactivating the copy and not destroying it.
    static int FramesUntilInactive(engine::SceneObject* copy, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine::Engine::Instance().Tick(FRAME);
            if (!copy->activeSelf()) {
                return frame;
            }
        }
        return -1;
    }

    // Kept here as well as passed to the log, so that tests can count messages and TearDown can
    // name the same sink.
    std::shared_ptr<engine::MemoryLogSink> sink;
};

TEST_F(FPUniversalDespawnerTest, DelayedCopyReturnsItselfOnceAfterItsDelay) {
    FastPool* pool = MakePool("DespawnTest/Timed");
    engine::SceneObject* copy = pool->FastInstantiate();
    // Nothing is cached while the copy is out, so a later count of 1 means that the copy came
    // back.
    ASSERT_EQ(pool->Cached(), 0);
    EXPECT_EQ(FramesUntilInactive(copy, 20), 5);
    EXPECT_EQ(pool->Cached(), 1);
    // Two more seconds, four times the delay, with the copy already cached. A second return would
    // show up in the count or as a warning.
    for (int i = 0; i < 20; ++i) {
        engine::Engine::Instance().Tick(FRAME);
    }
    EXPECT_EQ(pool->Cached(), 1);
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning), 0);

    // Taken again, it counts its delay afresh.
    EXPECT_EQ(pool->FastInstantiate(), copy);
    EXPECT_EQ(FramesUntilInactive(copy, 20), 5);
}

TEST_F(FPUniversalDespawnerTest, CopyReturnsOnceItsParticlesHaveDied) {
    FastPool* pool = MakePool("DespawnTest/Burst");
    engine::SceneObject* copy = pool->FastInstantiate();
    auto* particles = copy->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    // Proves that the effect really started. Without this, a copy returned because it never
    // emitted would look like a success.
    engine::Engine::Instance().Tick(FRAME);
    EXPECT_TRUE(particles->IsAlive(true));
    // Emission ends at 0.2 s and the last particle dies by 0.5 s; the check
    // runs once a second, so the copy goes back after about one second.
    const int frames = FramesUntilInactive(copy, 40);
    // The tick above is not counted, so a return on the tenth frame overall reads as 9 here. The
    // upper bound leaves a few frames of slack.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 12);
    EXPECT_EQ(pool->Cached(), 1);
    EXPECT_EQ(particles->particleCount(), 0);
}

TEST_F(FPUniversalDespawnerTest, CopyReturnsOnceItsSoundHasEnded) {
    // The check runs once a second from the first frame, so a copy goes back
    // at the first whole second after its sound ends; a loop never ends.
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        // A value of -1 marks a copy that must still be active when the frame limit is reached.
        int earliest; // frames of 0.1 s
        int latest;
    };
    // At pitch 1 the sound ends at 2.5 s and the next whole second is 3 s, about frame 30. At
    // pitch 2 it ends at 1.25 s, so the copy goes back near 2 s, about frame 20. The lower bounds,
    // 26 and 13, are the first frames past the end of the sound: anything earlier would cut it
    // off.
    const Case cases[] = {
        {"DespawnTest/Sound", 1.0f, false, 26, 32},
        {"DespawnTest/SoundFast", 2.0f, false, 13, 22},
        {"DespawnTest/SoundLoop", 1.0f, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes its own manager and a pool under the same id, so it starts from a reset
        // engine and adds the clip and template again.
        engine::Engine::Instance().Reset();
        AddTone();
        RegisterSounding(c.name, c.pitch, c.loop);
        FastPool* pool = MakePool(c.name);
        for (int round = 0; round < 2; ++round) {
            // Taken a second time, the copy plays its sound afresh and again
            // waits for it to end.
            engine::SceneObject* copy = pool->FastInstantiate();
            auto* source = copy->GetComponent<engine::AudioSource>();
            ASSERT_NE(source, nullptr);
            EXPECT_TRUE(source->isPlaying());
            // 60 frames are 6 s, more than two plays of the tone, so the looping copy goes through
            // several checks without being returned.
            const int frames = FramesUntilInactive(copy, 60);
            if (c.earliest < 0) {
                EXPECT_EQ(frames, -1);
                EXPECT_TRUE(source->isPlaying());
                // The looping copy is still out, so there is no returned copy to take for a second
                // round.
                break;
            }
            EXPECT_GE(frames, c.earliest);
            EXPECT_LE(frames, c.latest);
            EXPECT_FALSE(source->isPlaying());
            EXPECT_EQ(pool->Cached(), 1);
        }
    }
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning), 0);
}

TEST_F(FPUniversalDespawnerTest, WithoutAManagerTheCopyStaysActiveAndAnErrorIsLogged) {
    FastPool* pool = MakePool("DespawnTest/Timed");
    engine::SceneObject* copy = pool->FastInstantiate();
    // The manager goes while the copy's 0.5 s delay is still running, so the delay expires with
    // nothing to return the copy to.
    engine::Destroy(&FastPoolManager::Instance()->gameObject());
    // Ten frames run well past the expiry at frame 5. The single error expected below shows that
    // the failed return is not reported again on the later frames.
    EXPECT_EQ(FramesUntilInactive(copy, 10), -1);
    EXPECT_EQ(sink->Count(engine::LogLevel::Error,
                          "FastPoolManager is not present in the scene or being disabled! AutoDespawn will not working "
                          "on GameObject DespawnTest/Timed"),
              1);
}

} // namespace
