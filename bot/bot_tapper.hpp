#pragma once

#include "engine/math/vector2.hpp"

// A finger for the bot: a tap is the pointer moved to a point of the UI's
// reference space (1080 × 1920, origin lower left) and pressed, then let go
// on the next frame, all through the input devices a person's pointer uses,
// so the event system routes it as any tap (and --record writes it).
class BotTapper final {
public:
    // Starts a tap; ignored while one is under way.
    void Tap(engine::Vector2 reference);
    // Once a frame: lets go of the pointer the frame after it was pressed.
    void Update();
    // Lets go at once (the bot is switched off mid-tap).
    void Cancel();
    bool busy() const { return pressed_; }

private:
    bool pressed_ = false;
};
