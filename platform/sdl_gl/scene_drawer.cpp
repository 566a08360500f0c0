/*
 * Turns the live scene into draw data. `Fill` empties the list, stores the main camera's matrix
 * and clear colour, then sends each root through `Walk`, which goes down the hierarchy and turns
 * components into list entries; `drawOverlay` runs last. Meshes stay in world space and rely on
 * the list's `viewProjection`, while sprites and particles are projected here and leave as quads
 * in pixels with y growing downwards. Matrices are column-major: row r of column c sits at index c
 * * 4 + r.
 */
#include "platform/sdl_gl/scene_drawer.hpp"

#include "engine/engine.hpp"
#include "engine/math/mathf.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "platform/sdl_gl/texture_atlas.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using Mat = std::array<float, 16>;

// The result applies `b` first and then `a`, so the argument order matters: `Multiply(proj, view)`
// takes a world point through the view and then the projection.
Mat Multiply(const Mat& a, const Mat& b) {
    Mat r{};
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) {
                s += a[static_cast<size_t>(k * 4 + row)] * b[static_cast<size_t>(c * 4 + k)];
            }
            r[static_cast<size_t>(c * 4 + row)] = s;
        }
    }
    return r;
}

// Translation * rotation * scale, column-major.
Mat Model(engine::Vector3 p, engine::Quaternion q, engine::Vector3 s) {
    engine::Vector3 x = q * engine::Vector3::right() * s.x;
    engine::Vector3 y = q * engine::Vector3::up() * s.y;
    engine::Vector3 z = q * engine::Vector3::forward() * s.z;
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
}

std::array<float, 4> ToArray(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

// Matched by name, not cast, so the two enums may be ordered differently. A new shape needs a case
// here, or it draws as a box.
PrimitiveKind ToKind(engine::PrimitiveKind k) {
    switch (k) {
    case engine::PrimitiveKind::Box: return PrimitiveKind::Box;
    case engine::PrimitiveKind::Sphere: return PrimitiveKind::Sphere;
    case engine::PrimitiveKind::Capsule: return PrimitiveKind::Capsule;
    case engine::PrimitiveKind::Cylinder: return PrimitiveKind::Cylinder;
    case engine::PrimitiveKind::Cone: return PrimitiveKind::Cone;
    case engine::PrimitiveKind::Quad: return PrimitiveKind::Quad;
    default: return PrimitiveKind::Box; // named meshes are not shipped; a box keeps the object visible
    }
}

} // namespace

std::array<float, 16> ViewProjection(const engine::Camera& camera, int width, int height) {
    const engine::Transform& t = camera.transform();
    // The camera's axes become the rows of the view's rotation, which undoes the camera's own
    // turn; the negated dot products then bring its position to the origin.
    engine::Vector3 r = t.right(), u = t.up(), f = t.forward(), p = t.position();
    // World to camera space with z the distance in front of the camera.
    Mat view = {r.x, u.x, f.x, 0, r.y, u.y, f.y, 0, r.z, u.z, f.z, 0,
                -engine::Vector3::Dot(r, p), -engine::Vector3::Dot(u, p), -engine::Vector3::Dot(f, p), 1};
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    float n = camera.nearClipPlane, fa = camera.farClipPlane;
    Mat proj{};
    if (camera.orthographic) {
        // `orthographicSize` is half the visible height: with 5 and an aspect of 2, x from -10 to
        // 10 and y from -5 to 5 fill the clip range.
        float h = camera.orthographicSize;
        proj = {1.0f / (h * aspect), 0, 0, 0, 0, 1.0f / h, 0, 0, 0, 0, 2.0f / (fa - n), 0, 0, 0, -(fa + n) / (fa - n), 1};
    } else {
        // The field of view is vertical and in degrees; 90 gives fy = 1. The lone 1 in the third
        // column copies the distance into w for the perspective divide. Depth runs from -1 at the
        // near plane to 1 at the far one: with n = 1 and fa = 3, z = 3 gives (2 * 3 - 3) / 3 = 1.
        float fy = 1.0f / std::tan(camera.fieldOfView * engine::Mathf::Deg2Rad * 0.5f);
        proj = {fy / aspect, 0, 0, 0, 0, fy, 0, 0, 0, 0, (fa + n) / (fa - n), 1, 0, 0, -2.0f * fa * n / (fa - n), 0};
    }
    return Multiply(proj, view);
}

void SceneDrawer::Walk(engine::SceneObject& o, const engine::Camera& camera, int width, int height, DrawList& list) {
    // Returning here also skips the children, so a dead or inactive object hides its whole
    // subtree.
    if (!o.IsAlive() || !o.activeInHierarchy()) {
        return;
    }
    const engine::Transform& t = o.transform();
    for (const auto& c : o.components()) {
        if (auto* mr = dynamic_cast<engine::MeshRenderer*>(c.get()); mr && mr->enabled) {
            // Only the first material counts, and a mesh without one is drawn white.
            const engine::Material* m = mr->GetMaterial(0);
            auto& target = o.layer() == UI_LAYER ? list.overlayMeshes : list.meshes;
            target.push_back({ToKind(mr->primitive), Model(t.position(), t.rotation(), t.lossyScale()),
                              ToArray(m ? m->color : engine::Color::white())});
            ++meshCount_;
        } else if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(c.get()); sr && sr->enabled) {
            // Project the sprite's corners; sprites face the camera in this side view.
            engine::Vector3 sc = t.lossyScale();
            engine::Vector3 half{sr->size.x * sc.x * 0.5f, sr->size.y * sc.y * 0.5f, 0};
            // Flipping y below only lines up if these points are in pixels of a screen `height`
            // tall, so `Fill` must get the size the camera projects to.
            engine::Vector3 a = camera.WorldToScreenPoint(t.position() - half);
            engine::Vector3 b = camera.WorldToScreenPoint(t.position() + half);
            // A sprite is dropped only when both corners are at or behind the camera; `continue`
            // moves on to the next component, and the children are still walked.
            if (a.z <= 0 && b.z <= 0) {
                continue;
            }
            float top = static_cast<float>(height) - b.y, bottom = static_cast<float>(height) - a.y;
            if (sr->sortingOrder < 0 && b.x > a.x && bottom > top) {
                // A backdrop behind the room grows about its centre, at its
                // own aspect, until it covers the whole view: a window wider
                // than the room shows more sky, never a bare clear colour.
                float w = b.x - a.x, h = bottom - top;
                // One factor for both sides keeps the aspect, and the 1 stops a large backdrop
                // from shrinking. A 400 x 400 sprite in an 800 x 400 view gets max(1, 2, 1) = 2
                // and becomes 800 x 800.
                float grow = std::max({1.0f, static_cast<float>(width) / w, static_cast<float>(height) / h});
                float cx = (a.x + b.x) * 0.5f, cy = (top + bottom) * 0.5f;
                // Keep it centred on the view so growing covers both sides.
                cx = std::clamp(cx, static_cast<float>(width) - w * grow * 0.5f, w * grow * 0.5f);
                // The limits keep the top edge at or above 0 and the bottom edge at or below
                // `height`. In the 800 x 800 example cy may lie between 0 and 400, while cx is
                // held at 400.
                cy = std::clamp(cy, static_cast<float>(height) - h * grow * 0.5f, h * grow * 0.5f);
                a.x = cx - w * grow * 0.5f;
                b.x = cx + w * grow * 0.5f;
                top = cy - h * grow * 0.5f;
                bottom = cy + h * grow * 0.5f;
            }
            DrawList::Quad q = DrawList::Quad::Rect(a.x, top, b.x, bottom, ToArray(sr->color));
            // The flat quad stays when there is no atlas or it lacks the sprite. A flip swaps the
            // texture coordinates, not the corners, so the quad keeps its place.
            if (atlas_) {
                if (const auto* region = atlas_->Find(sr->sprite)) {
                    q = DrawList::Quad::Rect(a.x, top, b.x, bottom, ToArray(sr->color), 0,
                                             sr->flipX ? region->u1 : region->u0, sr->flipY ? region->v1 : region->v0,
                                             sr->flipX ? region->u0 : region->u1, sr->flipY ? region->v0 : region->v1);
                }
            }
            (sr->sortingOrder < 0 ? list.background : list.overlay).push_back(q);
            ++spriteCount_;
        } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c.get());
                   ps && !dynamic_cast<const engine::RectTransform*>(&t)) {
            // Particles on a UI element are drawn by the UI pass, in canvas order.
            bool local = ps->settings().simulationSpace == engine::ParticleSimulationSpace::Local;
            for (const engine::Particle& p : ps->particles()) {
                engine::Vector3 world = local ? t.TransformPoint(p.position) : p.position;
                engine::Vector3 s = camera.WorldToScreenPoint(world);
                // The point half a size along world x gives the radius in pixels: at 100 pixels
                // per unit, a size of 0.5 gives r = 25 and a quad 50 wide. The minimum of 1 below
                // keeps distant particles visible.
                engine::Vector3 edge = camera.WorldToScreenPoint(world + engine::Vector3{p.size * 0.5f, 0, 0});
                if (s.z <= 0) {
                    continue;
                }
                float r = std::max(1.0f, std::fabs(edge.x - s.x));
                float y = static_cast<float>(height) - s.y;
                list.overlay.push_back(DrawList::Quad::Rect(s.x - r, y - r, s.x + r, y + r, ToArray(p.color)));
            }
        } else if (auto* light = dynamic_cast<engine::Light*>(c.get());
                   light && light->enabled && light->type == engine::LightType::Directional) {
            // Each directional light overwrites the one before, so the last one walked sets the
            // direction.
            engine::Vector3 d = t.forward();
            list.lightDirection = {d.x, d.y, d.z};
        }
    }
    for (int i = 0; i < t.childCount(); ++i) {
        if (engine::Transform* child = t.GetChild(i)) {
            Walk(child->gameObject(), camera, width, height, list);
        }
    }
}

void SceneDrawer::Fill(DrawList& list, int width, int height) {
    list.Clear();
    meshCount_ = spriteCount_ = 0;
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the world is left out, but the overlay callback still runs on the
    // cleared list.
    if (camera) {
        list.viewProjection = ViewProjection(*camera, width, height);
        list.clearColor = ToArray(camera->backgroundColor);
        roots_.clear();
        engine::detail::CollectRoots(roots_);
        for (engine::SceneObject* r : roots_) {
            Walk(*r, *camera, width, height, list);
        }
    }
    if (drawOverlay) {
        drawOverlay(list, width, height);
    }
}

} // namespace platform
