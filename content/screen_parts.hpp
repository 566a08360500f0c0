#pragma once

#include "content/ui_layout.hpp"

#include <string>
#include <string_view>

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
} // namespace engine
namespace Zelmar::UI {
class UIElement;
class UIPanel;
}

// Makes the parts of a panel from one reading of its layout file: placed
// rectangles, pictures, labels and buttons, and the panel's own canvas.
class ScreenParts final {
public:
    explicit ScreenParts(const UiLayout& layout) : layout_(layout) {}

    // A rectangle placed as the layout's part `name` says (named objectName
    // when given).
    engine::SceneObject& Part(std::string_view name, engine::Transform& parent, std::string objectName = {}) const;
    // A picture with the part's sprite and colour; only controls catch touches.
    engine::Image& Picture(std::string_view name, engine::Transform& parent, std::string objectName = {},
                           bool catchesTouches = false) const;
    // The part's picture on an object that already exists.
    engine::Image& Paint(std::string_view name, engine::SceneObject& object, bool catchesTouches = false) const;
    // A centred bold label with the part's font size and colour, showing the
    // wording of `textKey` when one is given (numbers are set by their owner).
    engine::Text& Label(std::string_view name, engine::Transform& parent, std::string_view textKey = {},
                        std::string objectName = {}) const;
    // A pressable picture.
    engine::Button& Button(std::string_view name, engine::Transform& parent, std::string objectName = {}) const;
    // Makes `image` pressable, tinted by the button's colours when pressed.
    static engine::Button& PressButton(engine::Image& image);
    // A sorting canvas, hit-tester and group on `object`, then a panel that
    // fades in and out without a dimming background.
    Zelmar::UI::UIPanel& Panel(engine::SceneObject& object, int sortingOrder, bool useBackground) const;
    // Has `element` take its show and hide motions from the named presets
    // when it wakes; the motions it has stay when a preset is missing.
    static void UsePresets(Zelmar::UI::UIElement& element, std::string_view inCategory, std::string_view inName,
                           std::string_view outCategory, std::string_view outName);

    const UiLayout& layout() const { return layout_; }

    static engine::RectTransform& RectOf(engine::SceneObject& object);

private:
    const UiLayout& layout_;
};
