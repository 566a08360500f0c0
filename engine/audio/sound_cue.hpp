#pragma once

#include <functional>
#include <string_view>

namespace engine {

// A named moment that deserves a sound ("jump", "heart_lost"), raised by
// the code where it happens. Game code names the moment and nothing else;
// whoever listens (the game's sound director) decides what plays, so rules
// below the content layer need not know about clips or volumes. With no
// listener a cue does nothing.
class SoundCue final {
public:
    using Listener = std::function<void(std::string_view cue)>;

    static void Raise(std::string_view cue);
    // One listener at a time; an empty function removes it.
    static void SetListener(Listener listener);
    static bool HasListener();
};

} // namespace engine
