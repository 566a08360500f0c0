/*
 * Keeps the shop's model dressed, turning and striking poses. Outfit changes arrive as events, and
 * the listener stays registered from Awake to OnDestroy, while the turn and the pose loop run only
 * between OnEnable and OnDisable. StandOver works apart from both: its caller uses it to place and
 * size the model, and modelHeight must be set before that call.
 */
#include "screens/skin_preview_scene.hpp"

#include "screens/skin_preview_changed_event.hpp"

#include "gameplay/player_outfit.hpp"

#include "core/event_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"

#include <cmath>

SkinPreviewScene::SkinPreviewScene() = default;
SkinPreviewScene::~SkinPreviewScene() = default;

void SkinPreviewScene::Awake() {
    // The shop activates the model and raises the first preview change in
    // the same frame; a listener added at the (deferred) start step would
    // miss it and show the last skin worn on the stand instead.
    Zelmar::Core::EventManager::Instance().AddListener(this, &SkinPreviewScene::OnSkinPreviewChanged);
    listening = true;
}

void SkinPreviewScene::OnDestroy() {
    if (listening) {
        Zelmar::Core::EventManager::Instance().RemoveListener(this, &SkinPreviewScene::OnSkinPreviewChanged);
        listening = false;
    }
}

void SkinPreviewScene::OnEnable() { showRoutine = StartRoutine(ShowRoutine()); }

void SkinPreviewScene::OnDisable() {
    // The endless turn is a tween of its own, so stopping the routine does not end it; left alive,
    // it would be joined by a second one on the next enable.
    StopRoutine(showRoutine);
    if (playerOutfit) {
        engine::Tweens::KillTarget(&playerOutfit->transform());
    }
}

void SkinPreviewScene::OnSkinPreviewChanged(const SkinPreviewChangedEvent& e) {
    if (!playerOutfit) {
        return;
    }
    playerOutfit->curSkin = e.skinIndex;
    playerOutfit->SetBodyMaterial(e.skinIndex);
    playerOutfit->SetAccessories(e.skinIndex);
}

std::string_view SkinPreviewScene::PoseTrigger(int pose) {
    if (pose < 0 || pose >= static_cast<int>(POSE_TRIGGERS.size())) {
        return POSE_TRIGGERS[0];
    }
    return POSE_TRIGGERS[static_cast<std::size_t>(pose)];
}

void SkinPreviewScene::RandomPose() {
    const int pose = engine::Random::Range(0, static_cast<int>(POSE_TRIGGERS.size()));
    if (playerAnimator) {
        playerAnimator->SetTrigger(PoseTrigger(pose));
    }
}

engine::Routine SkinPreviewScene::ShowRoutine() {
    if (playerOutfit) {
        // Each loop adds a full 360 degrees at constant speed, 36 degrees a second, so the joins
        // between loops do not show.
        engine::Tweens::Rotate(playerOutfit->transform(), engine::Vector3(0.0f, 360.0f, 0.0f), TURN_SECONDS,
                               engine::RotateMode::FastBeyond360)
            .SetLoops(-1, engine::LoopType::Incremental)
            .SetEase(engine::Ease::Linear);
    }
    // The loop has no exit of its own; OnDisable ends it by stopping the routine.
    for (;;) {
        RandomPose();
        co_await engine::Wait::Seconds(engine::Random::Range(MIN_POSE_SECONDS, MAX_POSE_SECONDS));
    }
}

void SkinPreviewScene::StandOver(const engine::RectTransform& area) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    const engine::Rect screen = area.ScreenRect();
    const float centreX = screen.x + screen.width * 0.5f;
    // Both points use the same depth, so their distance is the area's height in world units where
    // the model stands.
    const engine::Vector3 foot = camera->ScreenToWorldPoint({centreX, screen.y, STAND_DISTANCE});
    const engine::Vector3 head = camera->ScreenToWorldPoint({centreX, screen.y + screen.height, STAND_DISTANCE});
    const float shown = (head - foot).Magnitude();
    // With 2.6 units shown and a model 1.3 units high the scale is 2.6 * 0.7 / 1.3 = 1.4; the
    // margin below is then 0.39, which leaves an equal gap above the head.
    const float scale = modelHeight > 0.0f ? shown * STAND_FILL / modelHeight : 1.0f;
    // The model's feet sit a little above the area's lower edge so the
    // whole turning body stays inside it.
    const float margin = shown * (1.0f - STAND_FILL) * 0.5f;
    transform().SetPosition(foot + (head - foot).Normalized() * margin);
    transform().SetLocalScale(engine::Vector3(scale, scale, scale));
}
