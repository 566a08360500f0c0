#pragma once

// Tests that draw in a real window, on the display the window tests run
// under (a virtual one under CI). Without a display they are skipped.

#include "engine/log.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"
#include "platform/sdl_gl/draw_list.hpp"
#include "platform/sdl_gl/gl_renderer.hpp"
#include "platform/sdl_gl/gl_window.hpp"
#include "platform/sdl_gl/window_backend.hpp"
#include "support/picture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Camera;
class MeshRenderer;
} // namespace engine

namespace testsupport {

class WindowFixture : public ::testing::Test {
protected:
    // Skips the test when there is no display; the engine starts reset.
    void SetUp() override;
    // Takes out and closes whatever the test left open, so a test stopped
    // by a failed assertion leaves no window and no subsystem behind.
    void TearDown() override;

    // Whether a window can be opened at all.
    static bool HasDisplay();

    // What the log says from now on, until the end of the test or the next
    // capture (which ends this one: its sink goes).
    const engine::MemoryLogSink& CaptureLog();

    // A bare window of `width` by `height` pixels with the GL renderer in
    // it, for drawing draw lists directly.
    ::testing::AssertionResult OpenRenderer(int width, int height);
    // Draws `list` over the whole window and reads back what it drew.
    Picture DrawAndRead(const platform::DrawList& list);
    // What the window holds now.
    Picture ReadBack() const;

    // The scene the back-end draws: the main camera ten units in front of
    // the origin, looking at it through a narrow lens, on `background`.
    static engine::Camera& AddCamera(engine::Color background);
    // A box at the origin, `size` units along each axis.
    static engine::MeshRenderer& AddBox(const std::string& name, engine::Vector3 size);

    // A window of `width` by `height` pixels drawing the source data with
    // the pictures this build baked.
    static platform::WindowConfig Config(int width, int height);
    // Opens a fresh back-end and adds it to the engine's frame loop.
    ::testing::AssertionResult OpenBackend(const platform::WindowConfig& config);
    // Runs `frames` frames of a sixtieth of a second.
    static void Tick(int frames);
    // Takes the back-end out of the frame loop and closes it, then resets
    // the engine.
    void CloseBackend();

    platform::GlWindow window;
    platform::GlRenderer renderer;
    std::optional<platform::WindowBackend> backend;

private:
    void DropBackend();

    std::shared_ptr<engine::MemoryLogSink> log_;
    int width_ = 0, height_ = 0;
};

} // namespace testsupport
