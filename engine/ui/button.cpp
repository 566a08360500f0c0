#include "engine/ui/button.hpp"

#include "engine/audio/sound_cue.hpp"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SoundCue::Raise("button");
    onClick.Invoke();
}

} // namespace engine
