#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Writes RGBA pixels (top row first) as a PNG; false with `error` on failure.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

// Reads the current GL back buffer (bottom row first) into top-first RGBA.
void ReadBackBuffer(int width, int height, std::vector<uint8_t>& rgba);

} // namespace platform
