/*
 * Checks the tables and the axis rule that turn browser key codes, gamepad button indices and
 * stick values into the engine's controls. Paths that come back are also looked up in the engine's
 * own list, so a misspelt one cannot pass unnoticed.
 */
#include "platform/web/dom_controls.hpp"

#include "engine/input/input_devices.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace {

using platform::DomControls;

TEST(DomControlsTest, PageKeyCodesBecomeTheKeyboardControlsTheGameBinds) {
    const std::pair<const char*, const char*> cases[] = {
        {"KeyA", "<Keyboard>/a"},          {"KeyZ", "<Keyboard>/z"},
        {"Digit0", "<Keyboard>/digit0"},   {"Digit9", "<Keyboard>/digit9"},
        {"Space", "<Keyboard>/space"},     {"Enter", "<Keyboard>/enter"},
        {"NumpadEnter", "<Keyboard>/enter"}, {"ArrowLeft", "<Keyboard>/leftArrow"},
        {"ArrowUp", "<Keyboard>/upArrow"}, {"Escape", "<Keyboard>/escape"},
        {"ShiftRight", "<Keyboard>/rightShift"}, {"ControlLeft", "<Keyboard>/leftCtrl"},
        // Keys the game cannot bind, and codes that only look like ones.
        {"F5", ""}, {"Keya", ""}, {"KeyAA", ""}, {"Key", ""}, {"Digit", ""}, {"Numpad1", ""}, {"", ""},
    };
    for (const auto& [code, path] : cases) {
        SCOPED_TRACE(code);
        const std::string got = DomControls::KeyPath(code);
        EXPECT_EQ(got, path);
        // A code without a control gives an empty path, which the engine need not know.
        if (!got.empty()) {
            EXPECT_TRUE(engine::InputDevices::IsKnownControl(got)) << "the engine knows no " << got;
        }
    }
}

TEST(DomControlsTest, StandardGamepadButtonsAreTheEnginesAndTheRestIsIgnored) {
    int mapped = 0;
    // Runs past both ends, from -1 to 19, so an index outside the table has to give null instead
    // of reading beyond it.
    for (int index = -1; index < 20; ++index) {
        const char* path = DomControls::GamepadButtonPath(index);
        if (path == nullptr) {
            continue;
        }
        ++mapped;
        EXPECT_TRUE(engine::InputDevices::IsKnownControl(path)) << index << ": " << path;
    }
    // Pins the size of the table: an entry dropped or added by mistake changes the count even if
    // its path is valid.
    EXPECT_EQ(mapped, 12);
    EXPECT_STREQ(DomControls::GamepadButtonPath(0), "<Gamepad>/buttonSouth");
    EXPECT_STREQ(DomControls::GamepadButtonPath(14), "<Gamepad>/dpad/left");
    EXPECT_EQ(DomControls::GamepadButtonPath(16), nullptr); // the home button stays the system's
}

TEST(DomControlsTest, StickAxesHaveADeadZoneAndStayInRange) {
    // The dead zone ends just below 0.2, and values beyond it are passed on unscaled: 0.19 gives
    // 0, 0.2 stays 0.2. Larger ones are clamped to 1 either way, and NaN counts as centred.
    const std::pair<double, float> cases[] = {{0.0, 0.0f},  {0.19, 0.0f},   {-0.19, 0.0f}, {0.2, 0.2f},
                                              {-0.7, -0.7f}, {1.0, 1.0f},   {1.3, 1.0f},   {-4.0, -1.0f},
                                              {std::numeric_limits<double>::quiet_NaN(), 0.0f}};
    for (const auto& [raw, value] : cases) {
        EXPECT_FLOAT_EQ(DomControls::StickAxis(raw), value) << raw;
    }
}

} // namespace
