/*
 * Checks a clock object that counts whole seconds since the start of 2015 and subtracts an offset
 * taken from a replaceable source. Wall time is simulated, so the expected numbers are exact. A
 * changed offset takes effect when the application resumes, not at the next query.
 */
#include "core/unbiased_clock.hpp"
#include "core/unbiased_time.hpp"

#include "engine/application.hpp"
#include "engine/engine.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/wall_clock.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

using Zelmar::Core::UnbiasedClock;
using Zelmar::Core::UnbiasedTime;

namespace {

class UnbiasedTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine();
        wasSimulated = engine::WallClock::IsSimulated();
        engine::WallClock::UseSimulated(true);
        // The half second shows that fractions are cut off: 500.5 must read as 500, where rounding
        // up would give 501.
        engine::WallClock::SetSimulated(engine::DateTime{UnbiasedClock::EPOCH_2015 + 500.5});
    }
    void TearDown() override {
        // The shared clock outlasts the test, and the source may refer to one of the test's
        // locals, so it has to be removed here.
        UnbiasedClock::Shared().SetOffsetSource(nullptr);
        engine::WallClock::UseSimulated(wasSimulated);
        engine::Engine::Instance().Reset();
    }
    bool wasSimulated = false;
};

TEST_F(UnbiasedTimeTest, CreatedOnFirstUseAsAnObjectThatSurvivesSceneChanges) {
    UnbiasedTime& clock = UnbiasedTime::Instance();
    EXPECT_EQ(clock.gameObject().name, "UnbiasedTimeSingleton");
    EXPECT_EQ(clock.gameObject().scene(), engine::SceneManager::KeptScene());
    EXPECT_EQ(&UnbiasedTime::Instance(), &clock);
}

TEST_F(UnbiasedTimeTest, WithoutAnOffsetSourceItIsTheLocalClockInWholeSecondsSince2015) {
    EXPECT_EQ(UnbiasedTime::Instance().SecondsSince2015(), 500);
    EXPECT_DOUBLE_EQ(UnbiasedTime::Instance().Now().seconds, engine::WallClock::Now().seconds);
}

TEST_F(UnbiasedTimeTest, OffsetIsReadWhenTheApplicationComesBack) {
    int64_t offset = 20;
    // Captured by reference, so the later change to offset is visible to the source.
    UnbiasedClock::Shared().SetOffsetSource([&offset] { return offset; });
    UnbiasedTime& clock = UnbiasedTime::Instance();
    EXPECT_EQ(clock.SecondsSince2015(), 480);
    offset = 100;
    engine::Application::NotifyPause(true);
    // Still 500.5 - 20, cut to 480: neither the pause nor the query picks up the new offset. After
    // the resume it is 500.5 - 100, cut to 400.
    EXPECT_EQ(clock.SecondsSince2015(), 480);
    engine::Application::NotifyPause(false);
    EXPECT_EQ(clock.SecondsSince2015(), 400);
}

} // namespace
