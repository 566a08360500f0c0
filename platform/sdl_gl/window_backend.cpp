#include "platform/sdl_gl/window_backend.hpp"

#include "engine/log.hpp"
#include "engine/render/screen.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "platform/sdl_gl/screenshot.hpp"
#include "platform/sdl_gl/svg_rasterizer.hpp"
#include "platform/sdl_gl/ui_drawer.hpp"

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace platform {

namespace {
// Pictures larger than this are rasterised smaller; level backgrounds are
// soft shapes that scale up without showing it.
constexpr int MAX_PICTURE_SIDE = 1024;
const char* REGULAR_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* BOLD_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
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
        renderer_.SetTexture(1, glyphs_.size(), glyphs_.size(), glyphs_.pixels());
    } else {
        engine::Log::Error("Texts will not be drawn: " + fontError);
    }
    LoadPictures();
    ui_ = std::make_unique<UiDrawer>(&pictures_, &glyphs_);
    scene_.SetAtlas(&pictures_);
    scene_.drawOverlay = [this](DrawList& list, int w, int h) {
        ui_->Append(list.overlay, w, h);
        if (drawTopmost) {
            drawTopmost(list, w, h);
        }
    };
    input_.onToggleFullscreen = [this] {
        window_.ToggleFullscreen();
        UpdateSizes();
    };
    input_.onResize = [this] { UpdateSizes(); };
    input_.OpenConnectedControllers();
    UpdateSizes();
    open_ = true;
    return true;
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
        float shrink = std::min(1.0f, static_cast<float>(MAX_PICTURE_SIDE) / static_cast<float>(std::max(w, h)));
        int rw = std::max(1, static_cast<int>(static_cast<float>(w) * shrink));
        int rh = std::max(1, static_cast<int>(static_cast<float>(h) * shrink));
        std::string file = e.value("file", "art/" + it.key() + ".svg");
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
    renderer_.SetTexture(0, pictures_.size(), pictures_.size(), pictures_.pixels());
    engine::Log::Info("Loaded " + std::to_string(loaded) + " pictures");
}

void WindowBackend::AppendText(std::vector<DrawList::Quad>& out, std::string_view text, float x, float y,
                               float pixelSize, std::array<float, 4> color, bool bold) const {
    float scale = pixelSize / static_cast<float>(GlyphAtlas::BASE_SIZE);
    float pen = x - static_cast<float>(glyphs_.MeasureLine(text, bold)) * scale * 0.5f;
    float top = y - static_cast<float>(glyphs_.lineHeight()) * scale * 0.5f;
    for (char c : text) {
        const GlyphAtlas::Glyph& g = glyphs_.Get(c, bold);
        if (g.width > 0 && c != ' ') {
            out.push_back(DrawList::Quad::Rect(pen, top, pen + static_cast<float>(g.width) * scale,
                                               top + static_cast<float>(g.height) * scale, color, 1, g.u0, g.v0, g.u1,
                                               g.v1));
        }
        pen += static_cast<float>(g.advance) * scale;
    }
}

void WindowBackend::PollInput() {
    if (!open_) {
        return;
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
    renderer_.Draw(list_, w, h);
    if (!config_.screenshotFile.empty() && !screenshotWritten_ && engine::Time::frameCount >= config_.screenshotFrame) {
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
