/*
 * Turns text into textured quads using per-character metrics, and carries those metrics to and
 * from JSON. Metrics writes the tables out; Restore reads them back together with the page's
 * pixels, checking everything before it changes a member. Get is the one way from a character to
 * its glyph, and both MeasureLine and AppendCentredLine go through it, so the width used for
 * centring matches what is laid out.
 */
#include "platform/sdl_gl/glyph_atlas.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

#ifdef __EMSCRIPTEN__
// The browser has no font renderer; the desktop's lives with the bake
// (platform/bake/glyph_atlas_build.cpp), which the game does not link.
bool GlyphAtlas::Build(const std::string&, const std::string&, std::string& error) {
    error = "this build has no font renderer; its glyphs come baked";
    return false;
}
#endif

namespace {

nlohmann::json GlyphJson(const GlyphAtlas::Glyph& g) {
    // The order of these seven numbers is the stored format: GlyphFromJson reads them back by
    // position, so the two must change together.
    return nlohmann::json::array({g.u0, g.v0, g.u1, g.v1, g.width, g.height, g.advance});
}

// Fills `g` before the range checks at the end, so on false it may hold rejected values and the
// caller must drop it.
bool GlyphFromJson(const nlohmann::json& j, GlyphAtlas::Glyph& g) {
    if (!j.is_array() || j.size() != 7) {
        return false;
    }
    for (const auto& v : j) {
        if (!v.is_number()) {
            return false;
        }
    }
    g.u0 = j[0].get<float>();
    g.v0 = j[1].get<float>();
    g.u1 = j[2].get<float>();
    g.v1 = j[3].get<float>();
    g.width = j[4].get<int>();
    g.height = j[5].get<int>();
    g.advance = j[6].get<int>();
    auto unit = [](float v) { return v >= 0.0f && v <= 1.0f; };
    return unit(g.u0) && unit(g.v0) && unit(g.u1) && unit(g.v1) && g.width >= 0 && g.height >= 0;
}

} // namespace

nlohmann::json GlyphAtlas::Metrics() const {
    nlohmann::json regular = nlohmann::json::array(), bold = nlohmann::json::array();
    // Entry i is the character FIRST + i in both faces, the order Get and Restore rely on.
    for (size_t i = 0; i < regular_.size(); ++i) {
        regular.push_back(GlyphJson(regular_[i]));
        bold.push_back(GlyphJson(bold_[i]));
    }
    return {{"baseSize", BASE_SIZE}, {"first", FIRST},       {"last", LAST},     {"width", size_},
            {"height", height_},     {"lineHeight", lineHeight_}, {"ascent", ascent_}, {"regular", regular},
            {"bold", bold}};
}

bool GlyphAtlas::Restore(const nlohmann::json& metrics, int width, int height, std::vector<uint8_t> rgba,
                         std::string& error) {
    // The object test comes first because value() throws on other JSON types. A missing key reads
    // as 0, which matches none of the three constants.
    if (!metrics.is_object() || metrics.value("baseSize", 0) != BASE_SIZE || metrics.value("first", 0) != FIRST ||
        metrics.value("last", 0) != LAST) {
        error = "the glyph metrics are for another glyph set";
        return false;
    }
    // Four bytes a pixel: a page of 1024 by 512 needs exactly 2,097,152. Sizes of zero or less are
    // refused before the product is formed.
    if (metrics.value("width", 0) != width || metrics.value("height", 0) != height || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "the glyph page does not match its metrics";
        return false;
    }
    std::array<Glyph, COUNT> regular{}, bold{};
    // Looking up a missing key in a const object is not allowed, hence contains(); the null used
    // instead then fails the array test.
    const auto& r = metrics.contains("regular") ? metrics["regular"] : nlohmann::json();
    const auto& b = metrics.contains("bold") ? metrics["bold"] : nlohmann::json();
    if (!r.is_array() || !b.is_array() || r.size() != COUNT || b.size() != COUNT) {
        error = "the glyph metrics do not list every glyph";
        return false;
    }
    for (size_t i = 0; i < COUNT; ++i) {
        if (!GlyphFromJson(r[i], regular[i]) || !GlyphFromJson(b[i], bold[i])) {
            error = "glyph " + std::to_string(FIRST + static_cast<int>(i)) + " has broken metrics";
            return false;
        }
    }
    const int lineHeight = metrics.value("lineHeight", 0), ascent = metrics.value("ascent", 0);
    if (lineHeight <= 0 || ascent <= 0) {
        error = "the glyph metrics have no line height";
        return false;
    }
    // Nothing can be refused from here on. Until now the glyphs went into local arrays, so a
    // failure leaves the members untouched.
    regular_ = regular;
    bold_ = bold;
    lineHeight_ = lineHeight;
    ascent_ = ascent;
    size_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char c, bool bold) const {
    // Through unsigned char, bytes above 127 become 128 to 255, past LAST, and turn into '?'. A
    // UTF-8 letter of two bytes therefore gives two of them. 'A' (65) is entry 33.
    int code = static_cast<unsigned char>(c);
    if (code < FIRST || code > LAST) {
        code = '?';
    }
    return (bold ? bold_ : regular_)[static_cast<size_t>(code - FIRST)];
}

int GlyphAtlas::MeasureLine(std::string_view text, bool bold) const {
    int w = 0;
    for (char c : text) {
        w += Get(c, bold).advance;
    }
    return w;
}

void GlyphAtlas::AppendCentredLine(std::vector<DrawList::Quad>& out, std::string_view text, float x, float y,
                                   float pixelSize, std::array<float, 4> color, bool bold) const {
    const float scale = pixelSize / static_cast<float>(BASE_SIZE);
    // At `pixelSize` 32 the scale is 0.5, so a line measuring 200 covers 100 pixels and, centred
    // on x = 300, starts at 250.
    float pen = x - static_cast<float>(MeasureLine(text, bold)) * scale * 0.5f;
    const float top = y - static_cast<float>(lineHeight()) * scale * 0.5f;
    for (char c : text) {
        const Glyph& g = Get(c, bold);
        // Spaces and glyphs without a bitmap add no quad, but the pen still moves on by their
        // advance.
        if (g.width > 0 && c != ' ') {
            out.push_back(DrawList::Quad::Rect(pen, top, pen + static_cast<float>(g.width) * scale,
                                               top + static_cast<float>(g.height) * scale, color, 1, g.u0, g.v0, g.u1,
                                               g.v1));
        }
        pen += static_cast<float>(g.advance) * scale;
    }
}

} // namespace platform
