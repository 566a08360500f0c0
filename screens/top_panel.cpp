#include "screens/top_panel.hpp"

#include "gameplay/add_coint_event.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"

#include "core/event_manager.hpp"
#include "engine/ui/text.hpp"

#include <string>

TopPanel::TopPanel() = default;
TopPanel::~TopPanel() = default;

void TopPanel::SetInfo(int coint) {
    if (coinText) {
        coinText->SetText(std::to_string(coint));
    }
    Show();
}

void TopPanel::Start() {
    PlayerProfile* profile = GameManager::Instance().playerProfile.get();
    if (!profile) {
        return;
    }
    // Spends do not raise an event; the profile shows them here directly.
    const engine::Ref<TopPanel> self(this);
    profile->SetCoinDisplay([self](int coin) {
        if (self) {
            self->SetInfo(coin);
        }
    });
    SetInfo(profile->coin);
}

void TopPanel::OnEnable() { Zelmar::Core::EventManager::Instance().AddListener(this, &TopPanel::AddCoinHandle); }

void TopPanel::OnDestroy() {
    // The bus outlives the scene: a destroyed panel must not be called.
    Zelmar::Core::EventManager::Instance().RemoveListener(this, &TopPanel::AddCoinHandle);
}

void TopPanel::AddCoinHandle(const AddCointEvent& record) { SetInfo(record.currentCoint); }
