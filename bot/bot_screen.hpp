#pragma once

#include "engine/math/vector2.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class SceneObject;
} // namespace engine

// What the bot sees on the screen, read the way a person looks at it: which
// buttons show and would take a tap at their centre (nothing drawn over
// them), and where things are in the UI's reference space. It changes
// nothing.
class BotScreen final {
public:
    struct Target {
        engine::Button* button = nullptr;
        engine::Vector2 point; // reference space
    };

    // Every active, interactable button whose centre a tap would reach.
    // Those `unseen` picks are listed when shown, without asking whether
    // something lies over them: a caller that never taps them, and only
    // counts them, need not pay for a raycast each (the in-level controls,
    // looked at a few times a second through the whole level).
    static std::vector<Target> TappableButtons(bool (*unseen)(const engine::Button&) = nullptr);
    // The point to tap `button` at, when a tap there would reach it.
    static bool TapPoint(const engine::Button& button, engine::Vector2& reference);
    // The same for several buttons at once (a null one is never reached).
    struct Tap {
        const engine::Button* button = nullptr;
        bool reached = false;
        engine::Vector2 point; // reference space
    };
    static void TapPoints(Tap* taps, size_t count);
    // Whether `button` is shown and takes taps, and its centre on the screen
    // (nothing drawn over it is looked for).
    static bool Shows(const engine::Button& button, engine::Vector2& reference);
    // The centre of a rectangle in reference space, and whether that lies on
    // the screen.
    static bool Centre(const engine::RectTransform& rect, engine::Vector2& reference);
    // A point inside `rect` where a tap meets something that takes it (a
    // button or an on-screen control), looked for from the centre outwards;
    // false, with the centre, when nothing there does.
    static bool TouchableIn(const engine::RectTransform& rect, engine::Vector2& reference);
    // True when `object` or one of its parents has that name.
    static bool Under(const engine::SceneObject& object, std::string_view name);
};
