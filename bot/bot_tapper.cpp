/*
 * Plays taps as pointer input, with pressed_ carrying each press from Tap to the Update or Cancel
 * that ends it.
 */
#include "bot/bot_tapper.hpp"

#include "engine/input/input_devices.hpp"
#include "engine/input/pointer_space.hpp"

void BotTapper::Tap(engine::Vector2 reference) {
    if (pressed_) {
        return;
    }
    // The position goes first, so the press never registers at the old point.
    engine::InputDevices::SetPointerPosition(engine::PointerSpace::ToScreen(reference));
    engine::InputDevices::SetPointerPressed(true);
    pressed_ = true;
}

void BotTapper::Update() {
    if (pressed_) {
        engine::InputDevices::SetPointerPressed(false);
        pressed_ = false;
    }
}

// Does nothing when no tap is held.
void BotTapper::Cancel() { Update(); }
