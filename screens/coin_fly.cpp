/*
 * Answers the coin event by sending a row of coin pictures from the win panel's reward text to the
 * top panel's counter. AddCoinHandle decides whether an event deserves a flight and finds its two
 * ends; Fly creates the pictures and gives each its own tween. coins_ holds references to them so
 * that InFlight can count them and OnDisable can remove them early. The flight is only for show:
 * the coin balance is not touched here.
 */
#include "screens/coin_fly.hpp"

#include "screens/top_panel.hpp"
#include "screens/ui_main_manager.hpp"
#include "screens/win_panel.hpp"

#include "gameplay/add_coint_event.hpp"
#include "gameplay/game_settings.hpp"

#include "core/event_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <string>

namespace {
constexpr const char* COIN_SPRITE = "coin";
} // namespace

void CoinFly::OnEnable() {
    Zelmar::Core::EventManager::Instance().AddListener(this, &CoinFly::AddCoinHandle);
}

void CoinFly::OnDisable() {
    // The listener is removed with the same object and method it was added with, so the pair must
    // change together.
    Zelmar::Core::EventManager::Instance().RemoveListener(this, &CoinFly::AddCoinHandle);
    for (const engine::Ref<engine::SceneObject>& coin : coins_) {
        if (engine::SceneObject* c = coin.Get()) {
            // Coins cut off in flight are destroyed here, since their tweens may no longer do it;
            // the completion callback checks its reference, so a coin already gone is not
            // destroyed twice.
            engine::Destroy(c);
        }
    }
    coins_.clear();
}

void CoinFly::AddCoinHandle(const AddCointEvent& record) {
    if (record.bonusCoin <= 0 || !UIMainManager::HasInstance()) {
        return;
    }
    const UIMainManager& ui = UIMainManager::Instance();
    const WinPanel* win = ui.winPanel.Get();
    const TopPanel* top = ui.topPanel.Get();
    // Only the pay of a win flies; other coins (the lose panel's, a shop
    // refund) simply count.
    if (win == nullptr || !win->IsVisible() || !win->rewardTxt || top == nullptr || !top->coinText) {
        return;
    }
    Fly(win->rewardTxt->transform().position(), top->coinText->transform().position());
}

bool CoinFly::Fly(engine::Vector3 from, engine::Vector3 to) {
    if (GameSettings::Instance().reducedMotion()) {
        return false;
    }
    // Landed coins leave empty references behind, which are dropped only now, at the next flight.
    // Coins still flying from an earlier call stay in the list.
    coins_.erase(std::remove_if(coins_.begin(), coins_.end(), [](const auto& c) { return !c; }), coins_.end());
    for (int i = 0; i < COIN_COUNT; ++i) {
        engine::SceneObject* coin =
            engine::SceneObject::CreateWith<engine::RectTransform>("FlyingCoin" + std::to_string(i), &transform());
        auto& rect = static_cast<engine::RectTransform&>(coin->transform());
        rect.SetSizeDelta({COIN_SIZE, COIN_SIZE});
        auto& image = coin->AddComponent<engine::Image>();
        image.SetSprite(COIN_SPRITE);
        // The pictures pass over the panels, so they must not catch taps meant for the buttons
        // below.
        image.SetRaycastTarget(false);
        rect.SetPosition(from);
        const engine::Ref<engine::SceneObject> self(coin);
        engine::Tweens::Move(rect, to, FLIGHT_SECONDS)
            .SetDelay(STAGGER_SECONDS * static_cast<float>(i))
            .SetEase(engine::Ease::InQuad)
            .SetUpdate(true)
            .OnComplete([self] {
                if (engine::SceneObject* c = self.Get()) {
                    engine::Destroy(c);
                }
            });
        coins_.push_back(self);
    }
    return true;
}

// Counts live references, not list entries, so landed coins do not count even before Fly clears
// them out.
int CoinFly::InFlight() const {
    return static_cast<int>(std::count_if(coins_.begin(), coins_.end(), [](const auto& c) { return bool(c); }));
}
