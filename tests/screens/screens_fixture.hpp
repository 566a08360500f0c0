#pragma once

#include "gameplay/game_manager.hpp"
#include "gameplay/sprite_collection.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A reset engine, a root canvas, and a game manager that has woken (its
// tables set, its start step held back) so the screens find the sprites and
// the profile.
class ScreensTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        log = std::make_shared<engine::MemoryLogSink>();
        testsupport::ResetEngine({.logLevel = engine::LogLevel::Info, .logSink = log});
        managerTemplate.name = "GameManager";
        managerTemplate.build = [](engine::SceneObject& root) {
            auto& manager = root.AddComponent<GameManager>();
            auto sprites = std::make_shared<SpriteCollection>();
            sprites->heartSprite = {"heart_lost", "heart_full"};
            manager.spriteCollection = sprites;
            // Start reads the remote configuration and restricts the log;
            // neither belongs to these tests.
            manager.SetEnabled(false);
        };
        engine::Instantiate(managerTemplate);
        canvas = engine::SceneObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        engine::Time::timeScale = 1.0f;
        engine::Log::RemoveSink(log);
        engine::Engine::Instance().Reset();
    }

    engine::SceneObject* MakeRect(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::SceneObject::CreateWith<engine::RectTransform>(name, parent ? parent : &canvas->transform());
    }
    void Frames(int n, float dt = FRAME) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(dt);
        }
    }
    void RealSeconds(float seconds) {
        const double until = engine::Time::unscaledTime + seconds - 1e-6;
        while (engine::Time::unscaledTime < until) {
            Frames(1);
        }
    }

    std::shared_ptr<engine::MemoryLogSink> log;
    engine::Template managerTemplate;
    engine::SceneObject* canvas = nullptr;
};
