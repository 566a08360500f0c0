// GlyphAtlas::Build renders the glyph page with SDL_ttf. It lives with the
// bake, not with the window: the game reads the page the build baked, so it
// links no font renderer (SDL_ttf, FreeType, HarfBuzz, GLib).
#include "platform/sdl_gl/glyph_atlas.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace platform {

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
    // tellg gives -1 on failure and 0 for an empty file. Both must stop here, since the cast to
    // size_t below would turn -1 into a huge size.
    if (size <= 0) {
        return false;
    }
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    // A short read sets the stream's fail state, so the result is true only when all the bytes
    // arrived.
    return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(size)));
}

// Gives nullptr for empty bytes, so Build can test the face alone whether reading or opening
// failed. The 1 passed to TTF_OpenFontRW hands it the stream to close, also when opening fails.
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
        // When both faces fail, the regular one is named. The read flags matter because a failed
        // file read never reaches SDL_ttf and leaves no message of its own there.
        const bool regularBad = !faces[0];
        const std::string reason = !read[regularBad ? 0 : 1] ? std::string("cannot read the file") : TTF_GetError();
        error = std::string("cannot open the font ") + (regularBad ? regularFont : boldFont) + " (" + reason + ")";
        // One of the two may have opened and must still be closed.
        for (TTF_Font* f : faces) {
            if (f) {
                TTF_CloseFont(f);
            }
        }
        return false;
    }
    height_ = size_;
    // The larger value of the two faces serves both, so regular and bold share one line height and
    // baseline: ascents of 30 and 32 give 32.
    lineHeight_ = std::max(TTF_FontLineSkip(faces[0]), TTF_FontLineSkip(faces[1]));
    ascent_ = std::max(TTF_FontAscent(faces[0]), TTF_FontAscent(faces[1]));
    pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_) * 4, 0);
    // Glyphs are packed left to right in rows. x and y mark the next free corner, row is the
    // tallest glyph of the current row, and used is the height taken so far. The one-pixel border
    // and gaps keep neighbours from bleeding into each other when the page is sampled with
    // filtering.
    int x = 1, y = 1, row = 0, used = 1;
    const SDL_Color white{255, 255, 255, 255};
    for (int face = 0; face < 2; ++face) {
        auto& table = face == 0 ? regular_ : bold_;
        for (int c = FIRST; c <= LAST; ++c) {
            Glyph& g = table[static_cast<size_t>(c - FIRST)];
            int minx, maxx, miny, maxy, advance;
            TTF_GlyphMetrics(faces[face], static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &advance);
            // Stored before rendering, so a character that yields no picture still moves the pen.
            g.advance = advance;
            SDL_Surface* s = TTF_RenderGlyph_Blended(faces[face], static_cast<Uint16>(c), white);
            if (!s) {
                continue;
            }
            // On a little-endian machine this format lies in memory as R, G, B, A, the order the
            // page's bytes are copied in.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(s);
            if (!rgba) {
                continue;
            }
            // Starts a new row when the glyph and its gap would pass the right edge. With a page
            // of 100, x at 90 and a width of 12, 90 + 12 + 1 is 103, so x returns to 1 and y moves
            // down by the row's height plus 1.
            if (x + rgba->w + 1 > size_) {
                x = 1;
                y += row + 1;
                row = 0;
            }
            if (y + rgba->h + 1 <= size_) {
                for (int r = 0; r < rgba->h; ++r) {
                    // Surface rows may be padded, so the source steps by pitch while the page
                    // steps by its own width.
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
    // Rows are stored top down at an unchanged width, so shortening the vector drops only unused
    // rows at the bottom. The height is rounded up to a multiple of 4: 130 used rows keep 132.
    pixels_.resize(static_cast<size_t>(size_) * static_cast<size_t>(height_) * 4);
    pixels_.shrink_to_fit();
    // The v values were divided by the full page size and must now refer to the trimmed height. On
    // a page of 512 cut to 132, row 66 was stored as 66/512 and becomes 66/132, or 0.5. The u
    // values stay, as the width did not change.
    const float scaleV = static_cast<float>(size_) / static_cast<float>(height_);
    for (auto* table : {&regular_, &bold_}) {
        for (Glyph& g : *table) {
            g.v0 *= scaleV;
            g.v1 *= scaleV;
        }
    }
    return true;
}

} // namespace platform
