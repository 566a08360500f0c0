#pragma once

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A reset engine with a root canvas of the reference size (1080 × 1920, the
// headless screen) and a captured log.
class UITest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        log = std::make_shared<engine::MemoryLogSink>();
        testsupport::ResetEngine({.logLevel = engine::LogLevel::Info, .logSink = log});
        root = engine::SceneObject::CreateWith<engine::RectTransform>("Canvas");
        root->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        engine::Time::timeScale = 1.0f;
        engine::Log::RemoveSink(log);
        engine::Engine::Instance().Reset();
    }

    // An active object with a rect of the given size under `parent` (the
    // root canvas by default).
    engine::SceneObject* MakeRect(const std::string& name, engine::Vector2 size = {200.0f, 100.0f},
                                  engine::Transform* parent = nullptr) {
        engine::SceneObject* o =
            engine::SceneObject::CreateWith<engine::RectTransform>(name, parent ? parent : &root->transform());
        Rect(*o).SetSizeDelta(size);
        return o;
    }
    static engine::RectTransform& Rect(engine::SceneObject& o) {
        return static_cast<engine::RectTransform&>(o.transform());
    }

    void Frames(int n, float dt = FRAME) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(dt);
        }
    }
    // Runs frames until `seconds` of real time have passed (rounded up).
    void RealSeconds(float seconds) {
        const double until = engine::Time::unscaledTime + seconds - 1e-6;
        while (engine::Time::unscaledTime < until) {
            Frames(1);
        }
    }

    std::shared_ptr<engine::MemoryLogSink> log;
    engine::SceneObject* root = nullptr;
};
