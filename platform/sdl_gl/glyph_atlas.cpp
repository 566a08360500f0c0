#include "platform/sdl_gl/glyph_atlas.hpp"

#ifndef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#endif

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

#ifndef __EMSCRIPTEN__
namespace {

// The whole font file in one read: opened from a file, the font renderer
// pulls it in thousands of small reads while it renders the glyphs.
bool ReadFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0) {
        return false;
    }
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(size)));
}

TTF_Font* OpenFromMemory(const std::vector<char>& bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? TTF_OpenFontRW(rw, 1, GlyphAtlas::BASE_SIZE) : nullptr;
}

} // namespace

bool GlyphAtlas::Build(const std::string& regularFont, const std::string& boldFont, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font renderer (") + TTF_GetError() + ")";
        return false;
    }
    // The bytes must outlive the faces opened from them.
    std::vector<char> files[2];
    bool read[2] = {ReadFile(regularFont, files[0]), ReadFile(boldFont, files[1])};
    TTF_Font* faces[2] = {OpenFromMemory(files[0]), OpenFromMemory(files[1])};
    if (!faces[0] || !faces[1]) {
        const bool regularBad = !faces[0];
        const std::string reason = !read[regularBad ? 0 : 1] ? std::string("cannot read the file") : TTF_GetError();
        error = std::string("cannot open the font ") + (regularBad ? regularFont : boldFont) + " (" + reason + ")";
        for (TTF_Font* f : faces) {
            if (f) {
                TTF_CloseFont(f);
            }
        }
        return false;
    }
    height_ = size_;
    lineHeight_ = std::max(TTF_FontLineSkip(faces[0]), TTF_FontLineSkip(faces[1]));
    ascent_ = std::max(TTF_FontAscent(faces[0]), TTF_FontAscent(faces[1]));
    pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_) * 4, 0);
    int x = 1, y = 1, row = 0, used = 1;
    const SDL_Color white{255, 255, 255, 255};
    for (int face = 0; face < 2; ++face) {
        auto& table = face == 0 ? regular_ : bold_;
        for (int c = FIRST; c <= LAST; ++c) {
            Glyph& g = table[static_cast<size_t>(c - FIRST)];
            int minx, maxx, miny, maxy, advance;
            TTF_GlyphMetrics(faces[face], static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &advance);
            g.advance = advance;
            SDL_Surface* s = TTF_RenderGlyph_Blended(faces[face], static_cast<Uint16>(c), white);
            if (!s) {
                continue;
            }
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(s);
            if (!rgba) {
                continue;
            }
            if (x + rgba->w + 1 > size_) {
                x = 1;
                y += row + 1;
                row = 0;
            }
            if (y + rgba->h + 1 <= size_) {
                for (int r = 0; r < rgba->h; ++r) {
                    const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(r) * rgba->pitch;
                    std::copy(src, src + rgba->w * 4,
                              &pixels_[(static_cast<size_t>(y + r) * static_cast<size_t>(size_) + static_cast<size_t>(x)) * 4]);
                }
                float s2 = static_cast<float>(size_);
                g.width = rgba->w;
                g.height = rgba->h;
                g.u0 = static_cast<float>(x) / s2;
                g.v0 = static_cast<float>(y) / s2;
                g.u1 = static_cast<float>(x + rgba->w) / s2;
                g.v1 = static_cast<float>(y + rgba->h) / s2;
                x += rgba->w + 1;
                row = std::max(row, rgba->h);
                used = std::max(used, y + rgba->h + 1);
            }
            SDL_FreeSurface(rgba);
        }
    }
    TTF_CloseFont(faces[0]);
    TTF_CloseFont(faces[1]);
    // Keep only the rows the glyphs use: the page is as tall as its content.
    height_ = std::min(size_, (used + 3) / 4 * 4);
    pixels_.resize(static_cast<size_t>(size_) * static_cast<size_t>(height_) * 4);
    pixels_.shrink_to_fit();
    const float scaleV = static_cast<float>(size_) / static_cast<float>(height_);
    for (auto* table : {&regular_, &bold_}) {
        for (Glyph& g : *table) {
            g.v0 *= scaleV;
            g.v1 *= scaleV;
        }
    }
    return true;
}
#else
bool GlyphAtlas::Build(const std::string&, const std::string&, std::string& error) {
    error = "this build has no font renderer; its glyphs come baked";
    return false;
}
#endif

namespace {

nlohmann::json GlyphJson(const GlyphAtlas::Glyph& g) {
    return nlohmann::json::array({g.u0, g.v0, g.u1, g.v1, g.width, g.height, g.advance});
}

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
    if (!metrics.is_object() || metrics.value("baseSize", 0) != BASE_SIZE || metrics.value("first", 0) != FIRST ||
        metrics.value("last", 0) != LAST) {
        error = "the glyph metrics are for another glyph set";
        return false;
    }
    if (metrics.value("width", 0) != width || metrics.value("height", 0) != height || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "the glyph page does not match its metrics";
        return false;
    }
    std::array<Glyph, COUNT> regular{}, bold{};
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
    float pen = x - static_cast<float>(MeasureLine(text, bold)) * scale * 0.5f;
    const float top = y - static_cast<float>(lineHeight()) * scale * 0.5f;
    for (char c : text) {
        const Glyph& g = Get(c, bold);
        if (g.width > 0 && c != ' ') {
            out.push_back(DrawList::Quad::Rect(pen, top, pen + static_cast<float>(g.width) * scale,
                                               top + static_cast<float>(g.height) * scale, color, 1, g.u0, g.v0, g.u1,
                                               g.v1));
        }
        pen += static_cast<float>(g.advance) * scale;
    }
}

} // namespace platform
