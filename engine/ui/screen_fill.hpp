#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/vector2.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Makes its rectangle cover the whole root canvas, centred on it, whatever
// narrower rectangle it sits in: a backdrop inside a phone-shaped column
// still fills a landscape window. Pair it with Image::SetCropToFill so the
// picture keeps its aspect.
class ScreenFill final : public Behaviour {
public:
    // Places the rectangle now (it also follows the screen every frame).
    void Apply();

protected:
    void Awake() override;
    void LateUpdate() override;
    Component* CloneInto(SceneObject& target) const override;

private:
    // What the last placement that found nothing to change was worked out
    // from: the versions of the transforms from this one up to the top,
    // the scene's change count (canvases added or removed, new parents) and
    // the rectangle's own anchoring. While all of it stands, placing again
    // would change nothing either, so the frame's work is skipped.
    struct Link {
        const Transform* transform = nullptr;
        uint32_t version = 0;
    };
    static constexpr size_t MAX_KEPT_DEPTH = 16;
    bool StillSettled() const;
    void NoteSettled();
    std::array<Link, MAX_KEPT_DEPTH> settledChain_{};
    size_t settledDepth_ = 0; // 0: nothing kept
    uint64_t settledScene_ = 0;
    Vector2 settledAnchorMin_;
    Vector2 settledAnchorMax_;
    Vector2 settledPivot_;
    Vector2 settledSize_;
};

} // namespace engine
