#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Decodes a PNG file to straight-alpha RGBA rows, top row first; false, with
// `error` naming the file, when it cannot be read or decoded.
bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error);

} // namespace platform
