#include "engine/audio/sound_cue.hpp"

#include <utility>

namespace engine {

namespace {
SoundCue::Listener& Current() {
    static SoundCue::Listener listener;
    return listener;
}
} // namespace

void SoundCue::Raise(std::string_view cue) {
    if (Current()) {
        // A copy: the listener may replace itself while it runs.
        SoundCue::Listener listener = Current();
        listener(cue);
    }
}

void SoundCue::SetListener(Listener listener) { Current() = std::move(listener); }

bool SoundCue::HasListener() { return static_cast<bool>(Current()); }

} // namespace engine
