/*
 * Draws screen states into PNG files through a real window and describes them in an HTML index and
 * a JSON list. Run opens one window per entry of Sizes, lets ScreenStates::Visit step through the
 * states, and captures each one as it is shown. Every successful capture adds a record to one JSON
 * array, which is the source for both gallery.json and WriteIndex. Run changes process-wide
 * settings while it works and puts them back or resets them before it returns. Without the window
 * back-end, Run only reports an error.
 */
#include "app/screen_gallery.hpp"

#include "app/data_location.hpp"

#include "content/screen_states.hpp"

#include "services/ads/ad_manager.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/render/screen.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/ui/canvas_draw_order.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_draw_item.hpp"

#ifdef STARHOP_WINDOW_BACKEND
#include "platform/sdl_gl/window_backend.hpp"
#endif

#include <nlohmann/json.hpp>

#include <fstream>
#include <ostream>
#include <string>

namespace app {

#ifdef STARHOP_WINDOW_BACKEND
// The index page's helpers: only a build that draws pictures writes one.
namespace {

// The result, such as "540x960", serves as directory name, as the "size" field of a record and as
// the heading WriteIndex groups by.
std::string SizeName(const ScreenGallery::Size& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Works in a single pass, so the ampersand of an inserted entity is not escaped again. Double
// quotes are covered because the results also go into double-quoted attributes; a single quote
// passes unchanged, so the text must not go into a single-quoted one.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The UI elements drawn in this frame, as the gallery lists them.
nlohmann::json Elements(int height) {
    std::vector<engine::UIDrawItem> items;
    engine::CanvasDrawOrder::Collect(items);
    nlohmann::json list = nlohmann::json::array();
    for (const engine::UIDrawItem& item : items) {
        const engine::Graphic* g = item.graphic;
        const engine::RectTransform* rt = g != nullptr ? g->rectTransform() : nullptr;
        // An element counts as drawn only if its combined opacity is above 0.02: an item alpha of
        // 0.1 with a colour alpha of 0.1 gives 0.01 and is left out. The null test must stay
        // first, since g is dereferenced after it.
        if (rt == nullptr || !item.overlay || item.alpha * g->DrawColor().a <= 0.02f) {
            continue;
        }
        const engine::Rect r = rt->ScreenRect();
        // ScreenRect measures y upwards from the bottom, the list downwards from the top. With a
        // height of 960, a rectangle whose yMax is 900 starts at 60.
        nlohmann::json e{{"name", g->gameObject().name},
                         {"rect", {r.xMin(), static_cast<float>(height) - r.yMax(), r.width, r.height}}};
        if (const auto* text = dynamic_cast<const engine::Text*>(g)) {
            if (text->text().empty()) {
                continue;
            }
            e["kind"] = "text";
            e["text"] = text->text();
        } else if (const auto* image = dynamic_cast<const engine::Image*>(g)) {
            e["kind"] = "picture";
            e["sprite"] = image->activeSprite();
        } else {
            e["kind"] = "other";
        }
        list.push_back(std::move(e));
    }
    return list;
}

void WriteIndex(const std::filesystem::path& dir, const nlohmann::json& pictures) {
    std::ofstream html(dir / "index.html");
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Starhop screens</title>\n<style>\n"
            "body { font-family: sans-serif; background: #1d1a26; color: #eee; margin: 1em; }\n"
            "section { margin-bottom: 2em; }\n"
            ".grid { display: flex; flex-wrap: wrap; gap: 1em; }\n"
            "figure { margin: 0; background: #2a2438; padding: 0.5em; border-radius: 6px; }\n"
            "figure img { display: block; border: 1px solid #000; }\n"
            "figcaption { margin-top: 0.4em; font-size: 0.9em; max-width: 40ch; }\n"
            ".portrait img { width: 270px; } .landscape img { width: 480px; }\n"
            "</style>\n</head>\n<body>\n<h1>Starhop screens</h1>\n";
    // The size of the section now open; empty means none is open. A new section starts whenever
    // the size changes, so records of one size must be adjacent, as Run's loop over the sizes
    // leaves them.
    std::string size;
    for (const nlohmann::json& p : pictures) {
        if (p["size"].get<std::string>() != size) {
            if (!size.empty()) {
                html << "</div>\n</section>\n";
            }
            size = p["size"].get<std::string>();
            html << "<section>\n<h2>" << Escape(size) << "</h2>\n<div class=\"grid\">\n";
        }
        const bool portrait = p["height"].get<int>() > p["width"].get<int>();
        html << "<figure class=\"" << (portrait ? "portrait" : "landscape") << "\"><a href=\""
             << Escape(p["file"].get<std::string>()) << "\"><img src=\"" << Escape(p["file"].get<std::string>())
             << "\" alt=\"" << Escape(p["caption"].get<std::string>()) << "\"></a><figcaption>"
             << Escape(p["caption"].get<std::string>()) << "</figcaption></figure>\n";
    }
    // Closes the last section. With no pictures at all none was opened, so there is nothing to
    // close.
    if (!size.empty()) {
        html << "</div>\n</section>\n";
    }
    html << "</body>\n</html>\n";
}

} // namespace
#endif

const std::vector<ScreenGallery::Size>& ScreenGallery::Sizes() {
    static const std::vector<Size> sizes{{540, 960}, {1280, 720}};
    return sizes;
}

#ifdef STARHOP_WINDOW_BACKEND

int ScreenGallery::Run(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    // With an error code the call reports failure as a value instead of throwing. Returning here
    // is harmless to the global settings, as none has been changed yet.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        err << "starhop: --gallery: cannot make " << dir.string() << ": " << error.message() << '\n';
        return 1;
    }
    const engine::LogLevel level = engine::Log::MinimumLevel();
    // The scene's own information lines would drown the report.
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    // The states are drawn the way the layout check sees them: no
    // advertisement network in the way.
    Zelmar::Ads::AdManager::SetFakeAdsOverride(true);
    nlohmann::json pictures = nlohmann::json::array();
    int failures = 0;
    for (const Size& size : Sizes()) {
        const std::string sizeName = SizeName(size);
        std::filesystem::create_directories(dir / sizeName, error);
        platform::WindowConfig config;
        config.window.width = size.width;
        config.window.height = size.height;
        config.dataDirectory = engine::Resources::DataDirectory();
        config.bakedDirectory = DataLocation::BakedDefault();
        platform::WindowBackend window;
        std::string why;
        if (!window.Open(config, why)) {
            err << "starhop: --gallery: " << why << "; the gallery needs a display (try xvfb-run -a)\n";
            // Marks that no window could be opened, replacing any count so far. Leaving by break
            // rather than return lets the restoring steps after the loop still run.
            failures = -1;
            break;
        }
        // A window manager may give a smaller window than asked for, a dense
        // screen more pixels: the states are laid out for what is drawn.
        int width = 0, height = 0;
        window.DrawableSize(width, height);
        // A difference is reported but is no failure. If a 540x960 window draws 1080x1920 pixels,
        // the directory and "size" stay 540x960 while "width" and "height" record 1080 and 1920.
        if (width != size.width || height != size.height) {
            err << "starhop: --gallery: the " << sizeName << " window draws " << width << "x" << height
                << " pixels; its pictures have that size\n";
        }
        // The record is added only after the file was written, so the index never links to a
        // picture that failed. A failure is counted and the remaining states go on.
        auto capture = [&](const std::string& id, const std::string& caption, bool withUi) {
            const std::string file = sizeName + "/" + id + ".png";
            std::string problem;
            if (!window.Capture(dir / file, problem, withUi)) {
                err << "starhop: --gallery: " << file << ": " << problem << '\n';
                ++failures;
                return;
            }
            // The elements are collected right after the capture, while the same state is still
            // up. A picture without UI gets an empty list.
            pictures.push_back({{"id", id}, {"caption", caption}, {"size", sizeName}, {"width", width},
                                {"height", height}, {"file", file},
                                {"elements", withUi ? Elements(height) : nlohmann::json::array()}});
        };
        ScreenStates::Visit(
            width, height,
            [&](const ScreenStates::State& state) {
                capture(state.id, state.caption, true);
                if (state.alsoWithoutUi) {
                    capture(state.id + "-without-ui", state.caption + ", without its UI", false);
                }
            },
            [&](const std::string& reason) {
                err << "starhop: --gallery: " << sizeName << ": " << reason << '\n';
                ++failures;
            });
        // Resets the engine while the window is still open, so the next size starts with a fresh
        // engine and a new window.
        engine::Engine::Instance().Reset();
        window.Close();
    }
    engine::StoredSettings::Reset();
    engine::Screen::Reset();
    Zelmar::Ads::AdManager::SetFakeAdsOverride(std::nullopt);
    engine::Log::SetMinimumLevel(level);
    // Without a window neither index nor list is written, though pictures of an earlier size stay
    // on disk. A positive count still writes both, covering the pictures that succeeded, and then
    // returns 1.
    if (failures < 0) {
        return 1;
    }
    std::ofstream(dir / "gallery.json") << pictures.dump(1) << '\n';
    WriteIndex(dir, pictures);
    out << "Gallery: " << pictures.size() << " pictures in " << (dir / "index.html").string() << '\n';
    return failures == 0 ? 0 : 1;
}

#else

int ScreenGallery::Run(const std::filesystem::path&, std::ostream&, std::ostream& err) {
    err << "starhop: --gallery needs the window back-end, which this build leaves out\n";
    return 1;
}

#endif

} // namespace app
