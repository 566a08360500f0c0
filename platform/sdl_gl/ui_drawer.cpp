/*
 * Walks the UI items in draw order and appends screen quads for them to one list. Append collects
 * the items, passes each to DrawParticles, DrawImage or DrawText, then clips just the quads that
 * item added. The drawing methods take engine coordinates with y growing upwards and turn them
 * over with H - y, since quads have their origin at the top left. Quads stay in item order, and
 * items that are nearly transparent add none.
 */
#include "platform/sdl_gl/ui_drawer.hpp"

#include "engine/log.hpp"
#include "engine/math/mathf.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_draw_order.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprites.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_draw_item.hpp"
#include "platform/sdl_gl/glyph_atlas.hpp"
#include "platform/sdl_gl/texture_atlas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace platform {

namespace {

using Quad = DrawList::Quad;

// Only the alpha is scaled by the group's opacity; the colour channels pass through unchanged.
std::array<float, 4> Rgba(engine::Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Clips an axis-aligned quad (corners in Rect order) to a screen rectangle
// given top-left origin; false when nothing is left.
bool ClipQuad(Quad& q, float cx0, float cy0, float cx1, float cy1) {
    // Corners run top left, top right, bottom right, bottom left, so xy[2] is the right side and
    // xy[5] the bottom.
    float x0 = q.xy[0], y0 = q.xy[1], x1 = q.xy[2], y1 = q.xy[5];
    // Rejecting empty quads here also keeps the divisions below from dividing by zero.
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    float nx0 = std::max(x0, cx0), ny0 = std::max(y0, cy0), nx1 = std::min(x1, cx1), ny1 = std::min(y1, cy1);
    if (nx1 <= nx0 || ny1 <= ny0) {
        return false;
    }
    float u0 = q.uv[0], v0 = q.uv[1], u1 = q.uv[2], v1 = q.uv[5];
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // Texture coordinates are cut by the same fractions as the sides. A quad from x = 100 to 200
    // clipped at 150 gives tu0 = 0.5, so u from 0.2 to 0.6 now starts at 0.4.
    float tu0 = (nx0 - x0) / (x1 - x0), tu1 = (nx1 - x0) / (x1 - x0);
    float tv0 = (ny0 - y0) / (y1 - y0), tv1 = (ny1 - y0) / (y1 - y0);
    q = Quad::Rect(nx0, ny0, nx1, ny1, q.color, q.texture, lerp(u0, u1, tu0), lerp(v0, v1, tv0), lerp(u0, u1, tu1),
                   lerp(v0, v1, tv1));
    return true;
}

} // namespace

void UiDrawer::Append(std::vector<Quad>& out, int width, int height) {
    (void)width;
    items_.clear();
    engine::CanvasDrawOrder::CollectWithParticles(items_);
    // Counted before the skips below, so it includes items that add no quads.
    itemCount_ = static_cast<int>(items_.size());
    for (const auto& item : items_) {
        if ((!item.graphic && !item.particles) || !item.overlay) {
            continue;
        }
        // Marks where this item's quads begin, so its mask leaves those of earlier items alone.
        size_t first = out.size();
        if (item.particles) {
            DrawParticles(item, *item.particles, out, height);
        } else if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) {
            DrawImage(item, *image, out, height);
        } else if (auto* text = dynamic_cast<engine::Text*>(item.graphic)) {
            DrawText(item, *text, out, height);
        }
        if (item.clipped) {
            // Turning y over swaps the ends: at height 1000, a clip from 600 to 900 becomes 100 to
            // 400.
            float cy0 = static_cast<float>(height) - item.clip.yMax(), cy1 = static_cast<float>(height) - item.clip.yMin();
            // Survivors are moved forward in place. `keep` never passes i, so no quad is
            // overwritten before it has been read.
            size_t keep = first;
            for (size_t i = first; i < out.size(); ++i) {
                Quad q = out[i];
                if (ClipQuad(q, item.clip.xMin(), cy0, item.clip.xMax(), cy1)) {
                    out[keep++] = q;
                }
            }
            out.resize(keep);
        }
    }
}

void UiDrawer::DrawImage(const engine::UIDrawItem& item, const engine::Image& image, std::vector<Quad>& out,
                         int height) {
    engine::RectTransform* rt = image.rectTransform();
    if (!rt) {
        return;
    }
    auto color = Rgba(image.DrawColor(), item.alpha);
    // Returns before the picture lookup, so an invisible image neither loads an on-demand picture
    // nor keeps its page in use.
    if (color[3] <= 0.001f) {
        return;
    }
    const std::string& name = image.activeSprite();
    const TextureAtlas::Region* region = pictures_ && !name.empty() ? pictures_->Find(name) : nullptr;
    // insert reports true only the first time, so each missing name is logged once and not on
    // every frame.
    if (!region && !name.empty() && warned_.insert(name).second) {
        engine::Log::Warning("The picture '" + name + "' is not among the loaded pictures; it is drawn as a flat colour");
    }
    int page = region ? 0 : -1;
    float u0 = region ? region->u0 : 0, v0 = region ? region->v0 : 0;
    float u1 = region ? region->u1 : 0, v1 = region ? region->v1 : 0;
    const float H = static_cast<float>(height);

    std::array<engine::Vector3, 4> c; // lower left, upper left, upper right, lower right
    rt->GetWorldCorners(c);
    // Checks that the left side is upright and the top side level, within a hundredth of a pixel
    // for rounding. A quarter turn fails this and takes the rotated branch.
    bool axisAligned = std::fabs(c[0].x - c[1].x) < 0.01f && std::fabs(c[1].y - c[2].y) < 0.01f;
    if (!axisAligned) {
        // Rotated elements (a spinning needle, a wobbling icon) draw whole.
        out.push_back({{c[1].x, H - c[1].y, c[2].x, H - c[2].y, c[3].x, H - c[3].y, c[0].x, H - c[0].y},
                       {u0, v0, u1, v0, u1, v1, u0, v1},
                       color,
                       page});
        return;
    }
    float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    float y0 = H - std::max(c[0].y, c[2].y), y1 = H - std::min(c[0].y, c[2].y); // top-left origin

    using Type = engine::Image::Type;
    // A sliced image without a region has nothing to slice and falls through to the plain quad at
    // the end.
    if (image.type() == Type::Sliced && region) {
        const engine::Sprite* sp = engine::Sprites::Find(name);
        float scale = item.canvas ? item.canvas->scaleFactor() : 1.0f;
        float bl = sp ? sp->borderLeft : 0, br = sp ? sp->borderRight : 0;
        float bt = sp ? sp->borderTop : 0, bb = sp ? sp->borderBottom : 0;
        // Without a sprite entry the borders are 0 and the size is 1, so the divisions below hold
        // and only the centre cell is drawn, with the whole picture.
        float sw = sp ? sp->size.x : 1, sh = sp ? sp->size.y : 1;
        // Borders keep their size on screen, shrinking together when the element is smaller.
        float fx = std::min(1.0f, (x1 - x0) / std::max(1.0f, (bl + br) * scale));
        // Borders of 20 and 20 in an element 30 pixels high give fy = 0.75: each shrinks to 15 and
        // the middle row vanishes. The inner max avoids dividing by zero when there are no
        // borders.
        float fy = std::min(1.0f, (y1 - y0) / std::max(1.0f, (bt + bb) * scale));
        float xs[4] = {x0, x0 + bl * scale * fx, x1 - br * scale * fx, x1};
        float ys[4] = {y0, y0 + bt * scale * fy, y1 - bb * scale * fy, y1};
        // Texture cuts follow the sprite's own size and ignore fx and fy, so a shrunken border
        // still shows its full artwork. A left border of 10 in a sprite 100 wide takes a tenth of
        // the u range.
        float us[4] = {u0, u0 + (u1 - u0) * bl / sw, u1 - (u1 - u0) * br / sw, u1};
        float vs[4] = {v0, v0 + (v1 - v0) * bt / sh, v1 - (v1 - v0) * bb / sh, v1};
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) {
                // Drops cells without area, such as border cells of width 0 or a centre squeezed
                // out by its borders.
                if (xs[k + 1] > xs[k] && ys[r + 1] > ys[r]) {
                    out.push_back(Quad::Rect(xs[k], ys[r], xs[k + 1], ys[r + 1], color, 0, us[k], vs[r], us[k + 1],
                                             vs[r + 1]));
                }
            }
        }
        return;
    }
    if (image.type() == Type::Filled) {
        float amount = engine::Mathf::Clamp01(image.fillAmount());
        if (amount <= 0.0f) {
            return;
        }
        using Fill = engine::Image::FillMethod;
        // Rectangle and texture are cut by the same amount, so the picture is uncovered rather
        // than squeezed. At 0.25, an element 200 wide shows 50 pixels holding a quarter of the
        // picture.
        if (image.fillMethod() == Fill::Horizontal) {
            if (image.fillOrigin() == 0) {
                out.push_back(Quad::Rect(x0, y0, x0 + (x1 - x0) * amount, y1, color, page, u0, v0, u0 + (u1 - u0) * amount, v1));
            } else {
                out.push_back(Quad::Rect(x1 - (x1 - x0) * amount, y0, x1, y1, color, page, u1 - (u1 - u0) * amount, v0, u1, v1));
            }
            return;
        }
        if (image.fillMethod() == Fill::Vertical) {
            if (image.fillOrigin() == 0) { // from the bottom
                // v1 belongs to the bottom side, so filling upwards keeps v1 and moves the upper v
                // towards it.
                out.push_back(Quad::Rect(x0, y1 - (y1 - y0) * amount, x1, y1, color, page, u0, v1 - (v1 - v0) * amount, u1, v1));
            } else {
                out.push_back(Quad::Rect(x0, y0, x1, y0 + (y1 - y0) * amount, color, page, u0, v0, u1, v0 + (v1 - v0) * amount));
            }
            return;
        }
        // Radial fills as a fan of thin wedges from the centre; the start
        // angle follows the origin (bottom, right, top, left).
        float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
        const float PI = engine::Mathf::PI;
        // The angle swept at a full amount; methods other than the two named here go all the way
        // round.
        float span = image.fillMethod() == Fill::Radial90 ? PI * 0.5f : image.fillMethod() == Fill::Radial180 ? PI : 2 * PI;
        static const float ORIGIN_ANGLE[4] = {PI * 0.5f, 0.0f, -PI * 0.5f, PI}; // screen y grows down
        float start = ORIGIN_ANGLE[std::clamp(image.fillOrigin(), 0, 3)];
        // Angles are counted with y up, where clockwise means decreasing.
        float dir = image.fillClockwise() ? -1.0f : 1.0f;
        const int STEPS = 32;
        // The wedge count follows the amount: half of a full circle takes 16 wedges of 11.25
        // degrees. At least one is drawn for a tiny amount.
        int steps = std::max(1, static_cast<int>(std::ceil(STEPS * amount)));
        auto edge = [&](float a, float& px, float& py) {
            // Where a ray from the centre meets the rectangle.
            float dx = std::cos(a), dy = std::sin(a);
            // The two distances are to the upright and the level sides, and the nearer one is hit
            // first. A ray almost parallel to a pair of sides gets a huge distance instead of a
            // division by nearly zero.
            float t = std::min(std::fabs(dx) > 1e-5f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-5f ? hh / std::fabs(dy) : 1e9f);
            px = cx + dx * t;
            py = cy + dy * t;
        };
        auto uvAt = [&](float px, float py, float& u, float& v) {
            // Maps a screen point linearly into the picture, so each wedge shows the part that
            // lies under it.
            u = u0 + (u1 - u0) * (px - x0) / std::max(1e-5f, x1 - x0);
            v = v0 + (v1 - v0) * (py - y0) / std::max(1e-5f, y1 - y0);
        };
        float cu, cv;
        uvAt(cx, cy, cu, cv);
        for (int s = 0; s < steps; ++s) {
            // Both angles come from the step number, not from a running sum, so a wedge ends at
            // the angle where the next one starts.
            float a0 = start + dir * span * amount * static_cast<float>(s) / static_cast<float>(steps);
            float a1 = start + dir * span * amount * static_cast<float>(s + 1) / static_cast<float>(steps);
            // Flip to screen space (y down) by negating the sine.
            float p0x, p0y, p1x, p1y;
            edge(-a0, p0x, p0y);
            edge(-a1, p1x, p1y);
            float pu0, pv0, pu1, pv1;
            uvAt(p0x, p0y, pu0, pv0);
            uvAt(p1x, p1y, pu1, pv1);
            // The centre is given twice, which folds the quad into a triangle.
            out.push_back({{cx, cy, p0x, p0y, p1x, p1y, cx, cy}, {cu, cv, pu0, pv0, pu1, pv1, cu, cv}, color, page});
        }
        return;
    }
    // Cropping changes only the texture coordinates, while preserving the aspect changes only this
    // copy of the rectangle.
    float qx0 = x0, qx1 = x1, qy0 = y0, qy1 = y1;
    if (image.cropToFill() && region && region->height > 0 && x1 > x0 && y1 > y0) {
        // Keep the picture's aspect and trim the texture coordinates of the
        // side that runs over, centred.
        float aspect = static_cast<float>(region->width) / static_cast<float>(region->height);
        float rectAspect = (x1 - x0) / (y1 - y0);
        if (rectAspect > aspect) {
            // For a picture of 100 x 200 in a square, aspect 0.5 over rectAspect 1 keeps the
            // middle half of its height.
            float keep = aspect / rectAspect, mid = (v0 + v1) * 0.5f, half = (v1 - v0) * 0.5f * keep;
            v0 = mid - half;
            v1 = mid + half;
        } else {
            float keep = rectAspect / aspect, mid = (u0 + u1) * 0.5f, half = (u1 - u0) * 0.5f * keep;
            u0 = mid - half;
            u1 = mid + half;
        }
    } else if (image.preserveAspect() && region && region->height > 0) {
        float aspect = static_cast<float>(region->width) / static_cast<float>(region->height);
        float w = x1 - x0, h = y1 - y0;
        // A square picture in a 300 x 100 element becomes 100 wide, with 100 pixels left free on
        // either side.
        if (w / std::max(1e-5f, h) > aspect) {
            float nw = h * aspect;
            qx0 = x0 + (w - nw) * 0.5f;
            qx1 = qx0 + nw;
        } else {
            float nh = w / aspect;
            qy0 = y0 + (h - nh) * 0.5f;
            qy1 = qy0 + nh;
        }
    }
    // Also draws images without a region, as a rectangle in the image's colour.
    out.push_back(Quad::Rect(qx0, qy0, qx1, qy1, color, page, u0, v0, u1, v1));
}

void UiDrawer::DrawParticles(const engine::UIDrawItem& item, const engine::ParticleSystem& system,
                             std::vector<Quad>& out, int height) {
    // World space under an overlay canvas is screen pixels; sizes are in the
    // canvas's reference units, like every other UI length.
    const engine::Transform& t = system.transform();
    // Local particles move with the system's transform; the others already hold world positions.
    const bool local = system.settings().simulationSpace == engine::ParticleSimulationSpace::Local;
    const float scale = item.canvas ? item.canvas->scaleFactor() : 1.0f;
    const float H = static_cast<float>(height);
    for (const engine::Particle& p : system.particles()) {
        const engine::Vector3 at = local ? t.TransformPoint(p.position) : p.position;
        // p.size is the full width, hence the half. The lower limit keeps tiny particles at least
        // two pixels wide.
        const float r = std::max(1.0f, p.size * scale * 0.5f);
        auto colour = Rgba(p.color, item.alpha);
        if (colour[3] <= 0.001f) {
            continue;
        }
        const float y = H - at.y;
        out.push_back(Quad::Rect(at.x - r, y - r, at.x + r, y + r, colour));
    }
}

void UiDrawer::DrawText(const engine::UIDrawItem& item, const engine::Text& text, std::vector<Quad>& out, int height) {
    engine::RectTransform* rt = text.rectTransform();
    if (!rt || !glyphs_ || text.text().empty()) {
        return;
    }
    auto color = Rgba(text.DrawColor(), item.alpha);
    if (color[3] <= 0.001f) {
        return;
    }
    const float H = static_cast<float>(height);
    engine::Rect r = rt->ScreenRect();
    float x0 = r.xMin(), x1 = r.xMax(), y0 = H - r.yMax(), y1 = H - r.yMin();
    float canvasScale = item.canvas ? item.canvas->scaleFactor() : 1.0f;
    // Glyph sizes are measured at BASE_SIZE; this factor takes them to screen pixels. A font of
    // BASE_SIZE on a canvas of scale 1 gives 1.
    float scale = static_cast<float>(text.fontSize()) * canvasScale / static_cast<float>(GlyphAtlas::BASE_SIZE);
    bool bold = text.bold();
    // The available width in glyph units, so that MeasureLine results can be compared without
    // scaling each one.
    float maxWidth = (x1 - x0) / std::max(1e-5f, scale);

    // Break into lines at newlines, then wrap words that run past the width.
    std::vector<std::string> lines;
    const std::string& s = text.text();
    size_t start = 0;
    // Less than or equal, so a newline at the end still yields an empty last line: "a\n" gives "a"
    // and "".
    while (start <= s.size()) {
        size_t nl = s.find('\n', start);
        std::string para = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        size_t p = 0;
        while (p <= para.size()) {
            size_t sp = para.find(' ', p);
            std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
            std::string candidate = line.empty() ? word : line + " " + word;
            // A word is moved down only when the line already holds something. One that is too
            // wide on its own therefore stays whole and runs past the edge.
            if (!line.empty() && static_cast<float>(glyphs_->MeasureLine(candidate, bold)) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (sp == std::string::npos) {
                break;
            }
            p = sp + 1;
        }
        // Pushed even when empty, so blank lines keep their height in the block.
        lines.push_back(line);
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }

    // The floor of 0.1 keeps lines moving downwards when the spacing is zero or negative.
    float lineH = static_cast<float>(glyphs_->lineHeight()) * scale * std::max(0.1f, text.lineSpacing());
    float blockH = lineH * static_cast<float>(lines.size());
    int a = static_cast<int>(text.alignment());
    // Alignment values run row by row through a grid of three by three: 5 gives row 1, column 2,
    // which is middle right.
    int row = a / 3, col = a % 3;
    float top = row == 0 ? y0 : row == 1 ? (y0 + y1 - blockH) * 0.5f : y1 - blockH;
    for (size_t i = 0; i < lines.size(); ++i) {
        float lw = static_cast<float>(glyphs_->MeasureLine(lines[i], bold)) * scale;
        // Each line is placed by its own width, so centred and right-aligned lines start at
        // different x.
        float pen = col == 0 ? x0 : col == 1 ? (x0 + x1 - lw) * 0.5f : x1 - lw;
        float ly = top + lineH * static_cast<float>(i);
        for (char ch : lines[i]) {
            const GlyphAtlas::Glyph& g = glyphs_->Get(ch, bold);
            // Spaces and glyphs without width add no quad but still advance the pen below.
            if (g.width > 0 && ch != ' ') {
                out.push_back(Quad::Rect(pen, ly, pen + static_cast<float>(g.width) * scale,
                                         ly + static_cast<float>(g.height) * scale, color, 1, g.u0, g.v0, g.u1, g.v1));
            }
            pen += static_cast<float>(g.advance) * scale;
        }
    }
}

} // namespace platform
