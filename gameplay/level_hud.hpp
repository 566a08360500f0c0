#pragma once

// What the level shows on the heads-up display. The display lives with the
// screens, above this layer: a program that holds the screens binds their
// display here as it starts. Until one is bound (a program without screens)
// every call does nothing.
class LevelHud {
public:
    LevelHud() = default;
    LevelHud(const LevelHud&) = delete;
    LevelHud& operator=(const LevelHud&) = delete;
    virtual ~LevelHud() = default;

    virtual void SetLevel(int /*level*/, bool /*isBossLevel*/) {}
    virtual void UpdateHealth(int /*health*/) {}
    virtual void HeartBroken() {}
    virtual void UpdateScore(int /*coin*/, int /*winScore*/) {}
    virtual void ShieldBroken() {}
    virtual void UpdateShieldBooster(bool /*shield*/) {}
    virtual void SetTimeBar(int /*time*/) {}
    virtual void UpdateTime(int /*time*/) {}
    virtual void SetBossHpBar(int /*hp*/, int /*maxHp*/) {}
    virtual void UpdateBossHp(int /*hp*/) {}
    virtual void SetMovementRemoteType(int /*remoteId*/) {}

    // `hud` must outlive its binding; nullptr unbinds.
    static void Bind(LevelHud* hud);
    // The bound display, else one that shows nothing.
    static LevelHud& Current();
};
