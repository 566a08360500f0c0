#pragma once

#include "gameplay/level_hud.hpp"

class MainPanel;

// The level's display calls, shown on the main panel of the scene's panel
// manager; nothing while the scene has no main panel.
class MainPanelHud final : public LevelHud {
public:
    // The one instance bound as the program starts.
    static MainPanelHud& Shared();

    void SetLevel(int level, bool isBossLevel) override;
    void UpdateHealth(int health) override;
    void HeartBroken() override;
    void UpdateScore(int coin, int winScore) override;
    void ShieldBroken() override;
    void UpdateShieldBooster(bool shield) override;
    void SetTimeBar(int time) override;
    void UpdateTime(int time) override;
    void SetBossHpBar(int hp, int maxHp) override;
    void UpdateBossHp(int hp) override;
    void SetMovementRemoteType(int remoteId) override;

private:
    static MainPanel* Panel();
};
