#include "platform/sdl_gl/window_backend.hpp"

#include "engine/log.hpp"
#include "engine/render/screen.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "platform/sdl_gl/art_limits.hpp"
#include "platform/sdl_gl/screenshot.hpp"
#include "platform/sdl_gl/svg_rasterizer.hpp"
#include "platform/sdl_gl/ui_drawer.hpp"

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>
#include <fstream>

namespace platform {

namespace {
// An on-demand picture no frame drew for this long gives its page back
// (two seconds: a screen that comes back at once keeps its picture).
constexpr int ON_DEMAND_KEEP_FRAMES = 120;
// A still screen is drawn again this often anyway (every 4 s at 60 frames
// per second), in case a window system reports no exposure of a window
// another one uncovered.
constexpr int STILL_REDRAW_FRAMES = 240;
// A screen that held still within this many drawn frames is drawn through
// the kept copy, so that when one small thing on it moves only that part is
// drawn again; one that keeps changing all over (a level) draws straight to
// the window, without the copy's cost.
constexpr int KEPT_DRAWS = 60;
} // namespace

WindowBackend::WindowBackend() = default;

WindowBackend::~WindowBackend() { Close(); }

bool WindowBackend::Open(const WindowConfig& config, std::string& error) {
    config_ = config;
    if (!window_.Open(config.window, error)) {
        return false;
    }
    if (!renderer_.Init(error)) {
        window_.Close();
        return false;
    }
    std::string fontError;
    if (glyphs_.Build(REGULAR_FONT, BOLD_FONT, fontError)) {
        renderer_.SetTexture(1, glyphs_.size(), glyphs_.height(), glyphs_.pixels());
        glyphs_.ReleasePixels();
    } else {
        engine::Log::Error("Texts will not be drawn: " + fontError);
    }
    int dw = 0, dh = 0;
    window_.DrawableSize(dw, dh);
    pictureScale_ = PictureScale(dw, dh);
    LoadPictures();
    ui_ = std::make_unique<UiDrawer>(&pictures_, &glyphs_);
    scene_.SetAtlas(&pictures_);
    scene_.drawOverlay = [this](DrawList& list, int w, int h) {
        if (drawUi_) {
            ui_->Append(list.overlay, w, h);
        }
        if (drawTopmost) {
            drawTopmost(list, w, h);
        }
    };
    input_.onToggleFullscreen = [this] {
        window_.ToggleFullscreen();
        engine::Screen::SetFullScreen(window_.fullscreen());
        UpdateSizes();
    };
    engine::Screen::SetFullScreen(window_.fullscreen());
    input_.onResize = [this] { UpdateSizes(); };
    // Uncovered or shown again: what was on screen may be gone.
    input_.onExposed = [this] { exposed_ = true; };
    input_.OpenConnectedControllers();
    UpdateSizes();
    if (!config.iconFile.empty()) {
        SetIcon(config.iconFile);
    }
    open_ = true;
    return true;
}

void WindowBackend::SetIcon(const std::filesystem::path& svg) {
    constexpr int ICON_SIDE = 128;
    RasterImage image;
    std::string error;
    if (!RasterizeSvg(svg, ICON_SIDE, ICON_SIDE, image, error)) {
        engine::Log::Warning("The window has no icon: " + error);
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        engine::Log::Warning(std::string("The window has no icon: ") + SDL_GetError());
        return;
    }
    // SDL copies the pixels; the surface and the picture can go.
    SDL_SetWindowIcon(window_.handle(), surface);
    SDL_FreeSurface(surface);
}

bool WindowBackend::Capture(const std::filesystem::path& file, std::string& error, bool withUi) {
    if (!open_) {
        error = "the window is not open";
        return false;
    }
    SDL_PumpEvents();
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    engine::Canvas::ForceUpdateCanvases();
    drawUi_ = withUi;
    scene_.Fill(list_, w, h);
    drawUi_ = true;
    renderer_.Draw(list_, w, h);
    // The next frame of the loop draws afresh.
    shownWidth_ = 0;
    keptShown_ = false;
    pictures_.EndFrame(ON_DEMAND_KEEP_FRAMES);
    std::vector<uint8_t> pixels;
    ReadBackBuffer(w, h, pixels);
    const bool written = WritePng(file, w, h, pixels, error);
    window_.Swap();
    return written;
}

void WindowBackend::Close() {
    ui_.reset();
    if (window_.IsOpen()) {
        renderer_.Shutdown();
    }
    window_.Close();
    open_ = false;
}

void WindowBackend::UpdateSizes() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window_.DrawableSize(dw, dh);
    if (window_.handle()) {
        SDL_GetWindowSize(window_.handle(), &ww, &wh);
    }
    engine::Screen::SetSize(dw, dh);
    input_.SetWindowSize(ww, wh, dw, dh);
    // A surface grown past what the pictures were made for (full screen)
    // gets them again at its size, so they stay sharp.
    const float scale = PictureScale(dw, dh);
    if (scale > pictureScale_ * 1.1f) {
        pictureScale_ = scale;
        pictures_.EndFrame(-1); // gives every on-demand page back
        pictures_ = TextureAtlas(pictures_.maxSide());
        LoadPictures();
    }
}

float WindowBackend::PictureScale(int drawableWidth, int drawableHeight) {
    constexpr float REFERENCE_WIDTH = 1080.0f, REFERENCE_HEIGHT = 1920.0f, MIN_SCALE = 0.25f;
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        return 1.0f;
    }
    const float s = std::max(static_cast<float>(drawableWidth) / REFERENCE_WIDTH,
                             static_cast<float>(drawableHeight) / REFERENCE_HEIGHT);
    return std::clamp(s, MIN_SCALE, 1.0f);
}

void WindowBackend::LoadPictures() {
    std::filesystem::path index = config_.dataDirectory / "sprites.json";
    std::ifstream in(index);
    if (!in) {
        engine::Log::Error("No pictures: cannot read " + index.string());
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Error("No pictures: " + index.string() + " is not a JSON object");
        return;
    }
    int loaded = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& e = it.value();
        if (!e.is_object()) {
            continue;
        }
        int w = e.value("w", 0), h = e.value("h", 0);
        if (w <= 0 || h <= 0) {
            continue;
        }
        float shrink = std::min(pictureScale_,
                                static_cast<float>(MAX_PICTURE_SIDE) / static_cast<float>(std::max(w, h)));
        int rw = std::max(1, static_cast<int>(static_cast<float>(w) * shrink));
        int rh = std::max(1, static_cast<int>(static_cast<float>(h) * shrink));
        std::string file = e.value("file", "art/" + it.key() + ".svg");
        if (static_cast<int64_t>(rw) * rh > ON_DEMAND_PIXELS) {
            std::filesystem::path path = config_.dataDirectory / file;
            std::string name = it.key();
            pictures_.AddOnDemand(name, [path, name, rw, rh](int& width, int& height, std::vector<uint8_t>& rgba) {
                RasterImage image;
                std::string error;
                if (!RasterizeSvg(path, rw, rh, image, error)) {
                    engine::Log::Warning("Picture " + name + " is not drawn: " + error);
                    return false;
                }
                width = image.width;
                height = image.height;
                rgba = std::move(image.rgba);
                return true;
            });
            ++loaded;
            continue;
        }
        RasterImage image;
        std::string error;
        if (!RasterizeSvg(config_.dataDirectory / file, rw, rh, image, error)) {
            engine::Log::Warning("Picture " + it.key() + " is not drawn: " + error);
            continue;
        }
        pictures_.Add(it.key(), image.width, image.height, std::move(image.rgba));
        ++loaded;
    }
    std::vector<std::string> failed;
    if (!pictures_.Pack(failed)) {
        engine::Log::Warning(std::to_string(failed.size()) + " pictures did not fit the atlas");
    }
    renderer_.SetTexture(0, pictures_.width(), pictures_.height(), pictures_.pixels());
    // The GL copy is the one drawn from; the CPU copy would double the page's cost.
    pictures_.ReleasePixels();
    pictures_.SetPageHandlers(
        [this](int w, int h, const std::vector<uint8_t>& rgba) { return renderer_.AddTexture(w, h, rgba); },
        [this](int page) { renderer_.RemoveTexture(page); });
    engine::Log::Info("Loaded " + std::to_string(loaded) + " pictures (a shared page of " +
                      std::to_string(pictures_.width()) + " x " + std::to_string(pictures_.height()) + ")");
}

void WindowBackend::AppendText(std::vector<DrawList::Quad>& out, std::string_view text, float x, float y,
                              float pixelSize, std::array<float, 4> color, bool bold) const {
    glyphs_.AppendCentredLine(out, text, x, y, pixelSize, color, bold);
}

void WindowBackend::PollInput() {
    if (!open_) {
        return;
    }
    // The game's settings ask for full screen through the engine.
    if (engine::Screen::fullScreen() != window_.fullscreen()) {
        window_.ToggleFullscreen();
        UpdateSizes();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input_.Handle(e);
    }
}

void WindowBackend::Render() {
    if (!open_) {
        return;
    }
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    // The UI lays itself out in its own phase; bring it up to date for this frame.
    engine::Canvas::ForceUpdateCanvases();
    scene_.Fill(list_, w, h);
    const bool screenshotDue =
        !config_.screenshotFile.empty() && !screenshotWritten_ && engine::Time::frameCount >= config_.screenshotFrame;
    const bool exposed = std::exchange(exposed_, false);
    const bool sameSize = w == shownWidth_ && h == shownHeight_;
    const bool forced = screenshotDue || exposed || !sameSize || ++stillFrames_ >= STILL_REDRAW_FRAMES;
    if (!forced && list_.LooksLike(shown_, w, h)) {
        // Not drawn, so not presented either: the window keeps what it shows.
        pictures_.EndFrame(ON_DEMAND_KEEP_FRAMES);
        ++skippedFrames_;
        drawsSinceStill_ = 0;
        return;
    }
    stillFrames_ = 0;
    bool drawn = false;
    if (drawsSinceStill_ < KEPT_DRAWS) {
        ScreenRect region;
        const bool partial = keptShown_ && !forced && list_.ChangedRegion(shown_, w, h, region);
        drawn = renderer_.DrawKept(list_, w, h, partial ? &region : nullptr);
        if (drawn && partial) {
            ++partialFrames_;
        }
        keptShown_ = drawn;
    } else if (keptShown_) {
        renderer_.ReleaseKept();
        keptShown_ = false;
    }
    if (!drawn) {
        renderer_.Draw(list_, w, h);
    }
    drawsSinceStill_ = std::min(drawsSinceStill_ + 1, KEPT_DRAWS);
    ++presentedFrames_;
    shown_ = list_; // keeps its capacity: no allocation once the lists have grown
    shownWidth_ = w;
    shownHeight_ = h;
    pictures_.EndFrame(ON_DEMAND_KEEP_FRAMES);
    if (screenshotDue) {
        std::vector<uint8_t> pixels;
        ReadBackBuffer(w, h, pixels);
        std::string error;
        if (WritePng(config_.screenshotFile, w, h, pixels, error)) {
            engine::Log::Info("Screenshot written to " + config_.screenshotFile.string());
        } else {
            engine::Log::Error("Screenshot failed: " + error);
        }
        screenshotWritten_ = true;
    }
    window_.Swap();
}

} // namespace platform
