#include "content/skin_preview_screen.hpp"

#include "content/character_template.hpp"
#include "content/model_kit.hpp"
#include "content/template_tuning.hpp"

#include "screens/skin_preview_scene.hpp"

#include "gameplay/content_enums.hpp"
#include "gameplay/physics_layers.hpp"
#include "gameplay/player_outfit.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <string>
#include <vector>


std::shared_ptr<engine::AnimatorController> SkinPreviewScreen::BuildController(const TemplateTuning& animator) {
    auto controller = std::make_shared<engine::AnimatorController>("SkinPreview");
    const std::vector<TemplateTuning> authored = animator.List("states");
    for (std::string_view pose : SkinPreviewScene::POSE_TRIGGERS) {
        controller->AddTrigger(std::string(pose));
        engine::AnimatorState state;
        state.name = std::string(pose);
        state.loop = true;
        // The character's clip events (blood, soul, mover) mean nothing on
        // the stand, so only the timing is taken.
        const auto found = std::find_if(authored.begin(), authored.end(), [pose](const TemplateTuning& s) {
            return s.String("name", "") == pose;
        });
        if (found != authored.end()) {
            state.length = found->Float("length", 1.0f);
        }
        controller->AddState(std::move(state));
        controller->AddAnyStateTransition(
            {.to = std::string(pose), .conditions = {engine::AnimatorCondition::Trigger(std::string(pose))}});
    }
    controller->SetDefaultState(SkinPreviewScene::POSE_TRIGGERS[0]);
    return controller;
}

namespace {

void SetLayerRecursively(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.transform().childCount(); ++i) {
        if (engine::Transform* child = object.transform().GetChild(i)) {
            SetLayerRecursively(child->gameObject(), layer);
        }
    }
}

} // namespace

SkinPreviewScene* SkinPreviewScreen::Build(engine::Transform* parent) {
    ModelKit::LoadMaterials();
    const TemplateTuning tuning{std::string(CharacterTemplate::TUNING_FILE)};

    engine::SceneObject* root = engine::SceneObject::Create(std::string(NAME), parent);
    auto& preview = root->AddComponent<SkinPreviewScene>();
    // The character's face is on its +z side, as in the room, where it is
    // turned to the camera in front (at negative z): the stand is turned the
    // same way, so the shop opens on the face and the turn goes on from it.
    root->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // The stand turns the model; the root stays where the shop puts it.
    engine::SceneObject* model = engine::SceneObject::Create("Model", &root->transform());
    auto& animator = model->AddComponent<engine::Animator>(BuildController(tuning.Section("animator")));
    auto& outfit = model->AddComponent<PlayerOutfit>();

    const TemplateTuning body = tuning.Section("model");
    CharacterTemplate::AddParts(model->transform(), body.List("upper"), &outfit.upperAliveMesh, nullptr);
    CharacterTemplate::AddParts(model->transform(), body.List("lower"), &outfit.lowerAliveMesh, nullptr);
    CharacterTemplate::AddParts(model->transform(), body.List("alive"), nullptr, &outfit.aliveObjects);

    const TemplateTuning accessories = tuning.Section("accessories");
    outfit.accessories.resize(IMPOSTER_SKIN_TYPE_COUNT);
    for (int skin = 0; skin < IMPOSTER_SKIN_TYPE_COUNT; ++skin) {
        const std::string skinName(ToString(static_cast<ImposterSkinType>(skin)));
        PlayerOutfit::ObjectList& worn = outfit.accessories[static_cast<std::size_t>(skin)];
        CharacterTemplate::AddParts(model->transform(), accessories.List(skinName), nullptr, &worn);
        for (const auto& object : worn) {
            object->SetActive(false);
        }
    }

    preview.playerOutfit = &outfit;
    preview.playerAnimator = &animator;
    // The model stands over the shop's panel: the renderer draws objects on
    // the UI layer after the canvases.
    SetLayerRecursively(*root, PhysicsLayers::UI);
    return &preview;
}
