#pragma once

#include "ui/base_ui.hpp"

#include "engine/object.hpp"

namespace engine {
class Text;
}

// The panel after a lost level: the points collected are paid as coins as it
// opens; the player restarts the level or goes back to the chapter map.
class LosePanel final : public Zelmar::UI::BaseUI {
public:
    LosePanel();
    ~LosePanel() override;

    // The ways out of a level share these rules (the pause menu's too):
    // early levels skip the interstitial, and under the remote setting the
    // banner stays off while a level runs.
    static bool IsEarlyForInter();
    static bool BannerOnlyOutsideLevels();

    // Shows the points, pays them as coins and opens the panel.
    void SetInfo(int reward);
    void Restart();
    void BackToHome();

    engine::Ref<engine::Text> countTxt;
};
