/*
 * Types a caption by tweening a count of characters from zero to the text's length and showing
 * that many from its start. SetInfo puts the wording in a shared Typing record that the tween's
 * callbacks hold too, so Reword can swap the text under a running tween. The component is the
 * tween's target, which is how StopTyping and IsTyping find it. Listeners for device and value
 * changes live from OnEnable to OnDisable, with the destructor removing those still held.
 */
#include "screens/tutorial_text.hpp"

#include "gameplay/move_tutorial_link.hpp"

#include "ui/texts.hpp"

#include "engine/input/input_system.hpp"

#include "engine/scene_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

// Byte offsets where each character of a UTF-8 text ends, so a partly typed
// caption never shows half a character.
std::vector<std::size_t> CharacterEnds(const std::string& text) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : 0);
        // A following byte of the form 10xxxxxx continues the current character, so no end is
        // recorded before it. The three bytes of "aé" give the ends 1 and 3.
        if (i + 1 == text.size() || (next & 0xC0u) != 0x80u) {
            ends.push_back(i + 1);
        }
    }
    return ends;
}

} // namespace

// What the typing tween writes from: the wording and where its characters
// end, replaced when the device changes.
struct TutorialText::Typing {
    std::string text;
    std::vector<std::size_t> ends;
    std::size_t typed = 0;
    bool done = false;
};

TutorialText::TutorialText() = default;
TutorialText::~TutorialText() {
    if (deviceListener_ != 0) {
        engine::InputSystem::Instance().deviceChanged().Remove(deviceListener_);
    }
    if (valuesListener_ != 0) {
        Zelmar::UI::Texts::valuesChanged().Remove(valuesListener_);
    }
}

void TutorialText::SetInfo(const std::string& des, bool callback) {
    gameObject().SetActive(true);
    // An earlier caption's tween would otherwise go on writing to the same text.
    StopTyping();
    key_ = des;
    if (tx_des) {
        tx_des->SetText({});
    }
    auto typing = std::make_shared<Typing>();
    typing->text = Zelmar::UI::Texts::Get(des);
    typing->ends = CharacterEnds(typing->text);
    typing_ = typing;
    // The tween's length follows from the count: 40 characters at 80 a second take half a second.
    const float count = static_cast<float>(typing->ends.size());
    engine::Ref<engine::Text> text = tx_des;
    auto shown = std::make_shared<float>(0.0f);
    engine::Tweens::ToFloat(
        [shown] { return *shown; },
        [shown, text, typing](float value) {
            *shown = value;
            // The small addition keeps float error from holding a character back: 2.99995 counts
            // as 3.
            typing->typed = static_cast<std::size_t>(std::floor(value + 1e-4f));
            // Reword may have put in a shorter text than the one the tween was made for, so the
            // count is capped before it indexes the ends.
            const std::size_t typed = std::min(typing->typed, typing->ends.size());
            if (text) {
                text->SetText(typed == 0 ? std::string() : typing->text.substr(0, typing->ends[typed - 1]));
            }
        },
        count, count / CHARACTERS_PER_SECOND, this)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([text, typing, callback] {
            // From here Reword shows the whole new wording instead of a prefix. Setting the full
            // text also covers a longer wording swapped in midway: a tween made for 40 characters
            // stops at 40 even if the text now has 60.
            typing->done = true;
            if (text) {
                text->SetText(typing->text);
            }
            if (callback) {
                MoveTutorialLink::EndStep();
            }
        });
}

void TutorialText::Reword() {
    if (!typing_ || key_.empty()) {
        return;
    }
    // The running tween reads this same record, so its next step already cuts from the new
    // wording.
    typing_->text = Zelmar::UI::Texts::Get(key_);
    typing_->ends = CharacterEnds(typing_->text);
    if (!tx_des) {
        return;
    }
    if (typing_->done) {
        tx_des->SetText(typing_->text);
    } else {
        const std::size_t typed = std::min(typing_->typed, typing_->ends.size());
        tx_des->SetText(typed == 0 ? std::string() : typing_->text.substr(0, typing_->ends[typed - 1]));
    }
}

void TutorialText::ActiveBg(bool isActive) {
    if (bg) {
        bg->SetActive(isActive);
    }
}

void TutorialText::Hide() { gameObject().SetActive(false); }

bool TutorialText::IsShowing() const { return gameObject().activeSelf(); }

bool TutorialText::IsTyping() const { return engine::Tweens::IsTweeningTarget(this); }

void TutorialText::OnEnable() {
    // Zero means no listener is held, so enabling twice does not subscribe twice.
    if (deviceListener_ == 0) {
        engine::Ref<TutorialText> self(this);
        deviceListener_ = engine::InputSystem::Instance().deviceChanged().Add([self](engine::InputDeviceKind) {
            if (self) {
                self->Reword();
            }
        });
    }
    if (valuesListener_ == 0) {
        // A key rebound while the caption shows (from the pause menu).
        engine::Ref<TutorialText> self(this);
        valuesListener_ = Zelmar::UI::Texts::valuesChanged().Add([self] {
            if (self) {
                self->Reword();
            }
        });
    }
}

void TutorialText::OnDisable() {
    StopTyping();
    if (deviceListener_ != 0) {
        engine::InputSystem::Instance().deviceChanged().Remove(deviceListener_);
        // Zeroed so that the next OnEnable subscribes again and the destructor does not remove it
        // a second time.
        deviceListener_ = 0;
    }
    if (valuesListener_ != 0) {
        Zelmar::UI::Texts::valuesChanged().Remove(valuesListener_);
        valuesListener_ = 0;
    }
}

void TutorialText::StopTyping() { engine::Tweens::KillTarget(this); }
