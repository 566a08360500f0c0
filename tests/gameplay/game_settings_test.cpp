/*
 * Checks GameSettings against the real engine singletons: values go in through its setters or
 * straight into StoredSettings, and come out through its getters, the screen, the audio device or
 * the log. GameSettings and the engine state outlive a test, so the fixture empties the store and
 * calls Load on both sides of each one. Load is the step that turns stored values into live ones,
 * which is why tests that edit or drop the store call it again before they look. The last test
 * leaves GameSettings aside and gives PlayerAction its keys directly.
 */
#include "gameplay/game_settings.hpp"

#include "gameplay/player_action.hpp"

#include "ui/ui_element.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/silent_audio_device.hpp"
#include "engine/engine.hpp"
#include "engine/input/control_path.hpp"
#include "engine/input/input_action.hpp"
#include "engine/input/input_action_asset.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/log.hpp"
#include "engine/render/screen.hpp"
#include "engine/settings.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Action = GameSettings::KeyAction;
using Result = GameSettings::RebindResult;

class GameSettingsTest : public ::testing::Test {
protected:
    // The store is emptied before Load, so Load finds nothing saved and the test starts from the
    // defaults. The captured lines are cleared before Load too, so an error it logs here still
    // counts in a test that expects none.
    void SetUp() override {
        engine::Engine::Instance().Reset();
        engine::StoredSettings::Reset();
        engine::Screen::Reset();
        engine::Log::AddSink(log);
        log->lines.clear();
        GameSettings::Instance().Load();
    }
    void TearDown() override {
        // The sink goes first, so the cleanup below writes nothing into it. Load has to follow the
        // store's Reset, or the singleton would carry this test's values onward.
        engine::Log::RemoveSink(log);
        engine::StoredSettings::Reset();
        GameSettings::Instance().Load();
        engine::Engine::Instance().Reset();
        engine::Screen::Reset();
    }

    // Saves the store, drops it and opens it again from the file: what a
    // new run of the game would read.
    void Restart() {
        // Must run before Reset, which drops the values held in memory. A failed ASSERT leaves
        // only this helper; the calling test carries on.
        ASSERT_TRUE(engine::StoredSettings::Save());
        engine::StoredSettings::Reset();
        engine::StoredSettings::Open(dir.path());
        GameSettings::Instance().Load();
    }

    // Log sink that keeps the text of errors and anything more severe, so an empty list means that
    // nothing was reported as wrong. The text is copied, since a string_view does not own its
    // characters.
    struct Lines final : engine::LogSink {
        void Write(engine::LogLevel level, std::string_view text) override {
            if (level >= engine::LogLevel::Error) {
                lines.emplace_back(text);
            }
        }
        std::vector<std::string> lines;
    };
    // Held by shared pointer because the same handle is needed twice: to add the sink and later to
    // remove it.
    std::shared_ptr<Lines> log = std::make_shared<Lines>();
    testsupport::TempDir dir;
};

TEST_F(GameSettingsTest, RebindingRefusesAKeyAnotherActionAnswersTo) {
    struct Case {
        Action action;
        const char* key;
        Result result;
        // Compared only when the key is refused. For NotAKey it repeats the case's own action,
        // because no other action holds the key and the out parameter must stay as it was.
        Action takenBy;
    };
    const Case cases[] = {
        {Action::Left, "<Keyboard>/d", Result::Taken, Action::Right},         // Right's key
        {Action::Right, "<Keyboard>/space", Result::Taken, Action::Jump},      // Jump's key
        {Action::Left, "<Keyboard>/upArrow", Result::Taken, Action::Jump},     // Jump's arrow
        {Action::Jump, "<Keyboard>/rightArrow", Result::Taken, Action::Right}, // Right's arrow
        {Action::Jump, "<Keyboard>/escape", Result::NotAKey, Action::Jump},    // the pause key
        {Action::Jump, "<Gamepad>/buttonSouth", Result::NotAKey, Action::Jump},
        {Action::Jump, "<Keyboard>/nonsense", Result::NotAKey, Action::Jump},
        {Action::Left, "<Keyboard>/leftArrow", Result::Done, Action::Left}, // its own arrow
        {Action::Left, "<Keyboard>/A", Result::Done, Action::Left},         // its own key, any case
        {Action::Jump, "<Keyboard>/w", Result::Done, Action::Jump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GameSettings::ActionName(c.action)) + " " + c.key);
        GameSettings& settings = GameSettings::Instance();
        settings.Load();
        const std::string before = settings.Key(c.action);
        // Starts as the action itself, so a NotAKey result that wrote to it would show up below.
        Action owner = c.action;
        EXPECT_EQ(settings.Rebind(c.action, c.key, &owner), c.result);
        if (c.result == Result::Done) {
            // The key is kept in canonical form, so the expected value is resolved the same way:
            // binding "<Keyboard>/A" must read back as the canonical path, not as the text passed
            // in.
            EXPECT_EQ(settings.Key(c.action), engine::ControlPath::Canonical(engine::ControlPath::Resolve(c.key)));
        } else {
            EXPECT_EQ(settings.Key(c.action), before) << "a refused key changes nothing";
            EXPECT_EQ(owner, c.takenBy);
        }
        // A successful Rebind reaches the store. Emptying it lets the Load of the next round bring
        // back the default keys, so the cases do not depend on their order.
        engine::StoredSettings::Reset();
    }
}

TEST_F(GameSettingsTest, EverySettingSurvivesARestartAndResetGoesBackToTheDefaults) {
    // Opened on the same path that Restart reopens, and loaded again so that the settings match
    // this store before they are changed.
    engine::StoredSettings::Open(dir.path());
    GameSettings& s = GameSettings::Instance();
    s.Load();
    s.SetMusicVolume(30);
    s.SetEffectsVolume(70);
    s.SetMuted(true);
    s.SetFullScreen(true);
    s.SetReducedMotion(true);
    s.SetShowTouchControls(false);
    ASSERT_EQ(s.Rebind(Action::Left, "<Keyboard>/q"), Result::Done);
    ASSERT_EQ(s.Rebind(Action::Jump, "<Keyboard>/w"), Result::Done);
    Restart();

    EXPECT_EQ(s.musicVolume(), 30);
    EXPECT_EQ(s.effectsVolume(), 70);
    EXPECT_TRUE(s.muted());
    EXPECT_TRUE(s.fullScreen());
    EXPECT_TRUE(engine::Screen::fullScreen()) << "applied as it is read";
    EXPECT_TRUE(s.reducedMotion());
    EXPECT_TRUE(Zelmar::UI::UIElement::reducedMotion);
    EXPECT_FALSE(s.showTouchControls());
    EXPECT_EQ(s.Key(Action::Left), "<Keyboard>/q");
    // Right was never rebound, so it must come back with its default beside the two changed keys.
    EXPECT_EQ(s.Key(Action::Right), "<Keyboard>/d");
    EXPECT_EQ(s.Key(Action::Jump), "<Keyboard>/w");
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();

    // Restarting after the reset shows that the defaults replaced the saved values too; otherwise
    // the music volume of 30 would return from the file.
    s.ResetToDefaults();
    Restart();
    EXPECT_EQ(s.musicVolume(), GameSettings::MAX_VOLUME);
    EXPECT_EQ(s.effectsVolume(), GameSettings::MAX_VOLUME);
    EXPECT_FALSE(s.muted());
    EXPECT_FALSE(s.fullScreen());
    EXPECT_FALSE(s.reducedMotion());
    EXPECT_TRUE(s.showTouchControls());
    EXPECT_EQ(s.Key(Action::Left), GameSettings::DEFAULT_LEFT);
    EXPECT_EQ(s.Key(Action::Jump), GameSettings::DEFAULT_JUMP);
}

TEST_F(GameSettingsTest, VolumesAndMuteReachEveryVoiceOfTheSound) {
    engine::AudioSystem& audio = engine::AudioSystem::Instance();
    audio.AddClip(std::make_shared<engine::AudioClip>("beep", std::vector<int16_t>(22050, 500), 22050));
    // A cast to a reference throws std::bad_cast if the device is of another type, so the test
    // cannot go on with a null pointer.
    auto& device = dynamic_cast<engine::SilentAudioDevice&>(audio.device());
    GameSettings& s = GameSettings::Instance();
    const uint64_t voice = audio.PlayEffect("beep", 0.5f, 1.0f, true);
    ASSERT_NE(voice, 0u);
    EXPECT_FLOAT_EQ(device.VolumeOf(voice), 0.5f);

    // Percent becomes a factor: 40 gives 0.4, and the voice started at 0.5 ends at 0.5 * 0.4 =
    // 0.2.
    s.SetEffectsVolume(40);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.4f);
    EXPECT_FLOAT_EQ(device.VolumeOf(voice), 0.2f) << "a playing voice follows at once";
    // Music has a factor of its own. The effect voice is back at 0.2 after the unmute below; had
    // the music factor applied to it, it would be 0.5 * 0.2 = 0.1.
    s.SetMusicVolume(20);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.2f);
    s.SetMuted(true);
    EXPECT_FLOAT_EQ(device.VolumeOf(voice), 0.0f);
    s.SetMuted(false);
    EXPECT_FLOAT_EQ(device.VolumeOf(voice), 0.2f);
    s.SetEffectsVolume(-30);
    EXPECT_EQ(s.effectsVolume(), 0) << "clamped";
    s.SetEffectsVolume(500);
    EXPECT_EQ(s.effectsVolume(), GameSettings::MAX_VOLUME);
    // The store receives the clamped value, not the 500 that was asked for.
    EXPECT_EQ(engine::StoredSettings::GetInt(GameSettings::EFFECTS_VOLUME_KEY), GameSettings::MAX_VOLUME);
}

TEST_F(GameSettingsTest, UnusableStoredValuesFallBackToDefaultsWithAnErrorLine) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*store)();
        int musicVolume;
        const char* left;
        const char* right;
        bool error;
    };
    const Case cases[] = {
        {"volume out of range", [] { engine::StoredSettings::SetInt(GameSettings::MUSIC_VOLUME_KEY, 250); }, 100,
         "<Keyboard>/a", "<Keyboard>/d", true},
        {"volume of the wrong kind", [] { engine::StoredSettings::SetString(GameSettings::MUSIC_VOLUME_KEY, "loud"); },
         100, "<Keyboard>/a", "<Keyboard>/d", true},
        {"no key", [] { engine::StoredSettings::SetString(GameSettings::KEY_LEFT_KEY, "<Mouse>/left"); }, 100,
         "<Keyboard>/a", "<Keyboard>/d", true},
        {"the pause key", [] { engine::StoredSettings::SetString(GameSettings::KEY_LEFT_KEY, "<Keyboard>/escape"); },
         100, "<Keyboard>/a", "<Keyboard>/d", true},
        {"another action's default", [] { engine::StoredSettings::SetString(GameSettings::KEY_LEFT_KEY, "<Keyboard>/d"); },
         100, "<Keyboard>/a", "<Keyboard>/d", true},
        {"swapped keys are kept",
         [] {
             // The stored keys are judged as a pair. Left on "<Keyboard>/d" is refused when Right
             // still has its default, as in the case above, but is fine once Right has moved to
             // "<Keyboard>/a".
             engine::StoredSettings::SetString(GameSettings::KEY_LEFT_KEY, "<Keyboard>/d");
             engine::StoredSettings::SetString(GameSettings::KEY_RIGHT_KEY, "<Keyboard>/a");
         },
         100, "<Keyboard>/d", "<Keyboard>/a", false},
        {"one key for two actions",
         [] {
             // Left keeps the shared key and Right falls back to "<Keyboard>/d", so one clash
             // costs one binding rather than both.
             engine::StoredSettings::SetString(GameSettings::KEY_LEFT_KEY, "<Keyboard>/q");
             engine::StoredSettings::SetString(GameSettings::KEY_RIGHT_KEY, "<Keyboard>/q");
         },
         100, "<Keyboard>/q", "<Keyboard>/d", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::StoredSettings::Reset();
        // Cleared after the store's Reset and before the bad value goes in, so the lines counted
        // below belong to this case alone.
        log->lines.clear();
        c.store();
        GameSettings::Instance().Load();
        EXPECT_EQ(GameSettings::Instance().musicVolume(), c.musicVolume);
        EXPECT_EQ(GameSettings::Instance().Key(Action::Left), c.left);
        EXPECT_EQ(GameSettings::Instance().Key(Action::Right), c.right);
        // Works in both directions: a bad value must be reported, and the valid swap must stay
        // silent.
        EXPECT_EQ(!log->lines.empty(), c.error);
    }
}

TEST_F(GameSettingsTest, KeysAreNamedForThePlayer) {
    // A path outside the keyboard has no name to show and gives "?".
    const std::pair<const char*, const char*> cases[] = {{"<Keyboard>/a", "A"},
                                                         {"<Keyboard>/space", "Space"},
                                                         {"<Keyboard>/leftArrow", "Left arrow"},
                                                         {"<Keyboard>/digit7", "7"},
                                                         {"<Keyboard>/rightShift", "Right shift"},
                                                         {"<Gamepad>/start", "?"}};
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(GameSettings::KeyName(path), name) << path;
    }
}

TEST_F(GameSettingsTest, TheCharactersActionsAnswerToTheChosenKeysAndTheArrows) {
    PlayerAction::Keys keys;
    keys.left = "<Keyboard>/q";
    // Right is left unset here and keeps whatever default Keys gives it.
    keys.jump = "<Keyboard>/w";
    PlayerAction action(PlayerAction::CreateAsset(keys));
    action.Enable();
    float moved = 0.0f;
    int jumps = 0;
    action.Move().Movement().performed.Add(
        [&](const engine::InputAction::CallbackContext& c) { moved = c.ReadValue<engine::Vector2>().x; });
    action.Move().Jump().started.Add([&](const engine::InputAction::CallbackContext&) { ++jumps; });
    // The Tick between press and release gives the key a frame in which it is down; the second
    // Tick lets the release be seen before the next tap.
    const auto tap = [](const char* path) {
        engine::InputDevices::Press(path);
        engine::Engine::Instance().Tick(1.0f / 60.0f);
        engine::InputDevices::Release(path);
        engine::Engine::Instance().Tick(1.0f / 60.0f);
    };
    engine::InputDevices::Press("<Keyboard>/q");
    engine::Engine::Instance().Tick(1.0f / 60.0f);
    EXPECT_LT(moved, 0.0f) << "the chosen key";
    engine::InputDevices::Release("<Keyboard>/q");
    engine::Engine::Instance().Tick(1.0f / 60.0f);
    // The callback only overwrites this value when movement is performed, so it is zeroed by hand;
    // anything else afterwards must come from the old key.
    moved = 0.0f;
    engine::InputDevices::Press("<Keyboard>/a");
    engine::Engine::Instance().Tick(1.0f / 60.0f);
    EXPECT_EQ(moved, 0.0f) << "the old key no longer moves";
    engine::InputDevices::Release("<Keyboard>/a");
    tap("<Keyboard>/w");
    tap("<Keyboard>/space");
    tap("<Keyboard>/upArrow");
    EXPECT_EQ(jumps, 2) << "w and the up arrow jump, space no longer";
}

} // namespace
