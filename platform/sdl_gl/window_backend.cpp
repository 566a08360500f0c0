#include "platform/sdl_gl/window_backend.hpp"

#include "engine/log.hpp"
#include "engine/render/screen.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "platform/sdl_gl/art_limits.hpp"
#include "platform/sdl_gl/screenshot.hpp"
#include "platform/sdl_gl/baked_art.hpp"
#include "platform/sdl_gl/ui_drawer.hpp"
#include "platform/web/baked_pictures.hpp"
#include "platform/web/png_file.hpp"

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

namespace {
// An on-demand picture no frame drew for this long gives its page back
// (two seconds: a screen that comes back at once keeps its picture).
constexpr int ON_DEMAND_KEEP_FRAMES = 120;
// A still screen is drawn again this often anyway (every 4 s at 60 frames
// per second), in case a window system reports no exposure of a window
// another one uncovered.
constexpr int STILL_REDRAW_FRAMES = 240;
// A screen where only a small part changes (at most this share of it: a
// cursor, a blinking button on a still menu) is drawn through a kept copy,
// so that only that part is drawn again. A larger change gains little: the
// copy is shown whole on every frame, and it holds two buffers the size of
// the screen. So a screen that changes more, or all over (a level), draws
// straight to the window and the copy is let go.
constexpr int KEPT_MAX_SHARE_DIVISOR = 8;
// The copy is made once this many drawn frames in a row changed only that
// little: one small change among large ones (a panel coming in over a
// level) does not pay for making it.
constexpr int KEPT_AFTER_SMALL_CHANGES = 3;
// The GL driver compiles the shaders the first frames need while it draws
// them (several per frame), each compile with a few megabytes of working
// memory it frees again. Pages freed inside the heap stay resident, and
// whether the next compile reuses them or grows the heap past them depends
// on the order in which the driver's blocks come and go: handing the free
// pages back after each of these frames keeps the peak at its low end
// (busy level at 540x960: about 118 MB every run, instead of 118 or 121).
constexpr int64_t COMPILING_FRAMES = 3;
} // namespace

WindowBackend::WindowBackend() = default;

WindowBackend::~WindowBackend() { Close(); }

namespace {

// The software GL driver keeps textures, tile bins and compiled shaders in
// malloc'd blocks of tens to hundreds of kilobytes, many of them short-lived
// (one per shader compile, one per scene). glibc's default raises its mmap
// threshold each time such a block is freed, so the next ones land in the
// main heap, whose top is then held by a single live block: the freed space
// stays resident for the rest of the run. Fixed, lower thresholds serve
// those blocks with their own mappings, handed back to the system as soon as
// they are freed, and trim the heap top early. Measured on a busy level in
// a 540x960 window: about 2-3 MB less at the peak. A threshold of 64 KB
// saves about 2 MB more, but then the driver's per-frame bin blocks (just
// over 64 KB) each cost a map and unmap, close to a millisecond a frame on
// the main thread.
void KeepLargeBlocksReturnable() {
#ifdef __GLIBC__
    constexpr int MMAP_THRESHOLD_BYTES = 256 * 1024;
    constexpr int TRIM_THRESHOLD_BYTES = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD_BYTES);
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD_BYTES);
#endif
}

} // namespace

bool WindowBackend::Open(const WindowConfig& config, std::string& error) {
    config_ = config;
    KeepLargeBlocksReturnable();
    if (!window_.Open(config.window, error)) {
        return false;
    }
    if (!renderer_.Init(error)) {
        window_.Close();
        return false;
    }
    std::string fontError;
    if (BakedPictures::LoadGlyphs(config.bakedDirectory, glyphs_, fontError)) {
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
    // The icon is baked with the pictures; it is used while the SVG it was
    // baked from is the one asked for, unchanged.
    const std::filesystem::path layoutFile = config_.bakedDirectory / BakedArt::LAYOUT_FILE;
    std::ifstream in(layoutFile);
    const nlohmann::json layout = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    const std::string fingerprint = BakedArt::Fingerprint(svg);
    if (fingerprint.empty()) {
        engine::Log::Warning("The window has no icon: cannot read " + svg.string());
        return;
    }
    const nlohmann::json* icon = nullptr;
    if (layout.is_object()) {
        const auto found = layout.find("icon");
        if (found != layout.end() && found->is_object() && found->value("fingerprint", "") == fingerprint &&
            found->contains("file") && (*found)["file"].is_string()) {
            icon = &*found;
        }
    }
    if (icon == nullptr) {
        engine::Log::Warning("The window has no icon: " + svg.string() + " has no baked picture in " +
                             config_.bakedDirectory.string());
        return;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (!ReadPng(config_.bakedDirectory / (*icon)["file"].get<std::string>(), width, height, rgba, error)) {
        engine::Log::Warning("The window has no icon: " + error);
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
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
    // The pictures come rasterised by the build (starhop-bake), at the
    // baked scale nearest above what this surface needs.
    const std::filesystem::path layoutFile = config_.bakedDirectory / BakedArt::LAYOUT_FILE;
    std::ifstream layoutIn(layoutFile);
    const nlohmann::json layout = layoutIn ? nlohmann::json::parse(layoutIn, nullptr, false) : nlohmann::json();
    const float scale = BakedArt::ScaleFor(pictureScale_);
    const nlohmann::json* baked = nullptr;
    const nlohmann::json* sources = nullptr;
    if (layout.is_object()) {
        const auto scales = layout.find("scales");
        const auto found = layout.find("sources");
        if (scales != layout.end() && scales->is_object() && found != layout.end() && found->is_object()) {
            const auto atScale = scales->find(BakedArt::ScaleKey(scale));
            if (atScale != scales->end() && atScale->is_object()) {
                baked = &*atScale;
                sources = &*found;
            }
        }
    }
    if (baked == nullptr) {
        engine::Log::Error("No pictures: " + layoutFile.string() +
                           (layoutIn ? " lists no pictures at this window's scale" : " cannot be read") +
                           " (the build bakes it; starhop-bake DIR bakes it by hand)");
        return;
    }
    int loaded = 0, stale = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& e = it.value();
        if (!e.is_object()) {
            continue;
        }
        int w = e.value("w", 0), h = e.value("h", 0);
        if (w <= 0 || h <= 0) {
            continue;
        }
        int rw = 0, rh = 0;
        BakedArt::RasterSize(w, h, scale, rw, rh);
        const std::string name = it.key();
        const std::filesystem::path source = config_.dataDirectory / e.value("file", "art/" + name + ".svg");
        const std::string fingerprint = BakedArt::Fingerprint(source);
        if (fingerprint.empty()) {
            engine::Log::Warning("Picture " + name + " is not drawn: cannot read " + source.string());
            continue;
        }
        // Used only as baked from this very source at this size: an edited
        // SVG or sprite size must not show an old picture.
        const auto entry = baked->find(name);
        const auto bakedFrom = sources->find(name);
        if (entry == baked->end() || !entry->is_object() || entry->value("w", 0) != rw || entry->value("h", 0) != rh ||
            !entry->contains("file") || !(*entry)["file"].is_string() || bakedFrom == sources->end() ||
            *bakedFrom != fingerprint) {
            engine::Log::Warning("Picture " + name + " is not drawn: it is not baked from " + source.string() +
                                 " as it is now");
            ++stale;
            continue;
        }
        const std::filesystem::path png = config_.bakedDirectory / (*entry)["file"].get<std::string>();
        if (static_cast<int64_t>(rw) * rh > ON_DEMAND_PIXELS) {
            pictures_.AddOnDemand(name, [png, name](int& width, int& height, std::vector<uint8_t>& rgba) {
                std::string error;
                if (!ReadPng(png, width, height, rgba, error)) {
                    engine::Log::Warning("Picture " + name + " is not drawn: " + error);
                    return false;
                }
                return true;
            });
            ++loaded;
            continue;
        }
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        if (!ReadPng(png, width, height, rgba, error)) {
            engine::Log::Warning("Picture " + name + " is not drawn: " + error);
            continue;
        }
        pictures_.Add(name, width, height, std::move(rgba));
        ++loaded;
    }
    if (stale > 0) {
        // An error, so that it shows at the game's default log level.
        engine::Log::Error(std::to_string(stale) + " pictures are missing from " + config_.bakedDirectory.string() +
                           " or older than their SVG files: rebuild, or run starhop-bake " +
                           config_.bakedDirectory.string());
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
        skippedSinceDrawn_ = true;
        return;
    }
    stillFrames_ = 0;
    // Where the screen changes all over frame after frame, the changed part
    // is not looked for: only after a still frame or during small changes.
    const bool lookForSmall = skippedSinceDrawn_ || keptShown_ || smallChanges_ > 0;
    skippedSinceDrawn_ = false;
    ScreenRect region;
    const bool small = !forced && lookForSmall && list_.ChangedRegion(shown_, w, h, region) &&
                       static_cast<int64_t>(region.width) * region.height * KEPT_MAX_SHARE_DIVISOR <=
                           static_cast<int64_t>(w) * h;
    smallChanges_ = small ? std::min(smallChanges_ + 1, KEPT_AFTER_SMALL_CHANGES) : 0;
    // A forced whole draw (uncovered, or the periodic one) of a screen
    // still in the copy's hands goes through the copy, which stays.
    const bool keepCopy = keptShown_ && (small || (forced && sameSize));
    bool drawn = false;
    if (keepCopy || (small && smallChanges_ >= KEPT_AFTER_SMALL_CHANGES)) {
        const bool partial = keptShown_ && small;
        drawn = renderer_.DrawKept(list_, w, h, partial ? &region : nullptr);
        if (drawn && partial) {
            ++partialFrames_;
        }
        keptShown_ = drawn;
    } else {
        // The kept copy and the level's still layer share their pixels where
        // the driver allows: only one of them is ever held.
        if (keptShown_) {
            renderer_.ReleaseKept();
            keptShown_ = false;
        }
        renderer_.DrawOverStill(list_, w, h);
        drawn = true;
    }
    if (!drawn) {
        renderer_.Draw(list_, w, h);
    }
    ++presentedFrames_;
#ifdef __GLIBC__
    if (presentedFrames_ <= COMPILING_FRAMES) {
        malloc_trim(0);
    }
#endif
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
