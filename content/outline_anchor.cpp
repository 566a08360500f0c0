/*
 * Sets the object's world rotation to identity on enabling and again in each LateUpdate.
 */
#include "content/outline_anchor.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/transform.hpp"

void OutlineAnchor::OnEnable() {
    transform().SetRotation(engine::Quaternion::identity());
}

void OutlineAnchor::LateUpdate() {
    transform().SetRotation(engine::Quaternion::identity());
}
