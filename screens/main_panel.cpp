/*
 * Turns values pushed by the level into texts, sliders, sprites and visible blocks. Widgets are
 * checked before use, so a scene that binds some of them still works for those. The boss bar and
 * the countdown exclude each other: SetBossHpBar and SetTimeBar choose which is up and set its
 * range, and must run before UpdateBossHp and UpdateTime, which move the value alone.
 * SetMovementRemoteType stores the kind that GetMoveLayout and GetJumpBt later look up. The
 * broken-shield and broken-heart flashes both run through BrokenFlash, which changes the global
 * time scale.
 */
#include "screens/main_panel.hpp"

#include "ui/texts.hpp"

#include "screens/text_keys.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/sprite_collection.hpp"

#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <string>

namespace {

// The move tutorial's step that waits for the jump button.
constexpr int JUMP_TUTORIAL_STEP = 4;

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::Text>& text, int value) {
    if (text) {
        text->SetText(std::to_string(value));
    }
}

// The sprite collection's entry, or an empty name while the tables are not
// set up (the image then shows nothing rather than a wrong heart).
std::string HeartSprite(int id) {
    // Instance() would make a manager where there is none, so the scene is searched before it is
    // called.
    if (!GameManager::HasInstance() && !engine::FindObjectOfType<GameManager>(true)) {
        return {};
    }
    const auto& sprites = GameManager::Instance().spriteCollection;
    return sprites ? sprites->GetHeartSprite(id) : std::string();
}

// Out-of-range indices and unbound entries both come back as nullptr, so callers need one test.
// The negative check has to come before the cast to size_t, which would turn -1 into a huge index.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].Get();
}

} // namespace

MainPanel::MainPanel() = default;
MainPanel::~MainPanel() = default;

// The move tutorial's last step turns the arrow on; the next level's setup turns it off here.
void MainPanel::SetLevel(int /*level*/, bool isBossLevel) {
    ShowArrowTut(false);
    SetActive(scoreInfo, !isBossLevel);
}

// Works in two passes: the hearts are all set to lost, then the first ones are filled again. With
// 5 hearts and health 3, indices 0 to 2 end up full; health 7 is cut to 5, and zero or a negative
// health leaves them all lost.
void MainPanel::UpdateHealth(int health) {
    const std::string lost = HeartSprite(LOST_HEART_SPRITE);
    const std::string full = HeartSprite(FULL_HEART_SPRITE);
    for (const auto& heart : hearts) {
        if (heart) {
            heart->SetSprite(lost);
        }
    }
    const int fullCount = std::min(health, static_cast<int>(hearts.size()));
    for (int i = 0; i < fullCount; ++i) {
        if (engine::Image* heart = hearts[static_cast<std::size_t>(i)].Get()) {
            heart->SetSprite(full);
        }
    }
}

void MainPanel::ShowArrowTut(bool active) {
    if (arrowTut) {
        arrowTut->gameObject().SetActive(active);
    }
}

void MainPanel::UpdateScore(int coin, int winScore) {
    if (score) {
        score->SetText(Zelmar::UI::Texts::Format(TextKeys::HUD_SCORE, {{"score", coin}, {"goal", winScore}}));
    }
}

void MainPanel::UpdateShieldBooster(bool shield) { SetActive(shieldIcon, shield); }

void MainPanel::UpdateBonusCoinBooster(bool bonus) { SetActive(bonusCoinIcon, bonus); }

void MainPanel::ShieldBroken() { BrokenFlash(shieldBrokenIcon.Get(), SHIELD_FLASH_SECONDS); }

void MainPanel::HeartBroken() { BrokenFlash(heartBrokenIcon.Get(), HEART_FLASH_SECONDS); }

void MainPanel::BrokenFlash(engine::Image* icon, float seconds) {
    if (icon) {
        // The previous flash was stopped partway through its fade, so the icon has to be made
        // opaque again.
        icon->SetColor(icon->color().WithAlpha(1.0f));
        icon->gameObject().SetActive(true);
    }
    // The slowdown applies even with no icon bound, so the delayed call below has to be scheduled
    // in both cases to end it.
    engine::Time::timeScale = FLASH_TIME_SCALE;
    if (icon) {
        // Game time: at the slowed scale only the first tenth of the fade
        // and growth shows before the flash ends.
        engine::Tweens::FadeColor(
            icon, [icon] { return icon->color(); }, [icon](engine::Color c) { icon->SetColor(c); }, 0.0f, seconds);
        engine::Tweens::Scale(icon->transform(), engine::Vector3(2.0f, 2.0f, 2.0f), seconds);
    }
    const engine::Ref<engine::Image> flashed(icon);
    // Counted in real time, as the last argument asks: at a scale of 0.1, a wait of 1.5 seconds in
    // game time would last 15 real seconds.
    engine::Tweens::DelayedCall(
        seconds,
        [flashed] {
            if (engine::Image* image = flashed.Get()) {
                // The fade and growth run in game time and would outlast the
                // flash, undoing the reset below on the hidden icon and
                // starting the next flash from a grown size.
                engine::Tweens::KillTarget(image, false);
                engine::Tweens::KillTarget(&image->transform(), false);
                image->gameObject().SetActive(false);
                image->transform().SetLocalScale(engine::Vector3::one());
            }
            // Normal speed comes back even if the icon is gone.
            engine::Time::timeScale = 1.0f;
        },
        true);
}

void MainPanel::SetBossHpBar(int hp, int maxHp) {
    SetActive(timeInfo, false);
    SetActive(bossInfo, true);
    if (hpBossSlider) {
        hpBossSlider->SetMaxValue(static_cast<float>(maxHp));
        hpBossSlider->SetValue(static_cast<float>(hp));
    }
    SetText(hpBossTxt, hp);
}

void MainPanel::UpdateBossHp(int hp) {
    if (hpBossSlider) {
        hpBossSlider->SetValue(static_cast<float>(hp));
    }
    SetText(hpBossTxt, hp);
}

void MainPanel::SetTimeBar(int time) {
    SetActive(bossInfo, false);
    SetActive(timeInfo, true);
    if (timeSlider) {
        timeSlider->SetMaxValue(static_cast<float>(time));
        timeSlider->SetValue(static_cast<float>(time));
    }
    SetText(timeTxt, time);
}

void MainPanel::UpdateTime(int time) {
    const int shown = std::max(time, 0);
    if (timeSlider) {
        timeSlider->SetValue(static_cast<float>(shown));
    }
    SetText(timeTxt, shown);
}

void MainPanel::SetMovementRemoteType(int kind) {
    // Kind 5 or -1 becomes 0, and the corrected value is what gets stored, so the layouts the
    // tutorial asks for match the controls on screen.
    const int k = kind == 0 || kind == 1 ? kind : 0;
    remoteId = k;
    for (const auto& remote : movementRemotes) {
        SetActive(remote, false);
    }
    if (engine::SceneObject* shown = At(movementRemotes, k)) {
        shown->SetActive(true);
    }
    for (const auto& remote : jumpRemotes) {
        SetActive(remote, false);
    }
    if (engine::SceneObject* shown = At(jumpRemotes, k)) {
        shown->SetActive(true);
    }
}

engine::RectTransform* MainPanel::GetMoveLayout() const { return At(moveLayouts, remoteId); }

engine::RectTransform* MainPanel::GetJumpBt() const { return At(jumpLayouts, remoteId); }

void MainPanel::OnClickJump() {
    // The check keeps a jump made during another step from ending that step, such as the trap hint
    // of step 6, which waits for a tap.
    if (MoveTutorialLink::Step() == JUMP_TUTORIAL_STEP) {
        MoveTutorialLink::EndStep();
    }
}
