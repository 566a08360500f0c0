#pragma once

#include "gameplay/content_enums.hpp"

#include "engine/behaviour.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <array>
#include <string_view>

namespace engine {
class Animator;
class RectTransform;
} // namespace engine
class PlayerOutfit;
class SkinPreviewChangedEvent;

// The skin shop's model: a copy of the character's body on a turning stand
// that dresses itself in the previewed skin and plays a random pose every
// few seconds. Inactive while the shop is closed.
class SkinPreviewScene final : public engine::Behaviour {
public:
    static constexpr float TURN_SECONDS = 10.0f;
    static constexpr float MIN_POSE_SECONDS = 4.0f;
    static constexpr float MAX_POSE_SECONDS = 6.0f;
    // Drawn by index from [0, 3].
    static constexpr std::array<std::string_view, 4> POSE_TRIGGERS{"Idle", "Win", "Run", "Falling"};
    // Distance in front of the camera the model stands at, in world units.
    static constexpr float STAND_DISTANCE = 6.0f;
    // Share of the area's height the model fills.
    static constexpr float STAND_FILL = 0.7f;

    SkinPreviewScene();
    ~SkinPreviewScene() override;

    void OnSkinPreviewChanged(const SkinPreviewChangedEvent& e);
    // Puts the model in front of the main camera where `area` (a rectangle
    // of an overlay canvas) shows on the screen, sized to fit it. Nothing
    // without a camera.
    void StandOver(const engine::RectTransform& area);
    // The trigger of a drawn pose number; "Idle" outside [0, 3].
    static std::string_view PoseTrigger(int pose);

    engine::Ref<PlayerOutfit> playerOutfit;
    engine::Ref<engine::Animator> playerAnimator;
    // Height of the model in world units, for StandOver.
    float modelHeight = 1.3f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ShowRoutine();
    void RandomPose();

    engine::RoutineHandle showRoutine;
    bool listening = false;
};
