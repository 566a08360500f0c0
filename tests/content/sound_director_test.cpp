// The game scene's sound: each moment of play starts its effect (as the
// silent device records it), at the volume the sound data gives, and the
// music follows the screen.
#include "content/sound_director.hpp"

#include "content/scenes.hpp"
#include "gameplay/boss_gorlina.hpp"
#include "gameplay/content_enums.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/trap.hpp"
#include "gameplay/use_booster_event.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/skin_panel.hpp"
#include "screens/ui_main_manager.hpp"
#include "ui/ui_panel.hpp"

#include "core/event_manager.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/wall_clock.hpp"
#include "support/engine_reset.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every effect the game has a moment for.
const char* const EFFECTS[] = {
    "jump",          "land",          "diamond",        "heart_lost",     "shield_on",     "shield_broken",
    "trap_warning",  "attack_gorlo",  "attack_gorlina", "attack_krompa",  "attack_skreebird", "attack_zindle",
    "bomb_explode",  "boss_hit",      "boss_defeated",  "booster_shot",   "level_won",     "level_lost",
    "revive",        "button",        "panel_open",     "coins",          "skin_unlocked", "key_gained",
    "chapter_complete", "double_diamond_on",
};

// Runs the sound tests in the loaded Gameplay scene with no real audio device. The audio system's
// history is the evidence: a test acts, then reads which clips were recorded and at what volume or
// pitch. The director is not called for these effects; it has to pick the moments up by itself.
class SoundDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulated clock lets a test step over waits measured in wall time, and the log sink
        // is in place before the scene loads, so warnings from loading are counted too.
        testsupport::ResetEngine({.settings = true,
                                  .simulatedClock = true,
                                  .logLevel = engine::LogLevel::Info,
                                  .logSink = log,
                                  .shippedData = true});
        // Comes before the scene loads, so nothing the scene starts can reach a real device.
        engine::AudioSystem::Instance().SetDevice(nullptr);
        Scenes::Register();
        engine::SceneManager::LoadScene("Gameplay");
        Frames(1);
    }
    // The engine, the log and the settings outlive a test, so what SetUp put into them is taken
    // out again; a sink left in the log would go on collecting the lines of later tests.
    void TearDown() override {
        engine::Engine::Instance().Reset();
        engine::Log::RemoveSink(log);
        engine::StoredSettings::Reset();
    }
    // Steps by a fixed sixtieth of a second, so 60 frames make one second of real time and the
    // same frames run on each machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(1.0f / 60.0f);
        }
    }
    // Refers to the live history, which grows as sounds start; to compare with an earlier moment,
    // keep its size, as EffectsOf does, and not the reference.
    static const std::vector<engine::AudioPlayRecord>& Played() { return engine::AudioSystem::Instance().history(); }
    // Counts over the whole history since it was last cleared, so a caller that wants new plays
    // compares with a count taken before.
    static int CountPlayed(const std::string& clip) {
        return static_cast<int>(std::count_if(Played().begin(), Played().end(),
                                              [&](const engine::AudioPlayRecord& r) { return r.clip == clip; }));
    }
    // The effects `action` started, in order (music left out).
    static std::vector<std::string> EffectsOf(const std::function<void()>& action) {
        // New records are appended, so the old size is the index of the first one `action` adds.
        // The action must therefore not clear the history, and sounds that start in a later frame
        // are found only if the action itself ticks frames.
        const size_t before = Played().size();
        action();
        std::vector<std::string> names;
        for (size_t i = before; i < Played().size(); ++i) {
            // Music tracks are recorded in the same history, and an action such as winning a level
            // may change the track as well.
            if (!Played()[i].music) {
                names.push_back(Played()[i].clip);
            }
        }
        return names;
    }
    // Used where an action may start other effects too; tests that compare the whole list claim
    // that nothing else sounded.
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // Made with the fixture, before SetUp hands it to the log. It is shared, since the log and the
    // test both hold it until TearDown.
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

TEST_F(SoundDirectorTest, EveryEffectHasItsGeneratedClipAndPlaysAtTheVolumeOfItsData) {
    std::ifstream in(std::string(STARHOP_SOURCE_DATA_DIR) + "/sound/effects.json");
    // With exceptions switched off, a missing or malformed file gives a discarded value instead of
    // a throw, and the check below then stops the test before anything is indexed.
    const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(data.is_object());
    for (const char* name : EFFECTS) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(data["effects"].contains(name)) << "made by tools/sfx-gen from the parameter file";
        // Cleared for each name, so record 0 belongs to the cue raised next and a size of 1 means
        // it sounded once.
        engine::AudioSystem::Instance().ClearHistory();
        engine::SoundCue::Raise(name);
        ASSERT_EQ(Played().size(), 1u);
        EXPECT_EQ(Played()[0].clip, name);
        // An entry that gives no volume is expected to play at the full 1.0.
        EXPECT_FLOAT_EQ(Played()[0].volume, data["effects"][name]["play"].value("volume", 1.0f));
    }
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "sound"), 0) << "every clip was read";
}

// The steps build on each other: the shield must be on before the first hit, gone before the
// second, and a heart lost before the revive.
TEST_F(SoundDirectorTest, MomentsOfALevelStartTheirEffects) {
    GameController& controller = GameController::Instance();
    controller.NextLevel();
    engine::Time::timeScale = 1.0f; // past the booster offer
    Frames(2);
    // Moves the wall clock half a second past the grace time, so the hit that follows is not
    // swallowed as part of an earlier one.
    auto later = [] { engine::WallClock::AdvanceSimulated(GameController::HIT_GRACE_SECONDS + 0.5); };

    EXPECT_EQ(EffectsOf([] { UseBoosterEvent::Trigger(UseBoosterEvent::SHIELD_SLOT); }),
              std::vector<std::string>{"shield_on"});
    EXPECT_EQ(EffectsOf([] { UseBoosterEvent::Trigger(UseBoosterEvent::BONUS_COIN_SLOT); }),
              std::vector<std::string>{"double_diamond_on"});
    // The shield takes the first hit, a heart the next one.
    EXPECT_TRUE(Has(EffectsOf([&] {
                        // EndGame acts as a hit here, not as the end of the level: it breaks the
                        // shield if there is one and otherwise costs a heart.
                        later();
                        GameManager::Instance().EndGame();
                    }),
                    "shield_broken"));
    // The broken shield guards for a moment of slowed game time.
    for (int f = 0; f < 10 * 60 && controller.isUsingShield; ++f) {
        Frames(1);
    }
    // Stops the test here, because with the shield still on the next hit could not cost a heart.
    ASSERT_FALSE(controller.isUsingShield);
    EXPECT_TRUE(Has(EffectsOf([&] {
                        later();
                        GameManager::Instance().EndGame();
                    }),
                    "heart_lost"));
    EXPECT_TRUE(Has(EffectsOf([&] { controller.PlayerRevive(); }), "revive"));
    EXPECT_TRUE(Has(EffectsOf([] { MapController::Instance().AttackBoss(engine::Vector3::zero()); }), "booster_shot"));
    EXPECT_TRUE(Has(EffectsOf([] { GameManager::Instance().playerProfile->AddCoin(5); }), "coins"));

    // Each kind of trap, placed and left to its own cycle, attacks with its sound.
    struct TrapCase {
        // Pairs a trap kind with the effect its attack must start.
        TrapType kind;
        const char* effect;
    };
    const TrapCase traps[] = {{TrapType::Gorlo, "attack_gorlo"},
                              {TrapType::Gorlina, "attack_gorlina"},
                              {TrapType::Krompa, "attack_krompa"},
                              {TrapType::SkreeBird, "attack_skreebird"},
                              {TrapType::Zindle, "attack_zindle"}};
    for (const TrapCase& t : traps) {
        SCOPED_TRACE(t.effect);
        // The history is not cleared in this test, so the attack is recognised by a rise above
        // this count. Counting by effect name also keeps traps placed in earlier rounds, which the
        // loop does not take away, out of the result.
        const int before = CountPlayed(t.effect);
        Trap* trap = ObjectPool::Current().SpawnTrap(t.kind);
        ASSERT_NE(trap, nullptr);
        trap->transform().SetPosition({0.0f, 4.0f, 0.0f});
        trap->SetInfo(t.kind, 20.0f, false);
        // The attack comes out of the trap's own cycle and not out of a call, so frames run until
        // its effect appears, for at most 720 frames or twelve seconds.
        for (int f = 0; f < 12 * 60 && CountPlayed(t.effect) == before; ++f) {
            Frames(1);
        }
        EXPECT_GT(CountPlayed(t.effect), before);
    }
}

TEST_F(SoundDirectorTest, ABossSoundsEachHitAndItsDefeatAndTheWinFollows) {
    GameController::Instance().NextLevel();
    engine::Time::timeScale = 1.0f;
    Frames(2);
    // The boss sits on a bare object of its own, so its health and the moment of each hit are set
    // by the test alone.
    engine::SceneObject* body = engine::SceneObject::Create("TestBoss");
    BossGorlina& boss = body->AddComponent<BossGorlina>();
    // Two points of health: the first hit of 1 leaves 1 and sounds as a hit, the second leaves 0
    // and is the defeat.
    boss.SetInfo(nullptr, 2);
    EXPECT_EQ(EffectsOf([&] { boss.TakeDamage(1); }), std::vector<std::string>{"boss_hit"});
    // No frame runs inside the action, so both the defeat and the win must start within this one
    // TakeDamage call, the defeat first.
    const std::vector<std::string> last = EffectsOf([&] { boss.TakeDamage(1); });
    // Calling front() on an empty list is undefined, so an empty result must stop the test here.
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.front(), "boss_defeated");
    EXPECT_TRUE(Has(last, "level_won"));
    // A loud moment ducks the music for a while.
    EXPECT_LT(engine::AudioSystem::Instance().DuckLevel(), 1.0f + 1e-6f);
    // Ten frames are about 0.17 seconds, enough for the music to fall below half; four more
    // seconds must bring it all the way back to 1.
    Frames(10);
    EXPECT_LT(engine::AudioSystem::Instance().DuckLevel(), 0.5f);
    Frames(4 * 60);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Instance().DuckLevel(), 1.0f);
}

TEST_F(SoundDirectorTest, ScreensAndTheProfileSoundTheirMoments) {
    UIMainManager& ui = UIMainManager::Instance();
    // The event is raised straight on the bus, with no level in play, so the sound depends on the
    // event and not on how the level was lost.
    EXPECT_TRUE(Has(EffectsOf([] { Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{}); }), "level_lost"));

    engine::SceneObject* host = engine::SceneObject::Create("TestButton");
    engine::Button& button = host->AddComponent<engine::Button>();
    // Comparing the whole list shows that one press gives one sound, even for a button that
    // belongs to no screen.
    EXPECT_EQ(EffectsOf([&] { button.Press(); }), std::vector<std::string>{"button"});

    SkinPanel* skins = ui.skinPanel.Get();
    ASSERT_NE(skins, nullptr);
    ASSERT_NE(skins->UiElement(), nullptr);
    // The panel must be down first, since the sound belongs to the change from hidden to shown.
    skins->UiElement()->Hide(true, false);
    EXPECT_TRUE(Has(EffectsOf([&] { skins->UiElement()->Show(true); }), "panel_open"));
    // Showing what is already up is not a new panel.
    EXPECT_FALSE(Has(EffectsOf([&] { skins->UiElement()->Show(true); }), "panel_open"));

    SkinProfile& profile = GameManager::Instance().playerProfile->skinProfile;
    // Picks whichever skin is still locked in this profile, so the test does not depend on a
    // certain skin being locked at the start.
    auto locked = std::find_if(profile.skinInfos.begin(), profile.skinInfos.end(),
                               [](const SkinInfo& s) { return s.state == ItemState::Lock; });
    ASSERT_NE(locked, profile.skinInfos.end());
    // A skin's position in the list is also its enum value: the entry at index 2 is the skin with
    // value 2.
    const auto type = static_cast<ImposterSkinType>(locked - profile.skinInfos.begin());
    EXPECT_EQ(EffectsOf([&] { profile.UnlockSkin(type); }), std::vector<std::string>{"skin_unlocked"});
    // The skin is unlocked by the call before, so this second one changes nothing and must stay
    // silent.
    EXPECT_TRUE(EffectsOf([&] { profile.UnlockSkin(type); }).empty()) << "owned already";

    ChapterPanel* map = ui.chapterPanel.Get();
    ASSERT_NE(map, nullptr);
    map->ReceiveKey(nullptr);
    map->KeyEffect();
    // The key sounds when its flight ends, not when it starts; the five extra frames leave slack
    // for rounding.
    Frames(ChapterPanel::KEY_FLIGHT_SECONDS * 60 + 5);
    // Counts over the whole test, so a second sound for the same key would fail here too.
    EXPECT_EQ(CountPlayed("key_gained"), 1);
}

// Each diamond that follows soon enough is pitched 0.06 higher than the one before, up to a limit;
// the test takes gaps of one second as part of a chain and a gap of ten seconds as its end.
TEST_F(SoundDirectorTest, ConsecutiveDiamondsRiseInPitchUntilAPauseBreaksTheChain) {
    std::vector<float> pitches;
    auto collect = [&] {
        engine::SoundCue::Raise("diamond");
        // Raising the cue records the play before it returns, so the last record is this diamond.
        pitches.push_back(Played().back().pitch);
    };
    for (int i = 0; i < 11; ++i) {
        collect();
        Frames(60); // a second between diamonds
    }
    // Together with the 60 frames that follow the eleventh diamond this makes a pause of 600
    // frames, or ten seconds.
    Frames(9 * 60);
    collect();
    ASSERT_EQ(pitches.size(), 12u);
    EXPECT_FLOAT_EQ(pitches[0], 1.0f);
    EXPECT_NEAR(pitches[1], 1.06f, 1e-5f);
    EXPECT_NEAR(pitches[2], 1.12f, 1e-5f);
    // The rise stops at its last step, and a long pause starts over.
    EXPECT_NEAR(pitches[10], 1.0f + 8 * 0.06f, 1e-5f);
    EXPECT_FLOAT_EQ(pitches[11], 1.0f);
}

TEST_F(SoundDirectorTest, MusicFollowsTheScreenWithACrossFade) {
    engine::AudioSystem& audio = engine::AudioSystem::Instance();
    SoundDirector* director = engine::FindObjectOfType<SoundDirector>();
    ASSERT_NE(director, nullptr);
    // Half a second for the director to choose the opening track.
    Frames(30);
    // The game scene opens on the chapter map.
    EXPECT_EQ(audio.music(), director->MusicFor(SoundDirector::MusicScene::Map));
    EXPECT_EQ(audio.music(), "music_map");

    GameController::Instance().NextLevel();
    // The level's music is expected once a level is under way and the map no longer covers it, so
    // the panel is taken down as well.
    UIMainManager::Instance().chapterPanel->Hide();
    // Half a second is chosen to fall inside the cross-fade: the new track is already the current
    // one while the old one can still be heard.
    Frames(30);
    EXPECT_EQ(audio.music(), "music_level");
    EXPECT_GT(audio.OutgoingMusicFade(), 0.0f) << "the map's track is still fading out";
    // Two more seconds must be enough for the fade to finish, with the old track at 0 and the new
    // one at 1.
    Frames(120);
    EXPECT_FLOAT_EQ(audio.OutgoingMusicFade(), 0.0f);
    EXPECT_FLOAT_EQ(audio.MusicFade(), 1.0f);
    EXPECT_TRUE(audio.MusicPlaying());
}

// A bad value in the sound data costs that value only: the rest is read, and
// the fault names the file and the field.
TEST(SoundDirectorData, ABadFieldIsReportedAndTheRestOfTheDataIsRead) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "sound");
    // Holds three faults of different sorts: a number out of range, a text where a number belongs
    // and a number where a text belongs. The level's track beside the last one is valid and must
    // survive.
    testsupport::WriteFileText(dir / "sound" / "effects.json", R"({
        "effects": {"jump": {"play": {"volume": 1.5}}},
        "director": {"duckDepth": "deep", "sceneMusic": {"map": 5, "level": "level_theme"}}})");
    auto log = std::make_shared<engine::MemoryLogSink>();
    testsupport::ResetEngine({.logLevel = engine::LogLevel::Info, .logSink = log});
    engine::AudioSystem::Instance().SetDevice(nullptr);
    // Must be set before the director is added, so that it reads this file and not the shipped
    // one.
    engine::Resources::SetDataDirectory(dir.path());
    engine::SceneObject* object = engine::SceneObject::Create("Sound");
    SoundDirector& director = object->AddComponent<SoundDirector>();
    EXPECT_EQ(director.MusicFor(SoundDirector::MusicScene::Level), "level_theme");
    EXPECT_EQ(director.MusicFor(SoundDirector::MusicScene::Map), "");
    // A fault gives the file, the path of the field inside it, what was expected and what was
    // found, with a text shown in quotes.
    for (const char* fault : {"sound/effects.json: /effects/jump/play/volume: expected a number from 0 to 1, got 1.5",
                              "sound/effects.json: /director/duckDepth: expected a number from 0 to 1, got \"deep\"",
                              "sound/effects.json: /director/sceneMusic/map: expected a text, got 5"}) {
        // Exactly one warning for each fault: asking the director for its music twice above must
        // not report it again.
        EXPECT_EQ(log->Count(engine::LogLevel::Warning, fault), 1) << fault;
    }
    engine::Engine::Instance().Reset();
    // The data directory is shared by the whole process, so later tests would look for their data
    // in the temporary one if it were not put back.
    engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
    engine::Log::RemoveSink(log);
}

} // namespace
