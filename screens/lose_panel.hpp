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

    // Shows the points, pays them as coins and opens the panel.
    void SetInfo(int reward);
    void Restart();
    void BackToHome();

    engine::Ref<engine::Text> countTxt;
};
