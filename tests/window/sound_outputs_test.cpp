// OpenAL is asked to skip an output only where it cannot reach anything,
// and never against the player's own choice of outputs.

#include "platform/openal/sound_outputs.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <unistd.h>

namespace {

// Checks which outputs are skipped on made-up machines, described by environment variables,
// existing paths and file contents. `HostOf` wraps such a description in the three callbacks the
// code under test asks its questions through, so apart from the user id in one path nothing comes
// from the real system. Each case pairs a machine with the exact skip string expected for it.
struct Machine {
    std::map<std::string, std::string> env;
    std::set<std::string> paths;              // files, sockets, non-empty folders
    std::map<std::string, std::string> files; // contents of the files read
};

// The callbacks hold a reference to the machine, not a copy, so it must outlive the returned host.
platform::SoundOutputs::Host HostOf(const Machine& m) {
    platform::SoundOutputs::Host host;
    host.env = [&m](const std::string& name) {
        const auto it = m.env.find(name);
        // An unset variable and an empty one look the same to the caller.
        return it != m.env.end() ? it->second : std::string();
    };
    host.exists = [&m](const std::string& path) {
        // A file with contents exists too, so a case need not list it under `paths` as well.
        return m.paths.count(path) > 0 || m.files.count(path) > 0;
    };
    host.read = [&m](const std::string& path) {
        const auto it = m.files.find(path);
        return it != m.files.end() ? it->second : std::string();
    };
    return host;
}

// The name becomes the test's suffix, so it must be unique and made of letters and digits. In
// `skipped`, a leading minus takes a driver out of OpenAL's list, and an empty string means
// nothing is skipped.
struct Case {
    const char* name;
    Machine machine;
    std::string skipped;
};

// A desktop's runtime folder and home, as most sessions have them.
Machine Desktop(Machine m) {
    // `emplace` leaves a variable that the case has already set as it is.
    m.env.emplace("XDG_RUNTIME_DIR", "/run/user/1000");
    m.env.emplace("HOME", "/home/p");
    return m;
}

class SoundOutputsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoundOutputsTest, SkipsOnlyWhatCannotReachAnything) {
    const Case& c = GetParam();
    EXPECT_EQ(platform::SoundOutputs::Unreachable(HostOf(c.machine)), c.skipped);
}

// The driver setting is present but commented out, so it must not count as the player's choice: a
// plain search for "drivers" would get this wrong.
const std::string DEBIAN_ALSOFT_CONF =
    "# OpenAL config file.\n[general]\n#drivers =\n## channels:\n#channels =\n";

// Any route to PulseAudio gives an empty result, even with no sound card listed; a sign of ALSA
// alone, such as `/dev/snd`, still skips Pulse. A driver choice by variable or config file also
// gives an empty result, though those machines have no output at all. In the linked-socket cases
// the machine id is read as "3d12" plus a line break, which has to be dropped to arrive at
// `3d12-runtime`; the folder without `native` in it is not enough.
INSTANTIATE_TEST_SUITE_P(
    Machines, SoundOutputsTest,
    ::testing::Values(
        Case{"NoSoundAtAll", Desktop({}), "-pulse,-alsa"},
        Case{"OnlyCommentedOutConfiguration",
             Desktop({{},
                      {},
                      {{"/etc/openal/alsoft.conf", DEBIAN_ALSOFT_CONF},
                       {"/etc/pulse/client.conf", "; default-server =\n"}}}),
             "-pulse,-alsa"},
        Case{"SoundCardsOnly", Desktop({{}, {"/dev/snd"}, {}}), "-pulse"},
        Case{"PulseOrPipeWireSocket", Desktop({{}, {"/run/user/1000/pulse/native"}, {}}), ""},
        Case{"SocketWhereTheRuntimeFolderIsUnset",
             {{{"HOME", "/root"}}, {"/run/user/" + std::to_string(::getuid()) + "/pulse/native"}, {}},
             ""},
        Case{"SocketLinkedFromTheClientConfiguration",
             {{{"HOME", "/root"}},
              {"/root/.config/pulse/3d12-runtime/native"},
              {{"/etc/machine-id", "3d12\n"}}},
             ""},
        Case{"LinkWithoutSocket",
             {{{"HOME", "/root"}}, {"/root/.config/pulse/3d12-runtime"}, {{"/etc/machine-id", "3d12\n"}}},
             "-pulse,-alsa"},
        Case{"SystemWidePulse", Desktop({{}, {"/run/pulse/native"}, {}}), ""},
        Case{"PulseServerNamed", Desktop({{{"PULSE_SERVER", "tcp:box"}}, {}, {}}), ""},
        Case{"PulseRuntimeFolderNamed", Desktop({{{"PULSE_RUNTIME_PATH", "/srv/pulse"}}, {}, {}}), ""},
        Case{"PulseServerConfigured",
             Desktop({{}, {}, {{"/home/p/.config/pulse/client.conf", "default-server = tcp:box\n"}}}), ""},
        Case{"LocalDisplayOnly", Desktop({{{"DISPLAY", ":99"}}, {}, {}}), "-pulse,-alsa"},
        Case{"DisplayOfAnotherMachine", Desktop({{{"DISPLAY", "localhost:10.0"}}, {}, {}}), ""},
        Case{"PulseStartsWhenAskedFor", Desktop({{}, {"/usr/bin/pulseaudio"}, {}}), ""},
        Case{"PipeWireWithoutPulse", Desktop({{}, {"/run/user/1000/pipewire-0"}, {}}), "-pulse"},
        Case{"AlsaConfiguredByThePlayer", Desktop({{}, {"/home/p/.asoundrc"}, {}}), "-pulse"},
        Case{"AlsaPluginsInstalled", Desktop({{}, {"/usr/share/alsa/alsa.conf.d"}, {}}), "-pulse"},
        Case{"PlayersOwnDrivers", Desktop({{{"ALSOFT_DRIVERS", "null"}}, {}, {}}), ""},
        Case{"DriversInAConfigFile",
             Desktop({{}, {}, {{"/home/p/.config/alsoft.conf", "[general]\n  drivers = alsa\n"}}}), ""},
        Case{"DriversInTheSystemConfig",
             Desktop({{}, {}, {{"/etc/openal/alsoft.conf", "drivers=pulse,alsa\n"}}}), ""}),
    [](const ::testing::TestParamInfo<Case>& machine) { return std::string(machine.param.name); });

} // namespace
