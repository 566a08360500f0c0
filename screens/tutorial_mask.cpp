/*
 * Shades the screen around a hole and keeps that hole on its target. SetInfoAround measures the
 * target, hands size and centre to SetInfor, then remembers the target and the screen version so
 * that LateUpdate can measure again when the screen changes. A hole placed through SetInfor
 * directly has no target and stays where it was put.
 */
#include "screens/tutorial_mask.hpp"

#include "engine/math/color.hpp"
#include "engine/scene_object.hpp"
#include "engine/render/screen.hpp"
#include "engine/trace.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

#include <array>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Canvas units of `of` per world unit, so sizes measured under one canvas
// can be laid out under another.
float UnitsPerWorld(const engine::Transform* of) {
    if (of == nullptr) {
        return 1.0f;
    }
    // A scale of 0.5 gives 2 canvas units per world unit; a zero scale falls back to 1 to avoid
    // dividing by zero.
    const float scale = std::fabs(of->lossyScale().x);
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

// The hint's name in the trace: the tutorial that owns the mask.
std::string HintName(const engine::Transform& mask) {
    const engine::Transform* owner = mask.parent();
    return (owner != nullptr ? owner->gameObject().name : mask.gameObject().name) + "Hint";
}

} // namespace

TutorialMask::TutorialMask() = default;
TutorialMask::~TutorialMask() = default;

void TutorialMask::TraceShown(bool shown) const {
    // Compares with the state before the change, so call it before SetActive; afterwards the two
    // would be equal and nothing would be written.
    if (shown != IsShowing()) {
        engine::Trace::Write("panel", {{"name", HintName(transform())}, {"state", shown ? "shown" : "hidden"}});
    }
}

void TutorialMask::SetInfor(engine::Vector2 size, engine::Vector3 pos, float alpha, bool raycastTg) {
    target_.Reset();
    TraceShown(true);
    gameObject().SetActive(true);
    if (rt) {
        rt->SetSizeDelta(size);
        rt->SetPosition(pos);
    }
    // Callers give alpha on a 0 to 255 scale: 153 becomes 0.6.
    const engine::Color shade(0.0f, 0.0f, 0.0f, alpha / 255.0f);
    for (const auto& image : _images) {
        if (image) {
            image->SetColor(shade);
            image->SetRaycastTarget(raycastTg);
        }
    }
}

void TutorialMask::SetInfoAround(const engine::RectTransform& target, engine::Vector2 padding, float alpha,
                                  bool raycastTg) {
    padding_ = padding;
    engine::Vector2 size;
    engine::Vector3 centre;
    HoleAround(target, size, centre);
    SetInfor(size, centre, alpha, raycastTg);
    // This must follow SetInfor, which clears the target.
    target_.Reset(&target);
    placedFor_ = engine::Screen::version();
}

void TutorialMask::HoleAround(const engine::RectTransform& target, engine::Vector2& size,
                              engine::Vector3& centre) const {
    std::array<engine::Vector3, 4> corners;
    target.GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so their midpoint is the centre and their differences give
    // width and height.
    centre = (corners[0] + corners[2]) * 0.5f;
    const float worldWidth = std::fabs(corners[2].x - corners[0].x);
    const float worldHeight = std::fabs(corners[2].y - corners[0].y);
    const float units = UnitsPerWorld(rt ? rt->parent() : nullptr);
    // Padding is the total added, not per side: 200 world units at 0.5 canvas units each with a
    // padding of 20 give 120.
    size = {worldWidth * units + padding_.x, worldHeight * units + padding_.y};
}

void TutorialMask::LateUpdate() {
    // The hole is placed at a screen point: after the screen changes size
    // the canvases scale anew and the target moves away from it.
    const engine::RectTransform* target = target_.Get();
    if (target == nullptr || !rt || engine::Screen::version() == placedFor_) {
        return;
    }
    placedFor_ = engine::Screen::version();
    // The canvases must take their new scale before the corners are read, or the hole would be
    // measured from the old layout.
    engine::Canvas::RefreshRootCanvases();
    engine::Vector2 size;
    engine::Vector3 centre;
    HoleAround(*target, size, centre);
    rt->SetSizeDelta(size);
    rt->SetPosition(centre);
}

void TutorialMask::EnBG() {
    if (rt) {
        rt->SetPosition({OFF_SCREEN, OFF_SCREEN, OFF_SCREEN});
    }
    TraceShown(true);
    gameObject().SetActive(true);
    if (bg) {
        bg->SetActive(true);
    }
}

void TutorialMask::Hide() {
    TraceShown(false);
    gameObject().SetActive(false);
}

bool TutorialMask::IsShowing() const { return gameObject().activeSelf(); }
