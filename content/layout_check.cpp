/*
 * Looks for layout faults by visiting screen states at several window sizes and testing the
 * rectangles they draw. For each state, RunSize collects the draw items and passes them to
 * CheckFrame, which drops what is hidden, turns the rest into Elements, tests each one alone and
 * then compares them in pairs. Text widths are estimated from character classes, not measured. Run
 * gathers the problems of the sizes and puts global settings back at the end; RunAndReport prints
 * them and returns a status.
 */
#include "content/layout_check.hpp"

#include "content/screen_states.hpp"



#include "services/ads/ad_manager.hpp"

#include "engine/engine.hpp"
#include "engine/input/on_screen_control.hpp"
#include "engine/log.hpp"
#include "engine/render/screen.hpp"
#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_draw_order.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen_fill.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/sprites.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_draw_item.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>

namespace {

using engine::Rect;

// Slack for rounding: edges that meet are not an overlap.
constexpr float EPSILON = 1.0f;
// The least room between two plates, in reference units.
constexpr float PLATE_GAP = 8.0f;

// Plates are framed pictures (nine-sliced: panels, bars, HUD plates).
enum class Kind { Control, Text, Picture, Plate };

// One visible graphic of a frame. The pointer is borrowed from the draw item, so an element must
// not outlive the frame it was collected from.
struct Element {
    const engine::Graphic* graphic = nullptr;
    std::string name;
    Kind kind = Kind::Picture;
    // Where it draws: for a text, the block its lines cover inside its box.
    Rect rect;
    // The text's whole box in pixels, before `rect` shrinks to the lines. Filled for texts only.
    Rect box;
    size_t order = 0; // place in the drawing order
};

// Names up to two ancestors before the object: a Label in Button in Panel in Root gives
// "Panel/Button/Label".
std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.name;
    const engine::Transform* t = object.transform().parent();
    for (int depth = 0; t != nullptr && depth < 2; ++depth, t = t->parent()) {
        path = t->gameObject().name + "/" + path;
    }
    return path;
}

// Strict: a transform does not count as its own ancestor.
bool IsAncestor(const engine::Transform& maybeParent, const engine::Transform& child) {
    for (const engine::Transform* t = child.parent(); t != nullptr; t = t->parent()) {
        if (t == &maybeParent) {
            return true;
        }
    }
    return false;
}

// The overlap must exceed EPSILON on both axes. If a ends at x = 100, a b starting at 99.5 passes,
// since 99.5 is not below 99, while one starting at 98 overlaps.
bool Intersects(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() - EPSILON && b.xMin() < a.xMax() - EPSILON && a.yMin() < b.yMax() - EPSILON &&
           b.yMin() < a.yMax() - EPSILON;
}

// Here the slack works outward: the inner rectangle may stick out by up to EPSILON on a side.
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.xMin() >= outer.xMin() - EPSILON && inner.xMax() <= outer.xMax() + EPSILON &&
           inner.yMin() >= outer.yMin() - EPSILON && inner.yMax() <= outer.yMax() + EPSILON;
}

bool CoversScreen(const Rect& r, int width, int height) {
    return r.xMin() <= EPSILON && r.yMin() <= EPSILON && r.xMax() >= static_cast<float>(width) - EPSILON &&
           r.yMax() >= static_cast<float>(height) - EPSILON;
}

// A graphic counts as a control if touches can reach it and it carries an enabled Selectable or an
// OnScreenControl. One whose Selectable is disabled falls through to the picture rules.
bool IsControl(const engine::Graphic& g, const engine::UIDrawItem& item) {
    if (!g.raycastTarget() || !item.blocksRaycasts || !item.raycaster) {
        return false;
    }
    const engine::SceneObject& o = g.gameObject();
    auto* selectable = o.GetComponent<engine::Selectable>();
    return (selectable && selectable->enabled()) || o.GetComponent<engine::OnScreenControl>() != nullptr;
}

// Gives the path, a text's words, then the left and bottom edges and the size in rounded pixels,
// such as 'Panel/Button/Label' "Play" [10,20 200x40].
std::string Describe(const Element& e) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    std::string said;
    if (const auto* text = dynamic_cast<const engine::Text*>(e.graphic)) {
        said = " \"" + text->text() + "\"";
    }
    return "'" + e.name + "'" + said + " [" + n(e.rect.xMin()) + "," + n(e.rect.yMin()) + " " + n(e.rect.width) + "x" +
           n(e.rect.height) + "]";
}

// The words of a text as the renderer breaks them: at newlines, then where
// a word would run past the width.
int WrappedLines(const std::string& text, float fontPixels, float width, float& widestWord) {
    // Fills lines greedily. "AB CD" at 10 pixels is estimated at 13.6 for a word and 30 for the
    // whole, so a width of 25 gives two lines and a widest word of 13.6.
    int lines = 0;
    widestWord = 0.0f;
    size_t start = 0;
    // The bound includes the end of the text, so an empty text counts as one line and a closing
    // newline adds an empty last line.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        size_t p = 0;
        ++lines;
        while (p <= para.size()) {
            size_t sp = para.find(' ', p);
            const std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
            widestWord = std::max(widestWord, LayoutCheck::EstimateLineWidth(word, fontPixels));
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A word too wide for an empty line is kept whole there; callers learn of it through
            // widestWord.
            if (!line.empty() && LayoutCheck::EstimateLineWidth(candidate, fontPixels) > width) {
                ++lines;
                line = word;
            } else {
                line = candidate;
            }
            if (sp == std::string::npos) {
                break;
            }
            p = sp + 1;
        }
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    return lines;
}

// Where a text's lines land in its box, placed by its alignment as the
// renderer places them.
Rect InkRect(const engine::Text& text, const Rect& box, float canvasScale) {
    const float font = static_cast<float>(text.fontSize()) * canvasScale;
    float widest = 0.0f;
    const int lines = WrappedLines(text.text(), font, box.width, widest);
    // The longest paragraph, measured without wrapping. It matters only when the text stays on a
    // single line.
    float longest = 0.0f;
    size_t start = 0;
    while (start <= text.text().size()) {
        size_t nl = text.text().find('\n', start);
        longest = std::max(longest, LayoutCheck::EstimateLineWidth(
                                        text.text().substr(start, nl == std::string::npos ? std::string::npos : nl - start), font));
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    // A text of several lines is taken to fill its box's width, which errs on the large side. Both
    // sizes are capped at the box, so this rectangle cannot show that a text is too big.
    const float w = std::min(box.width, lines > 1 ? box.width : longest);
    // The line height of 1.2 times the font and the spacing floor of 0.1 appear again in
    // CheckFrame; the two must stay equal.
    const float h = std::min(box.height, static_cast<float>(lines) * font * 1.2f * std::max(0.1f, text.lineSpacing()));
    // Relies on the alignment values running in rows of three, left to right and top to bottom: 5
    // gives row 1 and column 2, the middle row at the right edge.
    const int a = static_cast<int>(text.alignment());
    const int row = a / 3, col = a % 3;
    const float x = col == 0 ? box.xMin() : col == 1 ? box.xMin() + (box.width - w) * 0.5f : box.xMax() - w;
    // Rows count from the top; rectangles from the bottom.
    const float y = row == 0 ? box.yMax() - h : row == 1 ? box.yMin() + (box.height - h) * 0.5f : box.yMin();
    return {x, y, w, h};
}

} // namespace

const std::vector<LayoutCheck::Size>& LayoutCheck::Sizes() {
    static const std::vector<Size> sizes{{540, 960}, {720, 1280}, {1080, 1920}, {1170, 2532}, {1080, 2400}, {1280, 720}, {1920, 1080}};
    return sizes;
}

float LayoutCheck::EstimateLineWidth(const std::string& text, float fontPixels) {
    // Advance widths of the bold rounded face, as shares of the font size,
    // rounded up so a text that passes here fits on screen.
    float em = 0.0f;
    // Works on bytes, and the first matching class wins, so M and W take 0.86 before the capitals'
    // 0.68. A byte outside ASCII takes the last share, so a letter stored in two bytes counts as
    // 1.12.
    for (unsigned char c : text) {
        if (c == ' ') {
            em += 0.28f;
        } else if (std::string_view("il.,:;!'|").find(static_cast<char>(c)) != std::string_view::npos) {
            em += 0.3f;
        } else if (std::string_view("MWmw").find(static_cast<char>(c)) != std::string_view::npos) {
            em += 0.86f;
        } else if (c >= 'A' && c <= 'Z') {
            em += 0.68f;
        } else if (c >= '0' && c <= '9') {
            em += 0.6f;
        } else {
            em += 0.56f;
        }
    }
    return em * fontPixels;
}

void LayoutCheck::CheckFrame(const std::vector<engine::UIDrawItem>& items, int width, int height,
                             std::vector<std::string>& out) {
    // What lies under the last full-window touch blocker is hidden from the
    // player (a dimmed panel background, the shop's backdrop).
    size_t first = 0;
    // The last match wins, and the blocker itself stays among the items checked. If nothing covers
    // the window, checking starts at the first item.
    for (size_t i = 0; i < items.size(); ++i) {
        const engine::UIDrawItem& item = items[i];
        const auto* image = dynamic_cast<const engine::Image*>(item.graphic);
        if (!image || !item.overlay) {
            continue;
        }
        const bool blocks = image->raycastTarget() && item.blocksRaycasts && item.raycaster;
        const bool opaque = item.alpha * image->DrawColor().a > 0.95f && !image->activeSprite().empty();
        // Three ways to hide what lies below: a touch blocker with alpha above 0.3, a nearly solid
        // sprite whether it blocks or not, or a blocker with a ScreenFill at whatever alpha. A
        // blocking shade at 0.5 counts, but the same shade without touch blocking does not.
        if (((blocks && item.alpha * image->DrawColor().a > 0.3f) || opaque ||
             (blocks && image->gameObject().GetComponent<engine::ScreenFill>() != nullptr))) {
            const engine::RectTransform* rt = image->rectTransform();
            if (rt && CoversScreen(rt->ScreenRect(), width, height)) {
                first = i;
            }
        }
    }

    std::vector<Element> elements;
    for (size_t i = first; i < items.size(); ++i) {
        const engine::UIDrawItem& item = items[i];
        const engine::Graphic* g = item.graphic;
        const engine::RectTransform* rt = g ? g->rectTransform() : nullptr;
        if (!g || !rt || !item.overlay || item.alpha * g->DrawColor().a <= 0.02f) {
            continue;
        }
        Element e;
        e.graphic = g;
        e.order = i;
        e.name = PathOf(g->gameObject());
        e.rect = rt->ScreenRect();
        if (e.rect.width <= 0.5f || e.rect.height <= 0.5f) {
            continue;
        }
        const auto* text = dynamic_cast<const engine::Text*>(g);
        if (text) {
            if (text->text().empty()) {
                continue;
            }
            e.kind = Kind::Text;
            e.box = e.rect;
            // The box must be saved before this line, which replaces the rectangle by the lines'
            // own. The canvas scale turns font units into pixels.
            e.rect = InkRect(*text, e.rect, item.canvas ? item.canvas->scaleFactor() : 1.0f);
        } else if (IsControl(*g, item)) {
            e.kind = Kind::Control;
        } else {
            // Plain pictures: backdrops and shades larger than the window
            // and plates with borders are frames, not content.
            const auto* image = dynamic_cast<const engine::Image*>(g);
            // Reaching the window's size on one axis is enough to drop a picture, so a strip
            // across the full width is not compared with other elements.
            if (!image || image->activeSprite().empty() || image->type() == engine::Image::Type::Filled ||
                e.rect.width >= static_cast<float>(width) - EPSILON || e.rect.height >= static_cast<float>(height) - EPSILON) {
                continue;
            }
            e.kind = image->type() == engine::Image::Type::Sliced ? Kind::Plate : Kind::Picture;
            // A picture stretched away from its source's shape.
            const engine::Sprite* sprite = engine::Sprites::Find(image->activeSprite());
            if (e.kind == Kind::Picture && sprite && sprite->size.y > 0 && !image->preserveAspect() && !image->cropToFill() &&
                sprite->borderLeft + sprite->borderRight + sprite->borderTop + sprite->borderBottom <= 0.0f) {
                // A square sprite drawn 120 by 100 is off by 0.2 and reported; at 110 by 100 it is
                // off by 0.1 and passes. Sprites with borders and images that keep or crop to
                // their aspect are exempt.
                const float source = sprite->size.x / sprite->size.y;
                const float drawn = e.rect.width / e.rect.height;
                if (std::fabs(drawn / source - 1.0f) > 0.15f) {
                    out.push_back(Describe(e) + " draws '" + image->activeSprite() + "' at aspect " +
                                  std::to_string(drawn).substr(0, 4) + " instead of " + std::to_string(source).substr(0, 4));
                }
            }
        }
        elements.push_back(std::move(e));

        // Pictures and plates are kept for the comparison in pairs, but the window, banner and
        // text tests below concern texts and controls.
        if (elements.back().kind == Kind::Picture || elements.back().kind == Kind::Plate) {
            continue;
        }
        // Refers into the vector, so it holds only until the next push_back, which comes in a
        // later pass of the loop.
        const Element& el = elements.back();
        const Rect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        if (!Contains(screen, el.rect)) {
            out.push_back(Describe(el) + " runs outside the window");
        }
        // Rectangles count from the bottom, so the strip kept free runs from 0 up to this height.
        const float banner = std::round(static_cast<float>(height) * BANNER_HEIGHT_SHARE);
        if (el.rect.yMin() < banner - EPSILON) {
            out.push_back(Describe(el) + " lies under the advertisement banner");
        }
        if (text) {
            const float scale = item.canvas ? item.canvas->scaleFactor() : 1.0f;
            const float font = static_cast<float>(text->fontSize()) * scale;
            float widest = 0.0f;
            // Measured against the saved box, because the element's own rectangle is already
            // capped and would hide an overflow.
            const int lines = WrappedLines(text->text(), font, el.box.width, widest);
            const float lineHeight = font * 1.2f * std::max(0.1f, text->lineSpacing());
            // At most one of the two faults is reported. The height has a slack of 5 percent plus
            // EPSILON: two lines of 24 pixels need 48, which a box of 45 still allows (48.25) and
            // one of 44 does not (47.2).
            if (widest > el.box.width + EPSILON) {
                out.push_back(Describe(el) + " is wider than its box");
            } else if (static_cast<float>(lines) * lineHeight > el.box.height * 1.05f + EPSILON) {
                out.push_back(Describe(el) + " needs " + std::to_string(lines) +
                              " lines, taller than its box");
            }
        }
    }

    // Reference units to pixels, as the screens' canvases scale.
    const float scale = engine::CanvasScaler::DefaultScale(static_cast<float>(width), static_cast<float>(height));
    for (size_t i = 0; i < elements.size(); ++i) {
        // Starts past i, so each pair is compared once and no element meets itself.
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const Element& a = elements[i];
            const Element& b = elements[j];
            const engine::Transform& ta0 = a.graphic->transform();
            const engine::Transform& tb0 = b.graphic->transform();
            // A child may lie over its parent, as a label does on its button.
            if (IsAncestor(ta0, tb0) || IsAncestor(tb0, ta0)) {
                continue;
            }
            // Plates keep apart from the plates and pictures beside them
            // (the HUD's hearts, score plate and coin bar), with a gap.
            const bool aFrame = a.kind == Kind::Plate, bFrame = b.kind == Kind::Plate;
            const bool siblings = ta0.parent() == tb0.parent();
            if (!siblings && ((aFrame && (b.kind == Kind::Plate || b.kind == Kind::Picture)) ||
                              (bFrame && (a.kind == Kind::Plate || a.kind == Kind::Picture)))) {
                const float gap = PLATE_GAP * scale;
                // Growing one of the two is enough to demand the gap. At scale 1, a plate ending
                // at x = 100 grows to 108; a neighbour starting at 105 is reported, one at 107
                // passes because of EPSILON.
                const Rect grown{a.rect.x - gap, a.rect.y - gap, a.rect.width + 2 * gap, a.rect.height + 2 * gap};
                if (Intersects(grown, b.rect) && !Contains(a.rect, b.rect) && !Contains(b.rect, a.rect)) {
                    out.push_back(Describe(a) + " touches " + Describe(b));
                }
                // Ends the pair even when nothing was reported, so plates do not reach the overlap
                // test at the end.
                continue;
            }
            if (aFrame || bFrame) {
                continue; // labels and controls on a plate are its content
            }
            // Pictures count against texts only: art under a button or
            // beside another picture is the artist's choice.
            if (a.kind == Kind::Picture && b.kind != Kind::Text) {
                continue;
            }
            if (b.kind == Kind::Picture && a.kind != Kind::Text) {
                continue;
            }
            // A text clashes with a picture beside it (same parent) or one
            // drawn over it; one far below it in the drawing order is
            // hidden under whatever holds the text.
            if (a.kind == Kind::Picture || b.kind == Kind::Picture) {
                const Element& picture = a.kind == Kind::Picture ? a : b;
                const Element& label = a.kind == Kind::Picture ? b : a;
                if (!siblings && picture.order < label.order) {
                    continue;
                }
            }
            const engine::Transform& ta = a.graphic->transform();
            const engine::Transform& tb = b.graphic->transform();
            if (&ta == &tb || IsAncestor(ta, tb) || IsAncestor(tb, ta) || !Intersects(a.rect, b.rect)) {
                continue;
            }
            // A label or icon wholly on a picture or button is its own.
            const bool aHolds = a.kind != Kind::Text && Contains(a.rect, b.rect) && b.kind != Kind::Control;
            const bool bHolds = b.kind != Kind::Text && Contains(b.rect, a.rect) && a.kind != Kind::Control;
            if (aHolds || bHolds) {
                continue;
            }
            out.push_back(Describe(a) + " overlaps " + Describe(b));
        }
    }
}

namespace {

void RunSize(LayoutCheck::Size size, std::vector<LayoutCheck::Problem>& problems) {
    const std::string sizeName = std::to_string(size.width) + "x" + std::to_string(size.height);
    ScreenStates::Visit(
        size.width, size.height,
        [&](const ScreenStates::State& state) {
            // Collected anew for each state, since the items point at graphics of the scene as it
            // stands now.
            std::vector<engine::UIDrawItem> items;
            engine::CanvasDrawOrder::Collect(items);
            std::vector<std::string> found;
            LayoutCheck::CheckFrame(items, size.width, size.height, found);
            std::set<std::string> seen;
            for (std::string& what : found) {
                // The set takes a copy, which leaves the string free to be moved into the problem
                // below. Repeats are dropped within one state only; the same fault in another
                // state or size is listed again.
                if (seen.insert(what).second) {
                    problems.push_back({sizeName, state.caption, std::move(what)});
                }
            }
        },
        [&](const std::string& why) { problems.push_back({sizeName, "game scene", why}); });
}

} // namespace

std::vector<LayoutCheck::Problem> LayoutCheck::Run(const std::vector<Size>& sizes) {
    std::vector<Problem> problems;
    // Remembered so that the caller's log level can be put back at the end.
    const engine::LogLevel level = engine::Log::MinimumLevel();
    // The scene's own information lines would drown the report.
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    Zelmar::Ads::AdManager::SetFakeAdsOverride(true);
    for (const Size& size : sizes) {
        RunSize(size, problems);
    }
    // Clears the engine, settings and screen after the last size, so nothing set up for the check
    // carries over. Whatever the process held there before the run is gone as well.
    engine::Engine::Instance().Reset();
    engine::StoredSettings::Reset();
    engine::Screen::Reset();
    // An empty value lifts the override, as opposed to false, which would be an override of its
    // own.
    Zelmar::Ads::AdManager::SetFakeAdsOverride(std::nullopt);
    engine::Log::SetMinimumLevel(level);
    return problems;
}

// Returns 0 when no problem was found and 1 otherwise, which suits a process exit code.
int LayoutCheck::RunAndReport(std::ostream& out) {
    const std::vector<Problem> problems = Run();
    for (const Problem& p : problems) {
        out << p.size << " " << p.state << ": " << p.what << '\n';
    }
    if (problems.empty()) {
        out << "Layout check: every screen is sound at " << Sizes().size() << " window sizes\n";
        return 0;
    }
    out << "Layout check: " << problems.size() << " problem" << (problems.size() == 1 ? "" : "s") << '\n';
    return 1;
}
