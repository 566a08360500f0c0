/*
 * Builds the hand overlay as a small tree: a root with the canvas and the HandController, and
 * below it the click burst and the hand with its two pictures. The layout file places the parts,
 * and Build stores references to them in the controller, which it returns. The hand starts hidden.
 */
#include "content/hand_controller_screen.hpp"

#include "content/ui_layout.hpp"

#include "screens/hand_controller.hpp"

#include "engine/particles/particle_system.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_particle_effect.hpp"

#include <string>

namespace {

// The object is created with a RectTransform, which is what makes the cast below valid. The name
// serves both as the object's name and as the key into the layout.
engine::SceneObject& Part(const UiLayout& layout, std::string_view name, engine::Transform* parent) {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(std::string(name), parent);
    layout.Apply(name, static_cast<engine::RectTransform&>(object->transform()));
    return *object;
}

engine::Image& Picture(const UiLayout& layout, std::string_view name, engine::Transform& parent) {
    engine::SceneObject& object = Part(layout, name, &parent);
    const UiLayout::Part& part = layout.Get(name);
    auto& image = object.AddComponent<engine::Image>();
    image.SetSprite(part.sprite);
    // Without a colour in the layout the image keeps its default one.
    if (part.color) {
        image.SetColor(*part.color);
    }
    image.SetRaycastTarget(false);
    return image;
}

// A short gold burst at the fingertip.
engine::ParticleSettings ClickBurst() {
    engine::ParticleSettings s;
    s.duration = 0.3f;
    s.looping = false;
    // Neither looping nor started on awake: the burst waits until it is played, and then runs
    // once.
    s.playOnAwake = false;
    s.startLifetime = {0.2f, 0.35f};
    s.startSpeed = {250.0f, 450.0f};
    s.startSize = {14.0f, 24.0f};
    s.startColorMin = engine::Color{1.0f, 0.85f, 0.3f, 1.0f};
    s.startColorMax = engine::Color{1.0f, 1.0f, 0.8f, 1.0f};
    // Runs on unscaled time, so the burst still moves while the game's time scale is zero.
    s.useUnscaledTime = true;
    // With no steady rate, the particles come from the burst entry alone.
    s.rateOverTime = 0.0f;
    s.bursts = {engine::ParticleBurst{0.0f, 10, 1, 0.01f}};
    s.shape = engine::ParticleShape::Sphere;
    s.shapeRadius = 4.0f;
    s.endSizeMultiplier = 0.3f;
    s.endAlphaMultiplier = 0.0f;
    return s;
}

} // namespace

HandController* HandControllerScreen::Build(engine::Transform* parent) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    engine::SceneObject& root = Part(layout, "HandOverlay", parent);
    // No hit-tester: the overlay draws on top but every touch goes through.
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(OVERLAY_ORDER);
    root.AddComponent<engine::CanvasScaler>().screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    auto& hand = root.AddComponent<HandController>();

    engine::SceneObject& effect = Part(layout, "ClickEffect", &root.transform());
    effect.AddComponent<engine::ParticleSystem>(ClickBurst());
    hand.clickEff = &effect.AddComponent<engine::UIParticleEffect>();

    engine::SceneObject& handObject = Part(layout, "Hand", &root.transform());
    hand.handTrans = &static_cast<engine::RectTransform&>(handObject.transform());
    // The shadow is made before the hand image, so it is the earlier sibling and draws beneath it.
    hand.handShadow = &Picture(layout, "HandShadow", handObject.transform());
    hand.handImg = &Picture(layout, "HandImage", handObject.transform());
    hand.fingerUpSprites = {"hand_up_1"};
    hand.fingerDownSprites = {"hand_down_1"};
    hand.tapTime = TAP_TIME;
    // Only the hand is switched off. The root stays active, so the controller on it can still run
    // and show the hand.
    handObject.SetActive(false);
    return &hand;
}
