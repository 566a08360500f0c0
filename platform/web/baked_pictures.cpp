/*
 * Turns the baked layout and its PNG files into atlas contents. Both loaders first go through
 * ReadLayout, which parses the layout afresh on each call, so they share no state and can run in
 * either order. LoadPictures tolerates single bad entries and carries on, while LoadGlyphs either
 * fills the atlas from one page or fails as a whole.
 */
#include "platform/web/baked_pictures.hpp"

#include "engine/log.hpp"
#include "platform/sdl_gl/glyph_atlas.hpp"
#include "platform/sdl_gl/texture_atlas.hpp"
#include "platform/web/png_file.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace platform {

namespace {

bool ReadLayout(const std::filesystem::path& bakedDir, nlohmann::json& layout, std::string& error) {
    const std::filesystem::path file = bakedDir / "pictures.json";
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    // With exceptions turned off, broken or empty text yields a discarded value instead of a
    // throw. That value is not an object, so the check below catches bad syntax and a wrong
    // top-level type alike.
    layout = nlohmann::json::parse(in, nullptr, false);
    if (!layout.is_object()) {
        error = file.string() + " is not a JSON object";
        return false;
    }
    return true;
}

} // namespace

int BakedPictures::LoadPictures(const std::filesystem::path& bakedDir, TextureAtlas& pictures, std::string& error) {
    nlohmann::json layout;
    if (!ReadLayout(bakedDir, layout, error)) {
        return -1;
    }
    const auto found = layout.find("pictures");
    if (found == layout.end() || !found->is_object()) {
        error = "the baked layout lists no pictures";
        return -1;
    }
    // An empty "pictures" object gives 0, which callers can tell apart from the -1 of an unusable
    // layout.
    int taken = 0;
    for (auto it = found->begin(); it != found->end(); ++it) {
        const nlohmann::json& e = it.value();
        // The order matters: e is const, and operator[] on a const JSON object requires the key to
        // exist, so contains() has to come first.
        if (!e.is_object() || !e.contains("file") || !e["file"].is_string()) {
            engine::Log::Warning("Picture " + it.key() + " is not drawn: its baked entry names no file");
            continue;
        }
        const std::filesystem::path path = bakedDir / e["file"].get<std::string>();
        const std::string name = it.key();
        if (e.value("onDemand", false)) {
            // The lambda runs after this loop has moved on, so it holds copies of the path and
            // name. The PNG is not opened here: a missing file still counts as taken and is only
            // warned about when the atlas asks for the pixels.
            pictures.AddOnDemand(name, [path, name](int& width, int& height, std::vector<uint8_t>& rgba) {
                std::string why;
                if (!ReadPng(path, width, height, rgba, why)) {
                    engine::Log::Warning("Picture " + name + " is not drawn: " + why);
                    return false;
                }
                return true;
            });
            ++taken;
            continue;
        }
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        std::string why;
        if (!ReadPng(path, width, height, rgba, why)) {
            engine::Log::Warning("Picture " + name + " is not drawn: " + why);
            continue;
        }
        pictures.Add(name, width, height, std::move(rgba));
        ++taken;
    }
    return taken;
}

bool BakedPictures::LoadGlyphs(const std::filesystem::path& bakedDir, GlyphAtlas& glyphs, std::string& error) {
    nlohmann::json layout;
    if (!ReadLayout(bakedDir, layout, error)) {
        return false;
    }
    const auto found = layout.find("glyphs");
    if (found == layout.end() || !found->is_object() || !found->contains("file") || !(*found)["file"].is_string() ||
        !found->contains("metrics")) {
        error = "the baked layout has no glyph page";
        return false;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!ReadPng(bakedDir / (*found)["file"].get<std::string>(), width, height, rgba, error)) {
        return false;
    }
    // Only the presence of "metrics" was checked above; whether they suit a page of this size is
    // left to Restore, which reports through the same error string.
    return glyphs.Restore((*found)["metrics"], width, height, std::move(rgba), error);
}

} // namespace platform
