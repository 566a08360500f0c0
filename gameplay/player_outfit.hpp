#pragma once

#include "gameplay/content_enums.hpp"

#include "engine/behaviour.hpp"
#include "engine/object.hpp"
#include "engine/render/material.hpp"

#include <vector>

namespace engine {
class MeshRenderer;
class SceneObject;
} // namespace engine

// Dresses the character's model in a skin (suit colours on the upper and
// lower material slots, and the skin's accessory) and swaps between the
// alive and the dead look.
class PlayerOutfit final : public engine::Behaviour {
public:
    using RendererList = std::vector<engine::Ref<engine::MeshRenderer>>;
    using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

    void SetAliveOutfit(ImposterSkinType skin);
    void SetDeadOutfit();
    void SetSkin(ImposterSkinType skin);
    void SetBodyMaterial(ImposterSkinType skin);
    void SetAccessories(ImposterSkinType skin);
    // A copy of `materials` with the suit slot replaced: the only slot of a
    // one-slot renderer, otherwise slot 1.
    static std::vector<engine::Material> GetNewMaterials(const std::vector<engine::Material>& materials,
                                                         const engine::Material& newMat);

    RendererList upperAliveMesh;
    RendererList lowerAliveMesh;
    // Shown only while alive.
    ObjectList aliveObjects;
    RendererList deadMesh;
    // Parts of the dead body in the suit's upper colour, so the fallen hero
    // still reads as the skin worn rather than a plain blob.
    RendererList deadUpperMesh;
    // Shown only while dead, in their own colours (the bone, the backpack).
    ObjectList deadObjects;
    // Indexed by ImposterSkinType value: the accessories each skin wears.
    std::vector<ObjectList> accessories;
    ImposterSkinType curSkin = ImposterSkinType::Red;

private:
    static void ShowRenderers(const RendererList& renderers, bool show);
    static void Paint(const RendererList& renderers, const engine::Material& material);
};
