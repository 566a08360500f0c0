#pragma once

#include "engine/subsystem.hpp"
#include "platform/sdl_gl/draw_list.hpp"
#include "platform/sdl_gl/gl_renderer.hpp"
#include "platform/sdl_gl/glyph_atlas.hpp"
#include "platform/sdl_gl/scene_drawer.hpp"
#include "platform/sdl_gl/texture_atlas.hpp"
#include "platform/web/canvas_layout.hpp"
#include "platform/web/web_input.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class UiDrawer;

struct WebConfig {
    // CSS selector of the page's canvas.
    std::string canvas = "#canvas";
    // Folder of the baked pictures and glyphs (in the packed data).
    std::filesystem::path bakedDirectory;
};

// The browser back-end as an engine subsystem: a WebGL2 canvas sized to the
// page, drawn by the same renderer as the desktop window, with the page's
// touch, mouse, keyboard and gamepad input fed to the engine's devices at
// the start of each frame.
class WebBackend final : public engine::Subsystem {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Makes the WebGL2 context and the renderer and loads the baked pictures
    // and glyphs. False, with a sentence for the player, on failure.
    bool Open(const WebConfig& config, std::string& error);
    void Close();

    void PollInput() override;
    void Render() override;

    // Draws over everything else (full-screen advertisements): fill DrawList::topmost.
    std::function<void(DrawList&, int width, int height)> drawTopmost;
    // Lays out one line of text as quads centred on (x, y), in pixels from the top left.
    void AppendText(std::vector<DrawList::Quad>& out, std::string_view text, float x, float y, float pixelSize,
                    std::array<float, 4> color, bool bold = true) const;

    const CanvasLayout& layout() const { return layout_; }
    // Frames actually drawn (a still screen is not drawn again).
    int64_t framesDrawn() const { return framesDrawn_; }

private:
    void LoadPictures();
    // Follows the page's size and pixel ratio.
    void UpdateLayout();

    WebConfig config_;
    uintptr_t context_ = 0;
    GlRenderer renderer_;
    WebInput input_;
    TextureAtlas pictures_{4096};
    GlyphAtlas glyphs_;
    SceneDrawer scene_;
    std::unique_ptr<UiDrawer> ui_;
    DrawList list_;
    DrawList shown_;
    CanvasLayout layout_;
    int shownWidth_ = 0, shownHeight_ = 0;
    int stillFrames_ = 0;
    int64_t framesDrawn_ = 0;
    bool open_ = false;
};

} // namespace platform
