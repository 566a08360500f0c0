/*
 * Gives each text key a constant, so that code asks for a wording by a name the compiler checks
 * instead of a string typed at the place of use. The constants hold keys, not wording, and a
 * changed value needs the same change in the text data. Most are literals; four are taken from
 * GameSettings, which is why its header is included. The views point at static strings, so they
 * can be copied and kept freely.
 */
#pragma once

#include "gameplay/game_settings.hpp"

#include <string_view>
#include <vector>

// The keys of every text the code puts on screen (the tutorial captions are
// keyed in their own data file). Their wording is in data/text/<language>.json;
// the data check asks every key here of the English file.
class TextKeys final {
public:
    // A name is its key in capitals, with the first underscore in place of the dot:
    // MAP_CHAPTER_TITLE holds "map.chapter_title". Keeping to this pattern lets a key seen in the
    // data be found here, and the other way round.
    static constexpr std::string_view APP_TITLE = "app.title";
    static constexpr std::string_view SPLASH_LOADING = "splash.loading";
    static constexpr std::string_view MAP_CHAPTER_TITLE = "map.chapter_title";
    static constexpr std::string_view MAP_PLAY = "map.play";
    static constexpr std::string_view MAP_SKINS = "map.skins";
    static constexpr std::string_view MAP_ALL_COMPLETE = "map.all_complete";
    static constexpr std::string_view MAP_KEY_FOUND = "map.key_found";
    static constexpr std::string_view MAP_COLLECT = "map.collect";
    static constexpr std::string_view HUD_SCORE = "hud.score";
    static constexpr std::string_view BOOSTERS_TITLE = "boosters.title";
    static constexpr std::string_view BOOSTERS_USE = "boosters.use";
    static constexpr std::string_view BOOSTERS_USED = "boosters.used";
    static constexpr std::string_view BOOSTERS_CONTINUE = "boosters.continue";
    static constexpr std::string_view WIN_TITLE = "win.title";
    static constexpr std::string_view WIN_CHAPTER_TITLE = "win.chapter_title";
    // The celebration keys have a prefix of their own although they stand among the win keys, so
    // their wording is found under "celebration." and not under "win.".
    static constexpr std::string_view CELEBRATION_TITLE = "celebration.title";
    static constexpr std::string_view CELEBRATION_NEXT = "celebration.next";
    static constexpr std::string_view WIN_CLAIM = "win.claim";
    static constexpr std::string_view WIN_NO_THANKS = "win.no_thanks";
    static constexpr std::string_view LOSE_TITLE = "lose.title";
    static constexpr std::string_view LOSE_TRY_AGAIN = "lose.try_again";
    static constexpr std::string_view LOSE_HOME = "lose.home";
    static constexpr std::string_view REVIVE_TITLE = "revive.title";
    static constexpr std::string_view REVIVE_REVIVE = "revive.revive";
    static constexpr std::string_view REWARD_TITLE = "reward.title";
    static constexpr std::string_view REWARD_CLAIM = "reward.claim";
    static constexpr std::string_view REWARD_SKIP = "reward.skip";
    static constexpr std::string_view REWARD_CONTINUE = "reward.continue";
    static constexpr std::string_view GIFT_TITLE = "gift.title";
    static constexpr std::string_view GIFT_CONTINUE = "gift.continue";
    static constexpr std::string_view SHOP_TITLE = "shop.title";
    // SHOP_SELECT and SHOP_SELECTED are separate keys whose names differ by two letters; a mix-up
    // where they are used still compiles and appears as the wrong wording on screen.
    static constexpr std::string_view SHOP_SELECT = "shop.select";
    static constexpr std::string_view SHOP_SELECTED = "shop.selected";
    static constexpr std::string_view SHOP_SKIN_UNLOCKED = "shop.skin_unlocked";
    static constexpr std::string_view SHOP_NOT_ENOUGH_STARS = "shop.not_enough_stars";
    static constexpr std::string_view SHOP_ADS_PROGRESS = "shop.ads_progress";
    static constexpr std::string_view PAUSE_TITLE = "pause.title";
    // The part after the dot is one name: "pause.map_title" is a key beside "pause.map" further
    // down, not an entry inside it.
    static constexpr std::string_view PAUSE_MAP_TITLE = "pause.map_title";
    static constexpr std::string_view PAUSE_RESUME = "pause.resume";
    static constexpr std::string_view PAUSE_CLOSE = "pause.close";
    static constexpr std::string_view PAUSE_SETTINGS = "pause.settings";
    static constexpr std::string_view PAUSE_RESTART = "pause.restart";
    static constexpr std::string_view PAUSE_MAP = "pause.map";
    static constexpr std::string_view PAUSE_QUIT = "pause.quit";
    static constexpr std::string_view SETTINGS_TITLE = "settings.title";
    static constexpr std::string_view SETTINGS_MUSIC = "settings.music";
    static constexpr std::string_view SETTINGS_EFFECTS = "settings.effects";
    static constexpr std::string_view SETTINGS_MUTE = "settings.mute";
    static constexpr std::string_view SETTINGS_FULL_SCREEN = "settings.full_screen";
    static constexpr std::string_view SETTINGS_REDUCED_MOTION = "settings.reduced_motion";
    static constexpr std::string_view SETTINGS_TOUCH_CONTROLS = "settings.touch_controls";
    // These three are taken from GameSettings instead of being spelled again, so both classes name
    // an action by the same key. A change made there carries over here, and the text data must
    // then have the new key.
    static constexpr std::string_view SETTINGS_LEFT = GameSettings::LEFT_NAME_KEY;
    static constexpr std::string_view SETTINGS_RIGHT = GameSettings::RIGHT_NAME_KEY;
    static constexpr std::string_view SETTINGS_JUMP = GameSettings::JUMP_NAME_KEY;
    static constexpr std::string_view SETTINGS_LOWER = "settings.lower";
    static constexpr std::string_view SETTINGS_RAISE = "settings.raise";
    static constexpr std::string_view SETTINGS_VOLUME = "settings.volume";
    static constexpr std::string_view SETTINGS_ON = "settings.on";
    static constexpr std::string_view SETTINGS_OFF = "settings.off";
    static constexpr std::string_view SETTINGS_DEFAULTS = "settings.defaults";
    static constexpr std::string_view SETTINGS_BACK = "settings.back";
    static constexpr std::string_view SETTINGS_PRESS_KEY = "settings.press_key";
    static constexpr std::string_view SETTINGS_KEY_TAKEN = "settings.key_taken";
    static constexpr std::string_view SETTINGS_NOT_A_KEY = "settings.not_a_key";
    static constexpr std::string_view SETTINGS_KEY_UNCHANGED = "settings.key_unchanged";
    static constexpr std::string_view SETTINGS_KEY_BOUND = "settings.key_bound";
    static constexpr std::string_view SETTINGS_RESET_DONE = "settings.reset_done";
    static constexpr std::string_view SETTINGS_WAITING_KEY = "settings.waiting_key";
    // Shared with GameSettings for the same reason as the action names above; a literal here could
    // drift from the other one without a compile error.
    static constexpr std::string_view SETTINGS_UNKNOWN_KEY = GameSettings::UNKNOWN_KEY_NAME_KEY;
    static constexpr std::string_view AD_BANNER = "ad.banner";
    // The three kinds have a second dot, so here the second underscore of the name stands for a
    // dot too: AD_KIND_APP_OPEN holds "ad.kind.app_open". Writing "ad.kind_app_open" would be a
    // different key and would miss its wording.
    static constexpr std::string_view AD_KIND_REWARDED = "ad.kind.rewarded";
    static constexpr std::string_view AD_KIND_APP_OPEN = "ad.kind.app_open";
    static constexpr std::string_view AD_KIND_OTHER = "ad.kind.other";
    static constexpr std::string_view AD_BACK = "ad.back";
    // Unlike the kinds above, this key has a single dot, and the rest of the name keeps its
    // underscores.
    static constexpr std::string_view AD_REWARD_EARNED_BACK = "ad.reward_earned_back";
    static constexpr std::string_view AD_REWARD_IN = "ad.reward_in";
    static constexpr std::string_view AD_CLOSES_IN = "ad.closes_in";
    static constexpr std::string_view AD_SKIP = "ad.skip";
    // A new constant does not enter the list returned by All() by itself: add it there as well,
    // and give it wording in the English file.
    static constexpr std::string_view AD_CLOSE = "ad.close";

    // Every key above.
    static const std::vector<std::string_view>& All();
};
