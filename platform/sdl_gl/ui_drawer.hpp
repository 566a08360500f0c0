#pragma once

#include "engine/ui/ui_draw_item.hpp"
#include "platform/sdl_gl/draw_list.hpp"

#include <set>
#include <string>
#include <vector>

namespace engine {
class Image;
class ParticleSystem;
class Text;
} // namespace engine

namespace platform {

class GlyphAtlas;
class TextureAtlas;

// Turns the UI's draw order (canvases, images, texts) into screen quads:
// simple, sliced and filled images from the picture atlas, and texts laid
// out from the glyph atlas with word wrap and alignment. Group opacity and
// rectangle masks are applied here.
class UiDrawer final {
public:
    UiDrawer(const TextureAtlas* pictures, const GlyphAtlas* glyphs) : pictures_(pictures), glyphs_(glyphs) {}
    void Append(std::vector<DrawList::Quad>& out, int width, int height);
    int lastItemCount() const { return itemCount_; }

private:
    void DrawImage(const engine::UIDrawItem& item, const engine::Image& image, std::vector<DrawList::Quad>& out,
                   int height);
    void DrawParticles(const engine::UIDrawItem& item, const engine::ParticleSystem& system,
                       std::vector<DrawList::Quad>& out, int height);
    void DrawText(const engine::UIDrawItem& item, const engine::Text& text, std::vector<DrawList::Quad>& out,
                  int height);
    const TextureAtlas* pictures_;
    const GlyphAtlas* glyphs_;
    std::vector<engine::UIDrawItem> items_;
    std::set<std::string> warned_;
    int itemCount_ = 0;
};

} // namespace platform
