#include "platform/openal/sound_outputs.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Whether an INI-like configuration sets `key` on a line of its own
// ("key = value"; '#' and ';' start comments).
bool SetsKey(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        const size_t next = line.find_first_not_of(" \t", start + key.size());
        if (next != std::string::npos && line[next] == '=') {
            return true;
        }
    }
    return false;
}

std::string Home(const SoundOutputs::Host& host) {
    return host.env("HOME");
}

std::string ConfigHome(const SoundOutputs::Host& host) {
    const std::string xdg = host.env("XDG_CONFIG_HOME");
    return !xdg.empty() ? xdg : Home(host).empty() ? std::string() : Home(host) + "/.config";
}

std::string RuntimeDir(const SoundOutputs::Host& host) {
    const std::string xdg = host.env("XDG_RUNTIME_DIR");
    return !xdg.empty() ? xdg : "/run/user/" + std::to_string(::getuid());
}

// Where a session without a runtime folder has the server's socket: a
// link per machine in the client's configuration folder.
std::string LegacyPulseSocket(const SoundOutputs::Host& host) {
    std::string id = host.read("/etc/machine-id");
    if (id.empty()) {
        id = host.read("/var/lib/dbus/machine-id");
    }
    id = id.substr(0, id.find_first_of(" \t\r\n"));
    if (id.empty() || ConfigHome(host).empty()) {
        return {};
    }
    return ConfigHome(host) + "/pulse/" + id + "-runtime/native";
}

} // namespace

SoundOutputs::Host SoundOutputs::ThisMachine() {
    Host host;
    host.env = [](const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return value != nullptr ? std::string(value) : std::string();
    };
    host.exists = [](const std::string& path) {
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (ec || !std::filesystem::exists(status)) {
            return false;
        }
        return !std::filesystem::is_directory(status) || !std::filesystem::is_empty(path, ec);
    };
    host.read = [](const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    return host;
}

bool SoundOutputs::ChoiceMade(const Host& host) {
    if (!host.env("ALSOFT_DRIVERS").empty()) {
        return true;
    }
    // OpenAL Soft's configuration files, system-wide then the player's.
    std::vector<std::string> files{"/etc/openal/alsoft.conf"};
    std::string dirs = host.env("XDG_CONFIG_DIRS");
    if (dirs.empty()) {
        dirs = "/etc/xdg";
    }
    std::istringstream list(dirs);
    for (std::string dir; std::getline(list, dir, ':');) {
        if (!dir.empty()) {
            files.push_back(dir + "/alsoft.conf");
        }
    }
    if (!Home(host).empty()) {
        files.push_back(Home(host) + "/.alsoftrc");
    }
    if (!ConfigHome(host).empty()) {
        files.push_back(ConfigHome(host) + "/alsoft.conf");
    }
    if (!host.env("ALSOFT_CONF").empty()) {
        files.push_back(host.env("ALSOFT_CONF"));
    }
    for (const std::string& file : files) {
        if (SetsKey(host.read(file), "drivers")) {
            return true;
        }
    }
    return false;
}

bool SoundOutputs::PulseReachable(const Host& host) {
    // An address of the player's, a server's socket (a PipeWire desktop
    // serves the same one), a server that starts when asked for. A display
    // on another machine (ssh -X) may announce that machine's server on
    // the display itself, which cannot be asked before the window opens.
    const std::string display = host.env("DISPLAY");
    const size_t colon = display.find(':');
    const bool remoteDisplay =
        colon != std::string::npos && colon > 0 && display.compare(0, colon, "unix") != 0;
    if (!host.env("PULSE_SERVER").empty() || !host.env("PULSE_RUNTIME_PATH").empty() || remoteDisplay ||
        host.exists(RuntimeDir(host) + "/pulse/native") ||
        (host.env("XDG_RUNTIME_DIR").empty() && host.exists(LegacyPulseSocket(host))) ||
        host.exists("/run/pulse/native") || host.exists("/var/run/pulse/native") ||
        host.exists("/usr/bin/pulseaudio")) {
        return true;
    }
    std::vector<std::string> files{"/etc/pulse/client.conf"};
    if (!host.env("PULSE_CLIENTCONFIG").empty()) {
        files.push_back(host.env("PULSE_CLIENTCONFIG"));
    }
    if (!ConfigHome(host).empty()) {
        files.push_back(ConfigHome(host) + "/pulse/client.conf");
    }
    if (!Home(host).empty()) {
        files.push_back(Home(host) + "/.pulse/client.conf");
    }
    for (const std::string& file : files) {
        if (SetsKey(host.read(file), "default-server")) {
            return true;
        }
    }
    // Further client settings may name a server too.
    return host.exists("/etc/pulse/client.conf.d");
}

bool SoundOutputs::AlsaReachable(const Host& host) {
    // Sound devices, or a configuration that may route the default device
    // elsewhere (a sound server, a network or file plugin).
    return host.exists("/dev/snd") || !host.env("ALSA_CONFIG_PATH").empty() ||
           host.exists("/etc/asound.conf") ||
           (!Home(host).empty() && host.exists(Home(host) + "/.asoundrc")) ||
           host.exists("/etc/alsa/conf.d") || host.exists("/usr/share/alsa/alsa.conf.d") ||
           host.exists(RuntimeDir(host) + "/pipewire-0");
}

std::string SoundOutputs::Unreachable(const Host& host) {
    if (ChoiceMade(host)) {
        return {};
    }
    // ALSA's default device may itself go through the PulseAudio client.
    if (PulseReachable(host)) {
        return {};
    }
    return AlsaReachable(host) ? "-pulse" : "-pulse,-alsa";
}

void SoundOutputs::SkipUnreachable() {
#ifndef __EMSCRIPTEN__
    const std::string skip = Unreachable(ThisMachine());
    if (!skip.empty()) {
        ::setenv("ALSOFT_DRIVERS", skip.c_str(), 0);
    }
#endif
}

} // namespace platform
