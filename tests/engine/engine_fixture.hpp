/*
 * Gives engine tests a freshly reset engine, a log kept in memory and a behaviour that reports its
 * own hooks. A test hands the journal to its Probe objects, steps the engine with Frames and then
 * compares the strings in the order they arrived. A derived fixture that overrides SetUp must call
 * this one first, because the log sink is created there.
 */
#pragma once

#include "engine/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Resets the engine before each test and captures the log.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        log = std::make_shared<engine::MemoryLogSink>();
        testsupport::ResetEngine({.logLevel = engine::LogLevel::Info, .logSink = log});
    }
    void TearDown() override {
        engine::Log::RemoveSink(log);
        engine::Engine::Instance().Reset();
    }
    // Every tick gets the same dt, so the time passed in depends on n alone: Frames(3) hands the
    // engine 3/60 s in total.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(dt);
        }
    }
    std::shared_ptr<engine::MemoryLogSink> log;
    // Hook journal for Probe; outlives the objects (TearDown resets first).
    std::vector<std::string> j;
};

// Records every hook into a shared journal as "<name>.<Hook>".
class Probe : public engine::Behaviour {
public:
    Probe(std::vector<std::string>* journal, std::string id, int order = 0) : journal_(journal), id_(std::move(id)) {
        SetExecutionOrder(order);
    }
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counted even while logUpdates is off, so a test can check the number of updates without
        // a journal entry for each frame.
        ++updates;
        if (logUpdates) {
            Note("Update");
        }
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override {
        if (logUpdates) {
            Note("LateUpdate");
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void ReceiveMessage(std::string_view m) override { Note("Message:" + std::string(m)); }

public:
    bool logUpdates = false;

private:
    void Note(const std::string& hook) { journal_->push_back(id_ + "." + hook); }
    std::vector<std::string>* journal_;
    std::string id_;
};
