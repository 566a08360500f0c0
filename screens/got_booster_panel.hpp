#pragma once

#include "ui/base_ui.hpp"

#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <vector>

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// Presents a booster granted after a win; the stock grows when the player
// taps on.
class GotBoosterPanel final : public Zelmar::UI::BaseUI {
public:
    GotBoosterPanel();
    ~GotBoosterPanel() override;

    // 1 the shield, 2 the bonus coin. While the progress-reward panel is
    // open the gift waits for it to close: one end panel at a time.
    void SetInfos(int idBooster);
    void OnTabToContinue();

    engine::Ref<engine::Button> tabToContinue;
    engine::Ref<engine::SceneObject> bGReward;
    // Picture k shows booster k + 1.
    std::vector<engine::Ref<engine::SceneObject>> listBooster;
    int idBoosterReward = 0;

protected:
    void Start() override;

private:
    static bool RewardPanelOpen();
    engine::Routine ShowAfterReward();
};
