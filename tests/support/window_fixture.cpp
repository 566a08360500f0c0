/*
 * Opens either a bare window with a renderer or a whole back-end in the engine's frame loop, and
 * closes both again after the test. A test calls OpenRenderer before DrawAndRead, or builds a
 * scene with AddCamera and AddBox, opens a back-end with OpenBackend and advances it with Tick.
 * ReadBack uses the size that OpenRenderer stored.
 */
#include "support/window_fixture.hpp"

#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <cstdlib>

namespace testsupport {

void WindowFixture::SetUp() {
    if (!HasDisplay()) {
        GTEST_SKIP() << "no display";
    }
    engine::Engine::Instance().Reset();
}

// gtest also calls this after a skip in SetUp, when nothing is open. The back-end leaves the
// engine first, and the renderer shuts down while its window is still open.
void WindowFixture::TearDown() {
    CloseBackend();
    renderer.Shutdown();
    window.Close();
    if (log_) {
        engine::Log::RemoveSink(log_);
    }
}

bool WindowFixture::HasDisplay() { return std::getenv("DISPLAY") != nullptr; }

const engine::MemoryLogSink& WindowFixture::CaptureLog() {
    // The old sink has to come out before log_ is replaced, or TearDown would no longer have the
    // pointer it needs to remove it.
    if (log_) {
        engine::Log::RemoveSink(log_);
    }
    log_ = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(log_);
    return *log_;
}

::testing::AssertionResult WindowFixture::OpenRenderer(int width, int height) {
    platform::WindowOptions options;
    options.width = width;
    options.height = height;
    std::string error;
    if (!window.Open(options, error)) {
        return ::testing::AssertionFailure() << error;
    }
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    // A scaled display can give a drawable of another size than asked for; stopping here keeps the
    // pixel positions a test checks meaningful.
    if (w != width || h != height) {
        return ::testing::AssertionFailure() << "asked for " << width << " x " << height << ", drawing on " << w
                                             << " x " << h;
    }
    if (!renderer.Init(error)) {
        return ::testing::AssertionFailure() << error;
    }
    width_ = width;
    height_ = height;
    return ::testing::AssertionSuccess();
}

Picture WindowFixture::DrawAndRead(const platform::DrawList& list) {
    renderer.Draw(list, width_, height_);
    return ReadBack();
}

Picture WindowFixture::ReadBack() const { return Picture::FromBackBuffer(width_, height_); }

engine::Camera& WindowFixture::AddCamera(engine::Color background) {
    auto* object = engine::SceneObject::Create("Main Camera");
    object->tag = "MainCamera";
    auto& camera = object->AddComponent<engine::Camera>();
    camera.fieldOfView = 30.0f;
    camera.backgroundColor = background;
    object->transform().SetPosition({0, 0, -10});
    return camera;
}

engine::MeshRenderer& WindowFixture::AddBox(const std::string& name, engine::Vector3 size) {
    auto* object = engine::SceneObject::Create(name);
    auto& model = object->AddComponent<engine::MeshRenderer>();
    model.primitive = engine::PrimitiveKind::Box;
    object->transform().SetLocalScale(size);
    return model;
}

platform::WindowConfig WindowFixture::Config(int width, int height) {
    platform::WindowConfig config;
    config.window.width = width;
    config.window.height = height;
    config.dataDirectory = STARHOP_SOURCE_DATA_DIR;
    config.bakedDirectory = STARHOP_BAKED_DIR;
    return config;
}

::testing::AssertionResult WindowFixture::OpenBackend(const platform::WindowConfig& config) {
    DropBackend();
    backend.emplace();
    std::string error;
    if (!backend->Open(config, error)) {
        // An empty optional tells CloseBackend and DropBackend that nothing was added to the
        // engine.
        backend.reset();
        return ::testing::AssertionFailure() << error;
    }
    engine::Engine::Instance().AddSubsystem(&*backend);
    return ::testing::AssertionSuccess();
}

void WindowFixture::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Engine::Instance().Tick(1.0f / 60.0f);
    }
}

// Without an open back-end this leaves the engine as it is, so a second call does nothing.
void WindowFixture::CloseBackend() {
    if (backend) {
        DropBackend();
        engine::Engine::Instance().Reset();
    }
}

void WindowFixture::DropBackend() {
    if (backend) {
        // The engine was given the address of the object inside the optional, so it must let go
        // before reset destroys that object.
        engine::Engine::Instance().RemoveSubsystem(&*backend);
        backend.reset();
    }
}

} // namespace testsupport
