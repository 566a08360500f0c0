#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <string>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

// A tutorial caption that types itself out. It types on real time, so it
// runs while a highlight has frozen the game.
class TutorialText final : public engine::Behaviour {
public:
    static constexpr float CHARACTERS_PER_SECOND = 80.0f;

    TutorialText();
    ~TutorialText() override;

    // Shows the caption, empties it and types `des` out. When the typing
    // completes and `callback` is set, the movement tutorial's step ends.
    void SetInfo(const std::string& des, bool callback);
    void ActiveBg(bool isActive);
    // Hides the caption (its typing stops with it).
    void Hide();
    bool IsShowing() const;
    bool IsTyping() const;

    engine::Ref<engine::Text> tx_des;
    engine::Ref<engine::SceneObject> bg;

protected:
    void OnDisable() override;

private:
    void StopTyping();
};
