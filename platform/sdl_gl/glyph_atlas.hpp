#pragma once

#include "platform/sdl_gl/draw_list.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The printable ASCII glyphs of two faces (regular and bold) rendered once
// with SDL2_ttf at a large base size into one RGBA page; text of any size is
// laid out from their metrics and drawn scaled. Characters outside the set
// draw as '?'.
class GlyphAtlas final {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0, height = 0; // bitmap size at the base size
        int advance = 0;
    };
    static constexpr int BASE_SIZE = 64;
    static constexpr int FIRST = 32;
    static constexpr int LAST = 126;

    // False, with `error`, when a font cannot be opened (always in a build
    // without the font renderer: the browser's).
    bool Build(const std::string& regularFont, const std::string& boldFont, std::string& error);

    // What Build made apart from the page's pixels, as JSON, and the way
    // back: a build without a font renderer draws text from a page and
    // metrics a desktop build baked. Restore checks the metrics against the
    // page and leaves the atlas as it was (false, with `error`) when they do
    // not fit.
    nlohmann::json Metrics() const;
    bool Restore(const nlohmann::json& metrics, int width, int height, std::vector<uint8_t> rgba,
                 std::string& error);

    const Glyph& Get(char c, bool bold) const;
    int lineHeight() const { return lineHeight_; }
    int ascent() const { return ascent_; }
    // Width in base-size pixels of one line of text.
    int MeasureLine(std::string_view text, bool bold) const;
    // Lays out one line of text as quads centred on (x, y), in pixels from
    // the top left, at `pixelSize` (both back-ends draw their own overlay
    // texts this way).
    void AppendCentredLine(std::vector<DrawList::Quad>& out, std::string_view text, float x, float y,
                           float pixelSize, std::array<float, 4> color, bool bold) const;

    // The page: size() wide, height() tall (the rows the glyphs use).
    int size() const { return size_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Frees the CPU copy once the page is uploaded.
    void ReleasePixels() {
        pixels_.clear();
        pixels_.shrink_to_fit();
    }

private:
    static constexpr int COUNT = LAST - FIRST + 1;
    std::array<Glyph, COUNT> regular_{};
    std::array<Glyph, COUNT> bold_{};
    int lineHeight_ = BASE_SIZE;
    int ascent_ = BASE_SIZE;
    int size_ = 1024;
    int height_ = 1024;
    std::vector<uint8_t> pixels_;
};

} // namespace platform
