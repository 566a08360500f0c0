#include "platform/sdl_gl/glyph_atlas.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace platform {

bool GlyphAtlas::Build(const std::string& regularFont, const std::string& boldFont, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font renderer (") + TTF_GetError() + ")";
        return false;
    }
    TTF_Font* faces[2] = {TTF_OpenFont(regularFont.c_str(), BASE_SIZE), TTF_OpenFont(boldFont.c_str(), BASE_SIZE)};
    if (!faces[0] || !faces[1]) {
        error = std::string("cannot open the font ") + (faces[0] ? boldFont : regularFont) + " (" + TTF_GetError() + ")";
        for (TTF_Font* f : faces) {
            if (f) {
                TTF_CloseFont(f);
            }
        }
        return false;
    }
    lineHeight_ = std::max(TTF_FontLineSkip(faces[0]), TTF_FontLineSkip(faces[1]));
    ascent_ = std::max(TTF_FontAscent(faces[0]), TTF_FontAscent(faces[1]));
    pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_) * 4, 0);
    int x = 1, y = 1, row = 0;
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
            }
            SDL_FreeSurface(rgba);
        }
    }
    TTF_CloseFont(faces[0]);
    TTF_CloseFont(faces[1]);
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

} // namespace platform
