#pragma once

#include "ui/texts.hpp"

#include "engine/behaviour.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

namespace Zelmar::UI {

// Keeps the text on its object showing the wording of a text key: set when
// it is bound, again when the object becomes active, and while active again
// whenever the player changes device, so "Tap to jump" turns into "Press
// Space to jump" at the first key press, and when a value the text names
// changes (a rebound key). Every keyed label of the screens
// goes through it; a text set by hand on the same object would be overwritten,
// so such texts are set through Set as well.
class LocalizedText final : public engine::Behaviour {
public:
    LocalizedText();
    ~LocalizedText() override;

    // Shows `key` (with its {name} values) on `text`, adding this component
    // to its object when it has none. Does nothing without a text.
    static void Set(engine::Text* text, std::string_view key, std::vector<TextArg> args = {});
    static void Set(engine::Text& text, std::string_view key, std::vector<TextArg> args = {}) {
        Set(&text, key, std::move(args));
    }

    const std::string& key() const { return key_; }
    // Writes the wording for the device in use into the text.
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string key_;
    std::vector<TextArg> args_;
    int listener_ = 0;
    int valuesListener_ = 0;
};

} // namespace Zelmar::UI
