#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/object.hpp"

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine

// One slot of the booster panel: uses its booster from the stock, or, with
// the stock empty, for a rewarded advertisement; once per level.
class BooterSlotController final : public engine::Behaviour {
public:

    BooterSlotController();
    ~BooterSlotController() override;

    // Shows the stock and opens the slot for this level.
    void SetInfos();
    // Empty stock: the use costs an advertisement. A negative count changes
    // nothing.
    void CheckBoosterOwn(int count);
    void OnUseBooster_Clicked();
    void BoosterAlreadyUse();
    bool AlreadyUseStatus() const { return useStatus; }

    // 1 the shield, 2 the bonus coin.
    int idSlotBooster = 1;
    engine::Ref<engine::Text> boosterOwnValue;
    engine::Ref<engine::SceneObject> groupAlreadyUse;
    engine::Ref<engine::Text> useStatusText;
    engine::Ref<engine::SceneObject> freeAdsText;
    engine::Ref<engine::Button> useBooster;
    bool useStatus = false;
    bool needAds = false;
    engine::Color green{0.25f, 0.75f, 0.3f, 1.0f};

protected:
    void Start() override;

private:
    // The stock of this slot's booster in the profile, or nullptr.
    int* Stock() const;
    void ShowHudIcon() const;
};
