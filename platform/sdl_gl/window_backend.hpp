#pragma once

#include "engine/subsystem.hpp"
#include "platform/sdl_gl/draw_list.hpp"
#include "platform/sdl_gl/gl_renderer.hpp"
#include "platform/sdl_gl/gl_window.hpp"
#include "platform/sdl_gl/glyph_atlas.hpp"
#include "platform/sdl_gl/scene_drawer.hpp"
#include "platform/sdl_gl/sdl_input.hpp"
#include "platform/sdl_gl/texture_atlas.hpp"

#include <cstdint>
#include <array>
#include <filesystem>
#include <functional>
#include <string_view>
#include <memory>
#include <string>

namespace platform {

class UiDrawer;

struct WindowConfig {
    WindowOptions window;
    // Writes a PNG of frame `screenshotFrame` (counted from 1) when set.
    std::filesystem::path screenshotFile;
    int64_t screenshotFrame = 0;
    std::filesystem::path dataDirectory;
    // What the build baked of that data (starhop-bake): the pictures and the
    // icon are read from there, never rasterised at run time.
    std::filesystem::path bakedDirectory;
    // An SVG picture (its baked copy) the window shows as its icon (the task bar, the
    // switcher); none when empty or unreadable.
    std::filesystem::path iconFile;
};

// The desktop back-end as an engine subsystem: it feeds SDL's events to the
// input devices at the start of each frame and draws the scene and the UI at
// the end of it.
class WindowBackend final : public engine::Subsystem {
public:
    WindowBackend();
    ~WindowBackend() override;

    // Opens the window, the GL context and the renderer, and loads the
    // pictures and fonts. False, with a sentence for the player, on failure.
    bool Open(const WindowConfig& config, std::string& error);
    void Close();

    void PollInput() override;
    void Render() override;

    // Draws over everything else, the UI's models included (full-screen
    // advertisements): fill DrawList::topmost.
    std::function<void(DrawList&, int width, int height)> drawTopmost;
    // Lays out one line of text as quads centred on (x, y), in pixels from
    // the top left.
    void AppendText(std::vector<DrawList::Quad>& out, std::string_view text, float x, float y, float pixelSize,
                    std::array<float, 4> color, bool bold = true) const;

    // Draws the frame as it stands now (the scene, and the UI unless
    // `withUi` is off) and writes it to `file` as a PNG; false with `error`
    // when it cannot be written. For pictures taken outside the frame loop.
    bool Capture(const std::filesystem::path& file, std::string& error, bool withUi = true);

    // The size of the drawable in pixels (the window's, times the screen's
    // density).
    void DrawableSize(int& width, int& height) const { window_.DrawableSize(width, height); }

    int lastDrawCalls() const { return renderer_.lastDrawCalls(); }
    // Frames drawn and presented, frames left as they were (nothing on
    // screen moved a pixel), and of the drawn ones those where only the
    // part that changed was drawn again.
    int64_t presentedFrames() const { return presentedFrames_; }
    int64_t skippedFrames() const { return skippedFrames_; }
    int64_t partialFrames() const { return partialFrames_; }
    bool screenshotWritten() const { return screenshotWritten_; }

private:
    void LoadPictures();
    void SetIcon(const std::filesystem::path& svg);
    void UpdateSizes();
    // Pixels per authored picture pixel the surface needs: the pictures are
    // drawn for a 1080 x 1920 screen, so a smaller window rasterises them
    // smaller (at most 1).
    static float PictureScale(int drawableWidth, int drawableHeight);

    WindowConfig config_;
    GlWindow window_;
    GlRenderer renderer_;
    SdlInput input_;
    TextureAtlas pictures_{4096};
    GlyphAtlas glyphs_;
    SceneDrawer scene_;
    std::unique_ptr<UiDrawer> ui_;
    DrawList list_;
    // What the screen shows: a still screen (the splash waiting, the map,
    // an open panel) is not drawn again until something on it changes.
    DrawList shown_;
    int shownWidth_ = 0, shownHeight_ = 0;
    int stillFrames_ = 0;
    // Drawn frames in a row (capped) that changed only a small part of the
    // screen, and whether the renderer's kept copy holds what the window
    // shows.
    int smallChanges_ = 0;
    bool skippedSinceDrawn_ = false;
    bool keptShown_ = false;
    int64_t presentedFrames_ = 0, skippedFrames_ = 0, partialFrames_ = 0;
    bool exposed_ = false;
    float pictureScale_ = 1.0f; // the scale the pictures were rasterised at
    bool open_ = false;
    bool screenshotWritten_ = false;
    bool drawUi_ = true;
};

} // namespace platform
