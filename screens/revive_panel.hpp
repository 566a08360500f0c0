#pragma once

#include "ui/base_ui.hpp"

#include "core/count_down_process.hpp"
#include "engine/object.hpp"

#include <memory>

namespace engine {
class Text;
}

// Offered once per level when the last heart is lost: five seconds of game
// time to watch a rewarded advertisement and go on with full hearts. When
// the count reaches 0 the level is lost.
class RevivePanel final : public Zelmar::UI::BaseUI {
public:
    static constexpr int COUNT_SECONDS = 5;

    RevivePanel();
    ~RevivePanel() override;

    // Starts the countdown from 5 and opens the panel.
    void SetInfo();
    void OnClickRevive();
    void CountDownHandle(int current);

    std::shared_ptr<Zelmar::Core::CountDownProcess> cd;
    engine::Ref<engine::Text> cdTxt;
    // Seconds left, never below 0.
    int time = 0;
    // The countdown has already ended the level.
    bool isCallEndGame = false;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void EnsureCountDown();

    Zelmar::Core::CountDownProcess::TimeUpdateHandle cdHandle = 0;
};
