#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/vector2.hpp"
#include "engine/transform_chain_stamp.hpp"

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
    // from: where the rectangle and its parents stood and its own anchoring.
    // While all of it stands, placing again would change nothing either, so
    // the frame's work is skipped.
    bool StillSettled() const;
    void NoteSettled();
    TransformChainStamp settled_;
    Vector2 settledAnchorMin_;
    Vector2 settledAnchorMax_;
    Vector2 settledPivot_;
    Vector2 settledSize_;
};

} // namespace engine
