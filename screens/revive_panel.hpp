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
// the count reaches 0 the level is lost. The count holds while the
// advertisement shows and goes on from where it was when the advertisement
// is left early, fails or is not there, so the offer can always be left.
class RevivePanel final : public Zelmar::UI::BaseUI {
public:
    static constexpr int COUNT_SECONDS = 5;

    RevivePanel();
    ~RevivePanel() override;

    // Starts the countdown from 5 and opens the panel.
    void SetInfo();
    void OnClickRevive();
    // The player turns the offer down: the level is lost at once, as when
    // the count runs out.
    void Decline();
    void CountDownHandle(int current);
    // The rewarded advertisement ended without its reward.
    void ResumeCountDown();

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
    // Counts down from `from` to 0 on the game's process scheduler.
    void LaunchCountDown(int from);

    Zelmar::Core::CountDownProcess::TimeUpdateHandle cdHandle = 0;
};
