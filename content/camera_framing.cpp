#include "content/camera_framing.hpp"

#include "engine/math/mathf.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>

namespace {

// A band narrower than this share of the window is an authoring slip; the
// play area then takes the whole window rather than shrinking to nothing.
constexpr float MIN_BAND = 0.2f;

float Band(float share) { return share >= MIN_BAND ? share : 1.0f; }

} // namespace

float CameraFraming::DistanceFor(float fieldOfView, float aspect) const {
    const float tanHalf = std::tan(engine::Mathf::Clamp(fieldOfView, 1.0f, 170.0f) * 0.5f * engine::Mathf::Deg2Rad);
    const float heightBand = Band(1.0f - topInset - bottomInset);
    const float widthBand = Band(1.0f - 2.0f * sideInset);
    const float safeAspect = aspect > 0.01f ? aspect : 1.0f;
    // The visible height at the play plane that holds the area both ways.
    const float visible = std::max((top - bottom) / heightBand, (right - left) / (widthBand * safeAspect));
    return visible / (2.0f * tanHalf);
}

void CameraFraming::Apply(engine::Camera& camera, float aspect) const {
    const float distance = DistanceFor(camera.fieldOfView, aspect);
    const float visible = 2.0f * distance * std::tan(camera.fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const float heightBand = Band(1.0f - topInset - bottomInset);
    // The band's middle sits (bottom - top) / 2 of the window above its
    // centre; the camera looks at the point that puts the area's middle there.
    const float shift = heightBand < 1.0f ? (topInset - bottomInset) * 0.5f * visible : 0.0f;
    engine::Transform& t = camera.transform();
    t.SetPosition({(left + right) * 0.5f, (bottom + top) * 0.5f + shift, -distance});
    t.SetEulerAngles({0.0f, 0.0f, 0.0f});
}

void CameraFraming::LateUpdate() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) {
        return;
    }
    const float aspect = camera->aspect();
    if (std::fabs(aspect - appliedAspect) < 1e-4f) {
        return;
    }
    appliedAspect = aspect;
    Apply(*camera, aspect);
}
