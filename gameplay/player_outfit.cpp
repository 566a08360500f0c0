/*
 * Dresses the character by switching objects on and off and by replacing materials. The alive and
 * the dead look are separate sets of parts, and changing between them hides one set and shows the
 * other. Both are painted whenever a skin is set, so dying needs no repainting. curSkin keeps the
 * skin set last, which tells SetDeadOutfit whose accessories to hide.
 */
#include "gameplay/player_outfit.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/material_collection.hpp"

#include "engine/render/materials.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene_object.hpp"

namespace {

void ShowObjects(const PlayerOutfit::ObjectList& objects, bool show) {
    for (const auto& object : objects) {
        if (engine::SceneObject* o = object.Get()) {
            o->SetActive(show);
        }
    }
}

} // namespace

void PlayerOutfit::ShowRenderers(const RendererList& renderers, bool show) {
    for (const auto& renderer : renderers) {
        if (engine::MeshRenderer* r = renderer.Get()) {
            r->gameObject().SetActive(show);
        }
    }
}

void PlayerOutfit::Paint(const RendererList& renderers, const engine::Material& material) {
    for (const auto& renderer : renderers) {
        if (engine::MeshRenderer* r = renderer.Get()) {
            r->materials = GetNewMaterials(r->materials, material);
        }
    }
}

void PlayerOutfit::SetAliveOutfit(ImposterSkinType skin) {
    // The dead parts are hidden before the alive ones are shown, so a part listed in both sets
    // ends up visible.
    ShowRenderers(deadMesh, false);
    ShowRenderers(deadUpperMesh, false);
    ShowObjects(deadObjects, false);
    ShowRenderers(upperAliveMesh, true);
    ShowObjects(aliveObjects, true);
    curSkin = skin;
    SetBodyMaterial(skin);
    SetAccessories(skin);
}

void PlayerOutfit::SetDeadOutfit() {
    ShowRenderers(upperAliveMesh, false);
    ShowRenderers(deadMesh, true);
    ShowRenderers(deadUpperMesh, true);
    ShowObjects(aliveObjects, false);
    ShowObjects(deadObjects, true);
    // A skin without an entry in accessories has nothing to hide, and the test keeps the index in
    // range.
    const auto index = static_cast<size_t>(curSkin);
    if (index < accessories.size()) {
        ShowObjects(accessories[index], false);
    }
}

// Changes the skin without switching between the alive and the dead parts.
void PlayerOutfit::SetSkin(ImposterSkinType skin) {
    curSkin = skin;
    SetBodyMaterial(skin);
    SetAccessories(skin);
}

void PlayerOutfit::SetBodyMaterial(ImposterSkinType skin) {
    const MaterialCollection& collection = *GameManager::Instance().materialCollection;
    const engine::Material lower = engine::Materials::Get(collection.GetLowerSkinMaterial(skin));
    const engine::Material upper = engine::Materials::Get(collection.GetUpperSkinMaterial(skin));
    Paint(deadMesh, lower);
    Paint(lowerAliveMesh, lower);
    Paint(upperAliveMesh, upper);
    Paint(deadUpperMesh, upper);
}

// The skin's number is the index into accessories: skin 2 shows entry 2 and hides the others. A
// number past the end hides them all.
void PlayerOutfit::SetAccessories(ImposterSkinType skin) {
    const auto worn = static_cast<size_t>(skin);
    for (size_t i = 0; i < accessories.size(); ++i) {
        ShowObjects(accessories[i], i == worn);
    }
}

// Returns a changed copy. A single material is replaced; with two or more only the second is, so
// A, B, C becomes A, new, C. An empty list stays empty.
std::vector<engine::Material> PlayerOutfit::GetNewMaterials(const std::vector<engine::Material>& materials,
                                                            const engine::Material& newMat) {
    if (materials.size() == 1) {
        return {newMat};
    }
    std::vector<engine::Material> result = materials;
    if (result.size() > 1) {
        result[1] = newMat;
    }
    return result;
}
