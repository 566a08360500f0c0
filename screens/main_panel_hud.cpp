/*
 * Passes the level's display calls on to the main panel. Every call fetches the panel afresh
 * through Panel() and keeps no pointer between calls, so a scene change cannot leave a stale one
 * behind. A call that finds no panel is dropped and not repeated later, so a panel that appears
 * afterwards shows nothing of it until the level sends the value again.
 */
#include "screens/main_panel_hud.hpp"

#include "screens/main_panel.hpp"
#include "screens/ui_main_manager.hpp"

// A function-local static: built on the first call and kept until the program ends, so whoever
// holds the reference may keep it across scenes.
MainPanelHud& MainPanelHud::Shared() {
    static MainPanelHud shared;
    return shared;
}

MainPanel* MainPanelHud::Panel() {
    // Looked up on every call: the panel goes with its scene. Like any
    // singleton's first use, the lookup makes the manager when the scene has
    // none.
    return UIMainManager::Instance().mainPanel.Get();
}

void MainPanelHud::SetLevel(int level, bool isBossLevel) {
    if (MainPanel* panel = Panel()) {
        panel->SetLevel(level, isBossLevel);
    }
}

void MainPanelHud::UpdateHealth(int health) {
    if (MainPanel* panel = Panel()) {
        panel->UpdateHealth(health);
    }
}

void MainPanelHud::HeartBroken() {
    if (MainPanel* panel = Panel()) {
        panel->HeartBroken();
    }
}

void MainPanelHud::UpdateScore(int coin, int winScore) {
    if (MainPanel* panel = Panel()) {
        panel->UpdateScore(coin, winScore);
    }
}

void MainPanelHud::ShieldBroken() {
    if (MainPanel* panel = Panel()) {
        panel->ShieldBroken();
    }
}

void MainPanelHud::UpdateShieldBooster(bool shield) {
    if (MainPanel* panel = Panel()) {
        panel->UpdateShieldBooster(shield);
    }
}

void MainPanelHud::SetTimeBar(int time) {
    if (MainPanel* panel = Panel()) {
        panel->SetTimeBar(time);
    }
}

void MainPanelHud::UpdateTime(int time) {
    if (MainPanel* panel = Panel()) {
        panel->UpdateTime(time);
    }
}

void MainPanelHud::SetBossHpBar(int hp, int maxHp) {
    if (MainPanel* panel = Panel()) {
        panel->SetBossHpBar(hp, maxHp);
    }
}

void MainPanelHud::UpdateBossHp(int hp) {
    if (MainPanel* panel = Panel()) {
        panel->UpdateBossHp(hp);
    }
}

void MainPanelHud::SetMovementRemoteType(int remoteId) {
    if (MainPanel* panel = Panel()) {
        panel->SetMovementRemoteType(remoteId);
    }
}
