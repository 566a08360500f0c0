#pragma once

#include "bot/bot_screen.hpp"
#include "bot/bot_tapper.hpp"

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>

class TutorialMask;
class WinPanel;

// The bot's hands outside the level: it looks at the screen and taps what a
// player would — Play on the chapter map (or the next node, or the boss once
// it opens), what each tutorial hint points at, the booster panel's Use (when
// a booster is in stock) and Continue, the needle of the win panel at a
// moment it picks or "No thanks", Revive, Try again, the reward and gift
// panels, the key popup — and now and then it visits the skin shop to buy or
// wear a skin it can afford. It acts only through the pointer (BotTapper);
// the level itself is played by BotPilot through the keys.
//
// A tap that changes nothing is not repeated for ever: after a few tries on
// the same button the bot tries the others on the screen.
class BotNavigator final : public engine::Behaviour {
public:
    // Reaction time between two taps at skill 1, and the extra at skill 0.
    static constexpr float REACTION_SECONDS = 0.35f;
    static constexpr float SLOW_REACTION_SECONDS = 0.8f;
    // Frames between two looks at the screen: 7.5 looks a second, well
    // inside the reaction time, and a look walks every button of every
    // panel (in play too, to see a panel come up).
    static constexpr int LOOK_EVERY_FRAMES = 8;
    // How long a screen that just changed is looked at before a tap.
    static constexpr float SETTLE_SECONDS = 0.75f;
    // Taps on one button, with the screen unchanged, before it tries others.
    static constexpr int TRIES_PER_BUTTON = 3;
    // A button that was just tapped is given this long to answer before it
    // is tapped again.
    static constexpr float RETRY_SECONDS = 1.5f;
    // The win panel's claim waits at most this long for its moment.
    static constexpr float NEEDLE_PATIENCE_SECONDS = 4.0f;
    // One map visit in this many opens the skin shop.
    static constexpr int SHOP_VISIT_EVERY = 3;
    // Cells the bot looks at in the shop before it leaves.
    static constexpr int SHOP_LOOKS = 4;

    // 0 (slow, careless) to 1 (quick, aims for the best multiplier).
    void SetSkill(float skill);
    float skill() const { return skill_; }
    // Seeds the bot's own choices (the shared generator stays the game's).
    void SetSeed(uint32_t seed);

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool Act();
    // True while an advertisement covers the screen.
    bool WatchAdvertisement();
    bool TapHint();
    bool HandleWinPanel(WinPanel& win);
    // Reads the needle; true when a tap now would catch it over a part of
    // that multiplier.
    bool NeedleWillStandOver(const WinPanel& win, int ratio);
    bool HandleSkinShop();
    bool HandleMap();
    bool HandlePanels();
    bool TapNamed(std::string_view name, std::string_view under = {});
    bool TapButton(const engine::Button& button);
    // Tapped too often, or too lately, to be tapped now.
    bool Tried(const engine::Object& thing) const;
    void NoteTap(const engine::Object& thing);
    void Tap(const engine::Button* button, engine::Vector2 point);
    void ForgetTriesWhenTheScreenChanges();
    bool Chance(float p);
    float ReactionSeconds() const;
    float SettleSeconds() const;

    BotTapper tapper_;
    float skill_ = 1.0f;
    std::mt19937 random_;
    float sinceTap_ = 0.0f;
    float sinceChange_ = 0.0f;
    // Taps per button (or hint) since the screen last changed, and when the
    // last one was.
    struct Tries {
        int count = 0;
        float at = 0.0f;
    };
    // By instance id: an address may be reused by a later object.
    std::unordered_map<int32_t, Tries> tries_;
    float clock_ = 0.0f;
    std::string screenKey_;
    // What the last look saw; read only in the frame of that look.
    std::vector<BotScreen::Target> targets_;
    int framesSinceLook_ = 0;

    // The win panel shown now: what the bot chose for it.
    engine::Ref<WinPanel> winSeen_;
    bool winClaims_ = false;
    bool winDeclined_ = false;
    int winTargetRatio_ = 0;
    float winWaited_ = 0.0f;
    float winAimDelay_ = 0.0f;
    bool needleSeen_ = false;
    float lastNeedleParts_ = 0.0f;

    // The chapter map and the shop.
    bool onMap_ = false;
    int mapVisits_ = 0;
    bool shopDue_ = false;
    int shopLooks_ = 0;
    bool shopDone_ = false;
};
