#pragma once

#include <functional>
#include <string>

namespace platform {

// Which of OpenAL Soft's outputs can reach anything on this machine.
//
// OpenAL Soft tries its outputs in turn when the default device is opened,
// and each one it tries stays loaded for the rest of the run: on a machine
// with no sound (a server, a virtual display, a container) the PulseAudio
// client (with D-Bus and a thread of its own) and ALSA (its whole parsed
// configuration) cost about 3 MB for nothing. Where neither can possibly
// reach an output, the game asks OpenAL to skip them, through OpenAL Soft's
// own ALSOFT_DRIVERS variable. Any sign that one could (a sound server's
// socket or address, sound devices, a configuration of one's own) keeps it,
// and a player's own choice of outputs (the variable, or "drivers" in an
// OpenAL Soft configuration file) is left alone.
class SoundOutputs final {
public:
    // What the machine is asked through, so the decision can be tested.
    struct Host {
        std::function<std::string(const std::string& name)> env;  // "" when unset
        std::function<bool(const std::string& path)> exists;      // a file, socket or non-empty folder
        std::function<std::string(const std::string& path)> read; // "" when missing
    };
    // The machine this runs on.
    static Host ThisMachine();
    // The ALSOFT_DRIVERS value that skips the outputs that cannot reach
    // anything ("-pulse,-alsa"), or "" when every output is to be tried.
    static std::string Unreachable(const Host& host);
    // Sets ALSOFT_DRIVERS from Unreachable(ThisMachine()). Call before any
    // thread starts (it changes the environment) and before the first device opens.
    static void SkipUnreachable();

private:
    static bool PulseReachable(const Host& host);
    static bool AlsaReachable(const Host& host);
    static bool ChoiceMade(const Host& host);
};

} // namespace platform
