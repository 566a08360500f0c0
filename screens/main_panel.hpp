#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <vector>

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
} // namespace engine

// The in-level heads-up display: score against the goal, hearts, the
// countdown or the boss's hit points, the booster icons, the broken-shield
// and broken-heart flashes, and the on-screen movement controls. It keeps no
// game state: the level controller, the bosses, the booster panels and the
// move tutorial push the values to show.
class MainPanel final : public engine::Behaviour {
public:
    // Movement-control kinds; every list indexed by kind has one entry each.
    static constexpr int MOVEMENT_KIND_COUNT = 2;
    static constexpr float SHIELD_FLASH_SECONDS = 1.5f;
    static constexpr float HEART_FLASH_SECONDS = 0.75f;
    // The game runs in slow motion while a flash is up.
    static constexpr float FLASH_TIME_SCALE = 0.1f;
    static constexpr int FULL_HEART_SPRITE = 1;
    static constexpr int LOST_HEART_SPRITE = 0;

    MainPanel();
    ~MainPanel() override;

    // Hides the tutorial arrow; the score block shows on normal levels only.
    // The level number is not shown.
    void SetLevel(int level, bool isBossLevel);
    // The first `health` hearts from the left full, the rest lost.
    void UpdateHealth(int health);
    void ShowArrowTut(bool active);
    // "coin/winScore".
    void UpdateScore(int coin, int winScore);
    void UpdateShieldBooster(bool shield);
    void UpdateBonusCoinBooster(bool bonus);
    // Flashes of 1.5 and 0.75 real seconds with the game slowed to a tenth.
    void ShieldBroken();
    void HeartBroken();
    // Switches to the boss bar, filled to `hp` of `maxHp`.
    void SetBossHpBar(int hp, int maxHp);
    void UpdateBossHp(int hp);
    // Switches to the countdown bar, full at `time` seconds.
    void SetTimeBar(int time);
    // Negative times show as 0.
    void UpdateTime(int time);
    // Shows the movement and jump controls of one kind; kinds other than 0
    // and 1 fall back to 0.
    void SetMovementRemoteType(int remoteId);
    // What the move tutorial points at for the kind in use; nullptr when the
    // layout of that kind is not bound.
    engine::RectTransform* GetMoveLayout() const;
    engine::RectTransform* GetJumpBt() const;
    // The jump button: ends the move tutorial's jump step.
    void OnClickJump();

    engine::Ref<engine::RectTransform> arrowTut;
    engine::Ref<engine::SceneObject> scoreInfo;
    engine::Ref<engine::Text> score;
    engine::Ref<engine::SceneObject> bossInfo;
    engine::Ref<engine::Slider> hpBossSlider;
    engine::Ref<engine::Text> hpBossTxt;
    engine::Ref<engine::SceneObject> timeInfo;
    engine::Ref<engine::Slider> timeSlider;
    engine::Ref<engine::Text> timeTxt;
    std::vector<engine::Ref<engine::RectTransform>> moveLayouts;
    std::vector<engine::Ref<engine::RectTransform>> jumpLayouts;
    std::vector<engine::Ref<engine::SceneObject>> movementRemotes;
    std::vector<engine::Ref<engine::SceneObject>> jumpRemotes;
    engine::Ref<engine::SceneObject> shieldIcon;
    engine::Ref<engine::SceneObject> bonusCoinIcon;
    engine::Ref<engine::Image> shieldBrokenIcon;
    engine::Ref<engine::Image> heartBrokenIcon;
    std::vector<engine::Ref<engine::Image>> hearts;
    int remoteId = 0;

private:
    void BrokenFlash(engine::Image* icon, float seconds);
};
