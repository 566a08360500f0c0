/*
 * Flattens the scene into a list of UI items in drawing order, back to front. Visit walks each
 * root depth-first and hands its Context down by value, so what an object changes reaches its
 * descendants but not its siblings. On each object a first pass over the components updates that
 * state and a second emits items with it. CollectAll then sorts the list by sorting order.
 */
#include "engine/ui/canvas_draw_order.hpp"

#include "engine/engine.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

namespace engine {

namespace {

// State inherited on the way down. Nothing is emitted while canvas is null, and clip has meaning
// only when clipped is true.
struct Context {
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool raycaster = false;
    bool overlay = true;
    bool clipped = false;
    Rect clip;
};

void Visit(const SceneObject& o, Context ctx, std::vector<UIDrawItem>& out, bool particles) {
    if (!o.IsAlive() || !o.activeInHierarchy()) {
        return;
    }
    bool masks = false;
    for (const auto& c : o.components()) {
        if (!c->IsAlive()) {
            continue;
        }
        if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
            if (!canvas->enabled()) {
                // Leaves before the object's own graphics and its children are reached, so nested
                // canvases are hidden as well, even overriding ones.
                return;
            }
            // The outermost canvas alone decides overlay or world space for its whole tree; a
            // nested one can change only the order, and only by overriding.
            if (!ctx.canvas) {
                ctx.overlay = canvas->renderMode() == RenderMode::ScreenSpaceOverlay;
                ctx.sortingOrder = canvas->sortingOrder();
            } else if (canvas->overrideSorting()) {
                ctx.sortingOrder = canvas->sortingOrder();
            }
            ctx.canvas = canvas;
            auto* raycaster = o.GetComponent<GraphicRaycaster>();
            // Replaced rather than inherited: a nested canvas without an enabled raycaster turns
            // it off for its own subtree.
            ctx.raycaster = raycaster && raycaster->enabled();
        } else if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
            if (group->ignoreParentGroups()) {
                ctx.alpha = group->alpha();
                ctx.blocksRaycasts = group->blocksRaycasts();
            } else {
                // Alphas multiply down the tree, so 0.5 inside 0.5 gives 0.25; a group that
                // ignores its parents would give 0.5.
                ctx.alpha *= group->alpha();
                ctx.blocksRaycasts = ctx.blocksRaycasts && group->blocksRaycasts();
            }
        } else if (auto* mask = dynamic_cast<const RectMask2D*>(c.get())) {
            masks = masks || mask->enabled();
        }
    }
    if (ctx.canvas) {
        // A separate pass, so a canvas or group affects the graphics beside it whatever the
        // component order.
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->IsAlive() && g->enabled()) {
                UIDrawItem item;
                item.graphic = g;
                item.canvas = ctx.canvas;
                item.sortingOrder = ctx.sortingOrder;
                item.alpha = ctx.alpha;
                item.blocksRaycasts = ctx.blocksRaycasts;
                item.raycaster = ctx.raycaster;
                item.overlay = ctx.overlay;
                item.clipped = ctx.clipped;
                item.clip = ctx.clip;
                out.push_back(item);
            } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get()); ps && particles && ps->IsAlive()) {
                UIDrawItem item;
                item.particles = ps;
                item.canvas = ctx.canvas;
                item.sortingOrder = ctx.sortingOrder;
                item.alpha = ctx.alpha;
                item.blocksRaycasts = false;
                item.overlay = ctx.overlay;
                item.clipped = ctx.clipped;
                item.clip = ctx.clip;
                out.push_back(item);
            }
        }
        // Applied after the object's own items are emitted, so a mask clips its descendants but
        // not itself. Nested masks narrow the area: 0 to 100 within 50 to 150 leaves 50 to 100.
        if (masks) {
            if (auto* rt = dynamic_cast<const RectTransform*>(&o.transform())) {
                Rect r = rt->ScreenRect();
                ctx.clip = ctx.clipped ? Rect::Intersect(ctx.clip, r) : r;
                ctx.clipped = true;
            }
        }
    }
    const Transform& t = o.transform();
    // Children follow their parent and later siblings follow earlier ones, which puts them on top
    // at equal sorting order.
    for (int i = 0; i < t.childCount(); ++i) {
        if (const Transform* child = t.GetChild(i)) {
            Visit(child->gameObject(), ctx, out, particles);
        }
    }
}

} // namespace

void CanvasDrawOrder::Collect(std::vector<UIDrawItem>& out) { CollectAll(out, false); }

void CanvasDrawOrder::CollectWithParticles(std::vector<UIDrawItem>& out) { CollectAll(out, true); }

void CanvasDrawOrder::CollectAll(std::vector<UIDrawItem>& out, bool particles) {
    out.clear();
    std::vector<SceneObject*> roots;
    detail::CollectRoots(roots);
    for (const SceneObject* r : roots) {
        Visit(*r, Context{}, out, particles);
    }
    // The sort must be stable to keep the walk's order among equals: orders 0, 5, 0 come out as
    // first, third, second.
    std::stable_sort(out.begin(), out.end(), [](const UIDrawItem& a, const UIDrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
}

} // namespace engine
