/*
 * Shows a scene component passing engine frames on to the process scheduler it holds, with a
 * countdown making the progress visible.
 */
#include "core/count_down_process.hpp"
#include "core/process_rythmer.hpp"

#include "engine/engine.hpp"
#include "engine/scene_object.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Zelmar::Core::CountDownProcess;
using Zelmar::Core::ProcessRythmer;

namespace {

TEST(ProcessRythmerTest, AdvancesItsSchedulerEachFrameWhileRunning) {
    engine::Engine::Instance().Reset();
    ProcessRythmer& rythmer = engine::SceneObject::Create("Rythmer")->AddComponent<ProcessRythmer>();
    EXPECT_TRUE(rythmer.IsRunning());
    auto countdown = std::make_shared<CountDownProcess>(5, 0);
    std::vector<int> reports;
    countdown->AddTimeUpdateCallback([&reports](int value) { reports.push_back(value); });
    rythmer.Manager().LaunchProcess(countdown);

    // Four ticks of 0.25 s make one second, which yields the starting value 5 and then 4.
    for (int i = 0; i < 4; ++i) {
        engine::Engine::Instance().Tick(0.25f);
    }
    EXPECT_EQ(reports, (std::vector<int>{5, 4}));

    rythmer.SetRunning(false);
    // Two seconds go by while stopped. If they were counted or caught up later, the last list
    // would gain more than the single value 3.
    for (int i = 0; i < 8; ++i) {
        engine::Engine::Instance().Tick(0.25f);
    }
    EXPECT_EQ(reports, (std::vector<int>{5, 4}));

    rythmer.SetRunning(true);
    for (int i = 0; i < 4; ++i) {
        engine::Engine::Instance().Tick(0.25f);
    }
    EXPECT_EQ(reports, (std::vector<int>{5, 4, 3}));
    engine::Engine::Instance().Reset();
}

} // namespace
