#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <memory>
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

    // Shows the caption, empties it and types out the text of the key `des`
    // (see Zelmar::UI::Texts). When the typing completes and `callback` is
    // set, the movement tutorial's step ends. While it shows, the wording
    // follows the player's device: a change mid-typing goes on typing the
    // new wording from the same place.
    void SetInfo(const std::string& des, bool callback);
    void ActiveBg(bool isActive);
    // Hides the caption (its typing stops with it).
    void Hide();
    bool IsShowing() const;
    bool IsTyping() const;

    engine::Ref<engine::Text> tx_des;
    engine::Ref<engine::SceneObject> bg;

    // The key of the caption shown last.
    const std::string& key() const { return key_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Typing;
    void StopTyping();
    void Reword();

    std::string key_;
    std::shared_ptr<Typing> typing_;
    int deviceListener_ = 0;
    int valuesListener_ = 0;
};
