#include "screens/revive_panel.hpp"

#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/tracking/ad_position.hpp"
#include "services/tracking/tracking_event.hpp"
#include "services/tracking/tracking_manager.hpp"
#include "services/tracking/tracking_parameter.hpp"

#include "core/process_manager.hpp"
#include "core/process_state.hpp"
#include "engine/log.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <string>

RevivePanel::RevivePanel() = default;
RevivePanel::~RevivePanel() = default;

void RevivePanel::Start() { EnsureCountDown(); }

void RevivePanel::OnDestroy() {
    if (cd) {
        cd->RemoveTimeUpdateCallback(cdHandle);
        cd->Cancel();
    }
}

void RevivePanel::EnsureCountDown() {
    if (cd) {
        return;
    }
    cd = std::make_shared<Zelmar::Core::CountDownProcess>();
    const engine::Ref<RevivePanel> self(this);
    cdHandle = cd->AddTimeUpdateCallback([self](int current) {
        if (self) {
            self->CountDownHandle(current);
        }
    });
}

void RevivePanel::SetInfo() {
    isCallEndGame = false;
    LaunchCountDown(COUNT_SECONDS);
    Show();
}

void RevivePanel::LaunchCountDown(int from) {
    EnsureCountDown();
    cd->SetInfo(from, 0);
    if (!GameManager::HasInstance() || !GameManager::Instance().processManager) {
        engine::Log::Error("RevivePanel: no process scheduler to run the countdown on");
        return;
    }
    Zelmar::Core::ProcessManager& scheduler = *GameManager::Instance().processManager;
    const auto& listed = scheduler.Processes();
    if (std::find(listed.begin(), listed.end(), cd) != listed.end()) {
        // Still listed from a cancellation this frame: a second listing
        // would count twice per frame, so it restarts in place.
        cd->Start();
    } else {
        scheduler.LaunchProcess(cd);
    }
}

void RevivePanel::CountDownHandle(int current) {
    // A cancelled countdown gets one last update from the scheduler; a
    // second it completes then belongs to no offer still open (the player
    // already chose to revive).
    if (cd && cd->State() == Zelmar::Core::ProcessState::CANCELLED) {
        return;
    }
    time = std::max(current, 0);
    if (current <= 0 && !isCallEndGame) {
        Hide();
        GameController::Instance().NotChooseRevive();
        GameManager::Instance().EndGame("revive_declined");
        isCallEndGame = true;
        cd->Cancel();
    }
    if (cdTxt) {
        cdTxt->SetText(std::to_string(time));
    }
}

void RevivePanel::OnClickRevive() {
    if (time <= 0 || isCallEndGame) {
        return;
    }
    // The count holds while the advertisement shows; a player who leaves it,
    // or finds none, is back at the offer with the seconds that were left,
    // so the offer always ends (the timeout loses the level).
    if (cd) {
        cd->Cancel();
    }
    GameController::Instance().ChooseRevive();
    const engine::Ref<RevivePanel> self(this);
    Zelmar::Ads::AdManager::Instance().ShowRewardedVideo(
        [self] {
            if (self) {
                self->Hide();
            }
            GameController::Instance().PlayerRevive();
            Zelmar::Tracking::TrackingManager::TrackEvent(Zelmar::Tracking::TrackingEvent::RewardCompleted,
                                                          Zelmar::Tracking::TrackingParameter::AdPosition,
                                                          Zelmar::Tracking::AdPosition::Revive);
        },
        [self] {
            if (self) {
                self->ResumeCountDown();
            }
        });
}

void RevivePanel::Decline() {
    if (isCallEndGame || !IsVisible()) {
        return;
    }
    if (cd) {
        cd->Cancel();
    }
    isCallEndGame = true;
    Hide();
    GameController::Instance().NotChooseRevive();
    GameManager::Instance().EndGame("revive_declined");
}

void RevivePanel::ResumeCountDown() {
    if (isCallEndGame || !IsVisible()) {
        return;
    }
    LaunchCountDown(std::max(time, 0));
}
