// The desktop back-end's translation of SDL events into device controls,
// fed with made-up events so no device or display is needed.

#include "engine/application.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/input_system.hpp"
#include "platform/sdl_gl/sdl_input.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Each test builds raw SDL events through the small helpers and hands them straight to the
// translator, then reads the outcome by control path from the engine's current input state.
// Controls are read only after `Frame` has ticked the engine, since that is when the registered
// poll runs. The engine is a process-wide singleton, so it is reset on both sides of each test.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Instance().Reset();
        // Comes after the reset, so that the poll is registered with the engine the test goes on
        // to tick.
        engine::InputSystem::Instance(); // registers the input poll
        input.SetWindowSize(540, 960, 540, 960);
    }
    void TearDown() override { engine::Engine::Instance().Reset(); }
    void Frame() { engine::Engine::Instance().Tick(1.0f / 60.0f); }
    const engine::InputState& State() const { return engine::InputState::Current(); }

    void Button(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        input.Handle(e);
    }
    void Axis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        input.Handle(e);
    }
    // The modifier travels inside the key event itself, so Ctrl+Q needs no separate event for the
    // Ctrl key.
    void Key(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        input.Handle(e);
    }

    platform::SdlInput input;
};

} // namespace

TEST_F(SdlInputTest, ControllerDpadStickAndSouthButtonReachTheirControls) {
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_EQ(State().ReadVector2("<Gamepad>/dpad"), engine::Vector2(-1.0f, 0.0f));
    EXPECT_TRUE(State().IsPressed("<Gamepad>/buttonSouth"));
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Button(SDL_CONTROLLER_BUTTON_A, false);

    // The stick's y grows downwards in SDL; a resting stick inside the dead
    // zone reads as centred.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Frame();
    // The d-pad was released in this same frame while the stick is at full tilt: a zero here also
    // shows that the stick does not leak into the d-pad's control.
    EXPECT_EQ(State().ReadVector2("<Gamepad>/dpad"), engine::Vector2(0.0f, 0.0f));
    EXPECT_FALSE(State().IsPressed("<Gamepad>/buttonSouth"));
    engine::Vector2 stick = State().ReadVector2("<Gamepad>/leftStick");
    EXPECT_NEAR(stick.x, 1.0f, 1e-3f);
    EXPECT_NEAR(stick.y, 1.0f, 1e-3f);
    // 3000 of 32767 is about 0.09 of full travel, yet the result must be exactly zero, not merely
    // small.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_EQ(State().ReadVector2("<Gamepad>/leftStick"), engine::Vector2(0.0f, 0.0f));
}

TEST_F(SdlInputTest, KeysPressTheirControlsAndCtrlQAsksToQuit) {
    Key(SDLK_a, true);
    Key(SDLK_LEFT, true);
    Key(SDLK_SPACE, true);
    Frame();
    EXPECT_TRUE(State().IsPressed("<Keyboard>/a"));
    EXPECT_TRUE(State().IsPressed("<Keyboard>/leftArrow"));
    EXPECT_TRUE(State().IsPressed("<Keyboard>/space"));
    Key(SDLK_a, false);
    Frame();
    EXPECT_FALSE(State().IsPressed("<Keyboard>/a"));
    EXPECT_FALSE(engine::Application::QuitRequested());
    Key(SDLK_q, true, KMOD_LCTRL);
    // No `Frame` in between: the quit request is made while the event is handled, not at the next
    // tick.
    EXPECT_TRUE(engine::Application::QuitRequested());
}
