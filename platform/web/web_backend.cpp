/*
 * Runs the game's drawing and input on a browser canvas. Open makes the WebGL2 context, then the
 * renderer, then uploads glyphs and pictures, and last attaches the input and sizes the canvas.
 * After that each frame goes through PollInput, which follows the page's size and reads the
 * gamepads, and Render, which gathers a draw list and draws it unless it equals the last one
 * shown. The layout is shared: the canvas, the engine's screen size and the input's coordinates
 * all take it from UpdateLayout. Until Open has succeeded, and again after Close, PollInput and
 * Render do nothing.
 */
#include "platform/web/web_backend.hpp"

#include "engine/log.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "platform/sdl_gl/ui_drawer.hpp"
#include "platform/web/baked_pictures.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace platform {

namespace {
// As in the window: an on-demand picture no frame drew for two seconds gives
// its page back, and a still screen is drawn again twice a second anyway.
constexpr int ON_DEMAND_KEEP_FRAMES = 120;
// A draw sets the count to 0 and each still frame adds one, so 29 frames are skipped and the 30th
// is drawn.
constexpr int STILL_REDRAW_FRAMES = 30;
} // namespace

// Defined here, like the destructor, because the unique_ptr member needs the whole UiDrawer type
// and the header only declares it.
WebBackend::WebBackend() = default;

WebBackend::~WebBackend() { Close(); }

bool WebBackend::Open(const WebConfig& config, std::string& error) {
    config_ = config;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Without an alpha channel the canvas is opaque, so the page behind it cannot show through the
    // picture.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(config.canvas.c_str(), &attributes);
    if (context <= 0) {
        error = "this browser offers no WebGL2, which the game needs to draw";
        return false;
    }
    context_ = static_cast<uintptr_t>(context);
    emscripten_webgl_make_context_current(context);
    if (!renderer_.Init(error)) {
        // open_ is still false here, so Close would return at once; the context has to be
        // destroyed on the spot.
        emscripten_webgl_destroy_context(context);
        context_ = 0;
        return false;
    }
    std::string glyphError;
    // Glyphs go to texture 1 and the shared picture page to texture 0. Missing glyphs are only
    // logged, and the game opens without texts. The pixels are released after the upload has been
    // given them, not before.
    if (BakedPictures::LoadGlyphs(config.bakedDirectory, glyphs_, glyphError)) {
        renderer_.SetTexture(1, glyphs_.size(), glyphs_.height(), glyphs_.pixels());
        glyphs_.ReleasePixels();
    } else {
        engine::Log::Error("Texts will not be drawn: " + glyphError);
    }
    LoadPictures();
    ui_ = std::make_unique<UiDrawer>(&pictures_, &glyphs_);
    scene_.SetAtlas(&pictures_);
    // The UI is appended first and drawTopmost runs after it. The callback is looked up on every
    // call, so it may be set or cleared after Open.
    scene_.drawOverlay = [this](DrawList& list, int w, int h) {
        ui_->Append(list.overlay, w, h);
        if (drawTopmost) {
            drawTopmost(list, w, h);
        }
    };
    input_.Attach(config.canvas.c_str());
    // open_ is still false, which makes UpdateLayout apply its result even when it equals the
    // stored layout; setting open_ earlier could leave the canvas, the screen size and the input
    // without one.
    UpdateLayout();
    open_ = true;
    return true;
}

void WebBackend::Close() {
    if (!open_) {
        return;
    }
    // Takes down in reverse: no event may arrive once the parts are going, and the renderer shuts
    // down while its WebGL context still exists. A second call, such as the destructor's after an
    // explicit Close, returns above.
    input_.Detach();
    ui_.reset();
    renderer_.Shutdown();
    if (context_ != 0) {
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
        context_ = 0;
    }
    open_ = false;
}

void WebBackend::LoadPictures() {
    std::string error;
    const int taken = BakedPictures::LoadPictures(config_.bakedDirectory, pictures_, error);
    // A negative count means failure, yet the steps below still run, so the game opens without
    // pictures; the log line counts that as 0.
    if (taken < 0) {
        engine::Log::Error("No pictures: " + error);
    }
    std::vector<std::string> failed;
    if (!pictures_.Pack(failed)) {
        engine::Log::Warning(std::to_string(failed.size()) + " pictures did not fit the atlas");
    }
    renderer_.SetTexture(0, pictures_.width(), pictures_.height(), pictures_.pixels());
    pictures_.ReleasePixels();
    // From here on the atlas can ask the renderer for further textures and hand them back by page
    // number. The handlers hold `this`, which stays valid because the back-end cannot be copied.
    pictures_.SetPageHandlers(
        [this](int w, int h, const std::vector<uint8_t>& rgba) { return renderer_.AddTexture(w, h, rgba); },
        [this](int page) { renderer_.RemoveTexture(page); });
    engine::Log::Info("Loaded " + std::to_string(std::max(taken, 0)) + " baked pictures (a shared page of " +
                      std::to_string(pictures_.width()) + " x " + std::to_string(pictures_.height()) + ")");
}

void WebBackend::UpdateLayout() {
    double pageWidth = 0.0, pageHeight = 0.0;
    // The page's size: the canvas's parent fills it.
    pageWidth = EM_ASM_DOUBLE({ return window.innerWidth; });
    pageHeight = EM_ASM_DOUBLE({ return window.innerHeight; });
    const CanvasLayout layout = CanvasLayout::For(pageWidth, pageHeight, emscripten_get_device_pixel_ratio());
    const bool changed = layout.pixelWidth != layout_.pixelWidth || layout.pixelHeight != layout_.pixelHeight ||
                         layout.cssWidth != layout_.cssWidth || layout.cssHeight != layout_.cssHeight ||
                         layout.left != layout_.left || !open_;
    if (!changed) {
        return;
    }
    layout_ = layout;
    // The drawing buffer and the CSS box are sized apart: the first sets how many pixels are
    // drawn, the second how much of the page they cover.
    emscripten_set_canvas_element_size(config_.canvas.c_str(), layout.pixelWidth, layout.pixelHeight);
    emscripten_set_element_css_size(config_.canvas.c_str(), layout.cssWidth, layout.cssHeight);
    EM_ASM(
        {
            var c = document.querySelector(UTF8ToString($0));
            if (c) {
                c.style.left = $1 + 'px';
                c.style.top = $2 + 'px';
            }
        },
        config_.canvas.c_str(), layout.left, layout.top);
    engine::Screen::SetSize(layout.pixelWidth, layout.pixelHeight);
    input_.SetLayout(layout);
}

void WebBackend::AppendText(std::vector<DrawList::Quad>& out, std::string_view text, float x, float y,
                           float pixelSize, std::array<float, 4> color, bool bold) const {
    glyphs_.AppendCentredLine(out, text, x, y, pixelSize, color, bold);
}

void WebBackend::PollInput() {
    if (!open_) {
        return;
    }
    // The page's size is asked for every frame instead of waiting for a resize event, and before
    // Render, so the frame is drawn at the new size.
    UpdateLayout();
    input_.PollGamepads();
}

void WebBackend::Render() {
    if (!open_) {
        return;
    }
    const int w = layout_.pixelWidth, h = layout_.pixelHeight;
    engine::Canvas::ForceUpdateCanvases();
    scene_.Fill(list_, w, h);
    // A still screen is not drawn again: the canvas keeps showing it.
    if (w == shownWidth_ && h == shownHeight_ && ++stillFrames_ < STILL_REDRAW_FRAMES && list_ == shown_) {
        // A skipped frame still ends for the atlas, so the keep time of on-demand pictures runs on
        // while the screen is still.
        pictures_.EndFrame(ON_DEMAND_KEEP_FRAMES);
        return;
    }
    stillFrames_ = 0;
    renderer_.Draw(list_, w, h);
    // The copy is what the next frame's list is compared with; the size is kept beside it, so a
    // resized canvas is redrawn even when the lists are equal.
    shown_ = list_;
    shownWidth_ = w;
    shownHeight_ = h;
    ++framesDrawn_;
    pictures_.EndFrame(ON_DEMAND_KEEP_FRAMES);
}

} // namespace platform
