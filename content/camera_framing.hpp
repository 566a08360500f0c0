#pragma once

#include "engine/behaviour.hpp"

namespace engine {
class Camera;
}

// Frames the room for the window it is drawn in: keeps the camera's field of
// view and moves it along its view (and up or down) so the play area fills
// the band of the window between the HUD's plates at the top and the
// controls at the bottom, as large as the window's width allows. A fixed
// camera would cut the walls off in a narrower window and leave the room
// small in a wider one.
class CameraFraming final : public engine::Behaviour {
public:
    // The play area on the play plane (z = 0), world units.
    float left = -6.0f;
    float right = 6.0f;
    float bottom = -3.5f;
    float top = 17.5f;
    // Shares of the window height kept clear above and below the play area,
    // and of its width at each side.
    float topInset = 0.0f;
    float bottomInset = 0.0f;
    float sideInset = 0.0f;

    // Places `camera` for a window of the given aspect (width / height).
    void Apply(engine::Camera& camera, float aspect) const;
    // The distance from the play plane at which the play area fits.
    float DistanceFor(float fieldOfView, float aspect) const;

protected:
    void LateUpdate() override;

private:
    float appliedAspect = -1.0f;
};
