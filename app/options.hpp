#pragma once

#include "engine/log.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

enum class AdsMode { Fake, Simulated };

// Chapter (from 1) and level index (from 0) of --start "C-L".
struct StartLevel {
    int chapter = 1;
    int level = 0;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

// Everything the command line can say. Empty paths and unset optionals mean
// the option was not given, so each consumer applies its own default.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<uint32_t> seed;
    std::filesystem::path saveDir;
    std::filesystem::path dataDir;
    std::optional<StartLevel> start;
    std::filesystem::path inputFile;
    std::filesystem::path recordFile;
    bool bot = false;
    std::optional<float> botSkill; // 0..1; the bot's default (1) when unset
    std::filesystem::path traceFile;
    std::string remoteConfig; // a URL (http:// or https://) or a file path
    std::optional<AdsMode> ads;
    std::filesystem::path screenshotFile;
    std::optional<int64_t> screenshotFrame;
    bool fullscreen = false;
    std::optional<WindowSize> window;
    std::optional<engine::LogLevel> logLevel;
    bool checkData = false;
    bool checkLayout = false;
    std::string language; // a code such as "en"; English when empty
    std::filesystem::path galleryDir;
};

} // namespace app
