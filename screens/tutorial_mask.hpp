#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/object.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Transform;
} // namespace engine

// A dark overlay with a rectangular hole over the thing the player is to
// press. The overlay's images surround the hole; while they are hit-testable
// they swallow every tap outside it, so only what lies under the hole reacts.
class TutorialMask final : public engine::Behaviour {
public:
    // Where EnBG parks the hole: far off any screen.
    static constexpr float OFF_SCREEN = 10000.0f;

    TutorialMask();
    ~TutorialMask() override;

    // Shows the mask with a hole of `size` (canvas units) at `pos` (a screen
    // point); the overlay turns black at alpha / 255 opacity and catches taps
    // when `raycastTg` is set.
    void SetInfor(engine::Vector2 size, engine::Vector3 pos, float alpha, bool raycastTg);
    // The same with the hole over `target`, grown by `padding` in each
    // dimension. The hole takes the target's on-screen centre and size, so it
    // fits whatever the target's pivot or canvas scale, and moves with the
    // target when the screen changes size (a phone turned, a window resized)
    // while it shows.
    void SetInfoAround(const engine::RectTransform& target, engine::Vector2 padding, float alpha, bool raycastTg);
    // Shows the mask and its backdrop with the hole off screen.
    void EnBG();
    // Hides the whole mask.
    void Hide();
    bool IsShowing() const;

    engine::Ref<engine::SceneObject> bg;
    engine::Ref<engine::RectTransform> rt;
    engine::Ref<engine::Transform> hand; // not read
    std::vector<engine::Ref<engine::Image>> _images;

protected:
    void LateUpdate() override;

private:
    // A "panel" trace record when the hint is about to appear or go.
    void TraceShown(bool shown) const;
    // The hole's size (canvas units) and centre (a screen point) over `target`.
    void HoleAround(const engine::RectTransform& target, engine::Vector2& size, engine::Vector3& centre) const;

    // What SetInfoAround put the hole over, and the screen size it was placed for.
    engine::Ref<const engine::RectTransform> target_;
    engine::Vector2 padding_;
    uint32_t placedFor_ = 0;
};
