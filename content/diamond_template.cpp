/*
 * Registers the collectible's template, whose objects carry a trigger sphere and two alternative
 * looks as child objects. The tuning is read once at registration and shared with the build
 * callback, so a changed file takes effect only after registering again.
 */
#include "content/diamond_template.hpp"

#include "content/model_kit.hpp"
#include "content/template_tuning.hpp"

#include "gameplay/diamond.hpp"

#include "engine/physics/sphere_collider.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <memory>
#include <string>

namespace {

void Build(engine::SceneObject& root, const TemplateTuning& t) {
    root.tag = "Diamond";
    auto& trigger = root.AddComponent<engine::SphereCollider>(engine::Vector3::zero(), t.Float("triggerRadius", 0.45f));
    // A trigger reports overlaps without blocking movement, so the player can pass through the
    // collectible.
    trigger.SetIsTrigger(true);
    auto& diamond = root.AddComponent<Diamond>();
    engine::SceneObject* coin = engine::SceneObject::Create("Coin", &root.transform());
    ModelKit::Parts(coin->transform(), t.List("coin"));
    engine::SceneObject* booster = engine::SceneObject::Create("Booster", &root.transform());
    ModelKit::Parts(booster->transform(), t.List("booster"));
    // Both looks are built, but only the coin starts visible; `Diamond` receives both objects
    // below.
    booster->SetActive(false);
    diamond.coin = coin;
    diamond.booster = booster;
}

} // namespace

const engine::Template* DiamondTemplate::Register() {
    ModelKit::LoadMaterials();
    auto tuning = std::make_shared<TemplateTuning>(std::string(TUNING_FILE));
    engine::Resources::RegisterTemplate(
        engine::Template{std::string(NAME), [tuning](engine::SceneObject& root) { Build(root, *tuning); }});
    return engine::Resources::LoadTemplate(NAME);
}
