#include "screens/tutorial_text.hpp"

#include "gameplay/move_tutorial_link.hpp"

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
        if (i + 1 == text.size() || (next & 0xC0u) != 0x80u) {
            ends.push_back(i + 1);
        }
    }
    return ends;
}

} // namespace

TutorialText::TutorialText() = default;
TutorialText::~TutorialText() = default;

void TutorialText::SetInfo(const std::string& des, bool callback) {
    gameObject().SetActive(true);
    StopTyping();
    if (tx_des) {
        tx_des->SetText({});
    }
    const std::vector<std::size_t> ends = CharacterEnds(des);
    const float count = static_cast<float>(ends.size());
    engine::Ref<engine::Text> text = tx_des;
    auto shown = std::make_shared<float>(0.0f);
    engine::Tweens::ToFloat(
        [shown] { return *shown; },
        [shown, text, des, ends](float value) {
            *shown = value;
            const auto typed = static_cast<std::size_t>(std::floor(value + 1e-4f));
            if (text) {
                text->SetText(typed == 0 ? std::string() : des.substr(0, ends[std::min(typed, ends.size()) - 1]));
            }
        },
        count, count / CHARACTERS_PER_SECOND, this)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([text, des, callback] {
            if (text) {
                text->SetText(des);
            }
            if (callback) {
                MoveTutorialLink::EndStep();
            }
        });
}

void TutorialText::ActiveBg(bool isActive) {
    if (bg) {
        bg->SetActive(isActive);
    }
}

void TutorialText::Hide() { gameObject().SetActive(false); }

bool TutorialText::IsShowing() const { return gameObject().activeSelf(); }

bool TutorialText::IsTyping() const { return engine::Tweens::IsTweeningTarget(this); }

void TutorialText::OnDisable() { StopTyping(); }

void TutorialText::StopTyping() { engine::Tweens::KillTarget(this); }
