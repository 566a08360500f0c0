#include "engine/ui/button.hpp"

#include "engine/audio/sound_cue.hpp"
#include "engine/scene_object.hpp"
#include "engine/trace.hpp"
#include "engine/transform.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // Written before the handlers run, so the record comes before whatever
    // the press opens or closes.
    nlohmann::json fields{{"name", gameObject().name}};
    if (const Transform* parent = transform().parent()) {
        fields["parent"] = parent->gameObject().name;
    }
    Trace::Write("button", fields);
    SoundCue::Raise("button");
    onClick.Invoke();
}

} // namespace engine
