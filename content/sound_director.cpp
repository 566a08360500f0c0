/*
 * Turns named sound cues and game events into audio calls and picks the music for the current
 * scene. Settings are read once at waking and fill a table of cues and a table of tracks. While
 * enabled, the cue listener and the event handlers all end in Play, which looks the cue up, works
 * out its pitch and may duck the music. Separately, each update compares the scene on screen with
 * the one whose music was last started and switches once the new scene has held long enough.
 */
#include "content/sound_director.hpp"

#include "core/event_manager.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/time.hpp"
#include "gameplay/add_coint_event.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/use_booster_event.hpp"
#include "gameplay/win_game_event.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr const char* SETTINGS_FILE = "sound/effects.json";
constexpr double SCENE_SETTLE_SECONDS = 0.25;

using engine::JsonReader;
constexpr JsonReader::Need OPTIONAL = JsonReader::Need::Optional;
const JsonReader::NumberRange SHARE = JsonReader::NumberRange::Between(0.0, 1.0);
const JsonReader::NumberRange NOT_NEGATIVE = JsonReader::NumberRange::AtLeast(0.0);

} // namespace

SoundDirector::SoundDirector() {
    // Before the game's own behaviours, so a cue raised while they wake
    // already has a listener.
    SetExecutionOrder(-4990);
}

void SoundDirector::Awake() { LoadSettings(); }

// Without the file both tables stay empty: Play then uses the default cue settings, and MusicFor
// returns an empty name for every scene.
void SoundDirector::LoadSettings() {
    std::optional<std::string> text = engine::Resources::ReadText(SETTINGS_FILE);
    if (!text) {
        return;
    }
    std::vector<engine::JsonFault> faults;
    JsonReader reader(SETTINGS_FILE, faults);
    // Faults are gathered during the whole read and logged afterwards, so one bad value does not
    // hide the next.
    ReadSettings(reader, *text);
    // A bad value keeps its default; the sound plays on either way.
    for (const engine::JsonFault& fault : faults) {
        engine::Log::Warning("Sound settings " + fault.Text());
    }
}

// Fills the tables and the volumes in three independent parts: effects, music and director. Text
// that does not parse changes nothing, while a missing part leaves only its own settings at their
// defaults.
void SoundDirector::ReadSettings(engine::JsonReader& reader, std::string_view text) {
    const std::optional<nlohmann::json> doc = reader.Parse(text);
    if (!doc) {
        return;
    }
    if (const nlohmann::json* effects = reader.Object(*doc, "", "effects", OPTIONAL)) {
        for (auto it = effects->begin(); it != effects->end(); ++it) {
            // Starts from the defaults, so a play block needs to give only what differs. An effect
            // without that block is still stored, which also puts its clip into the loading loop
            // below.
            Cue cue;
            const std::string where = JsonReader::Join("/effects", it.key());
            if (const nlohmann::json* play = reader.Object(*it, where, "play", OPTIONAL)) {
                const std::string at = JsonReader::Join(where, "play");
                reader.Float(*play, at, "volume", cue.volume, OPTIONAL, SHARE);
                reader.Float(*play, at, "duck", cue.duck, OPTIONAL, NOT_NEGATIVE);
                // No range is set here, unlike for the other values: a negative step makes a chain
                // fall in pitch instead of rise.
                reader.Float(*play, at, "pitchStep", cue.pitchStep, OPTIONAL);
                reader.Int(*play, at, "pitchSteps", cue.pitchSteps, OPTIONAL,
                           JsonReader::IntRange::AtLeast(0));
                reader.Float(*play, at, "chainSeconds", cue.chainSeconds, OPTIONAL, NOT_NEGATIVE);
            }
            cues_[it.key()] = cue;
        }
    }
    engine::AudioSystem& audio = engine::AudioSystem::Instance();
    // Read every clip now, so the first jump of a level does not wait on the
    // disk and a missing file is reported at the start.
    for (const auto& entry : cues_) {
        audio.Clip(entry.first);
    }
    if (const nlohmann::json* music = reader.Object(*doc, "", "music", OPTIONAL)) {
        // The keys are the track names; their values are not read here.
        for (auto it = music->begin(); it != music->end(); ++it) {
            audio.Clip(it.key());
        }
    }
    const nlohmann::json* director = reader.Object(*doc, "", "director", OPTIONAL);
    if (director == nullptr) {
        return;
    }
    const std::string at = "/director";
    reader.Float(*director, at, "musicFadeSeconds", fadeSeconds_, OPTIONAL, NOT_NEGATIVE);
    reader.Float(*director, at, "duckDepth", duckDepth_, OPTIONAL, SHARE);
    // Begins with the volume now in use and writes back only when the reader reports a value, so
    // leaving the key out keeps the audio system's own setting.
    float musicVolume = audio.musicVolume();
    if (reader.Float(*director, at, "musicVolume", musicVolume, OPTIONAL, SHARE)) {
        audio.SetMusicVolume(musicVolume);
    }
    float effectsVolume = audio.effectsVolume();
    if (reader.Float(*director, at, "effectsVolume", effectsVolume, OPTIONAL, SHARE)) {
        audio.SetEffectsVolume(effectsVolume);
    }
    if (const nlohmann::json* scenes = reader.Object(*director, at, "sceneMusic", OPTIONAL)) {
        const std::string scenesAt = "/director/sceneMusic";
        // Indexing creates the entry even when the key is absent. Its string is then empty, which
        // MusicFor returns just as it does for a scene with no entry.
        reader.String(*scenes, scenesAt, "map", music_[MusicScene::Map], OPTIONAL);
        reader.String(*scenes, scenesAt, "level", music_[MusicScene::Level], OPTIONAL);
        reader.String(*scenes, scenesAt, "boss", music_[MusicScene::Boss], OPTIONAL);
    }
}

std::string SoundDirector::MusicFor(MusicScene scene) const {
    auto it = music_.find(scene);
    return it == music_.end() ? std::string() : it->second;
}

void SoundDirector::OnEnable() {
    // The listener holds a plain pointer to this object, so OnDisable has to clear it before the
    // object goes away. Each bus listener added here likewise needs its removal there.
    engine::SoundCue::SetListener([this](std::string_view cue) { Play(cue); });
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    bus.AddListener(this, &SoundDirector::WinGameHandle);
    bus.AddListener(this, &SoundDirector::EndGameHandle);
    bus.AddListener(this, &SoundDirector::UseBoosterHandle);
    bus.AddListener(this, &SoundDirector::AddCoinHandle);
}

void SoundDirector::OnDisable() {
    engine::SoundCue::SetListener({});
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    bus.RemoveListener(this, &SoundDirector::WinGameHandle);
    bus.RemoveListener(this, &SoundDirector::EndGameHandle);
    bus.RemoveListener(this, &SoundDirector::UseBoosterHandle);
    bus.RemoveListener(this, &SoundDirector::AddCoinHandle);
}

// Cues raised by name and the event handlers below both come through here, so the settings file
// tunes them alike.
void SoundDirector::Play(std::string_view name) {
    Cue cue;
    if (auto it = cues_.find(name); it != cues_.end()) {
        cue = it->second;
    }
    float pitch = 1.0f;
    // Cues without a pitch step skip this block, so they neither rise nor break a chain that
    // another cue has going.
    if (cue.pitchStep != 0.0f) {
        // Real time: a chain keeps rising through a slowed-down moment.
        const double now = engine::Time::unscaledTime;
        // The gap is measured from the previous play, not from the start of the chain, and only
        // one cue can be in a chain at a time. With pitchStep 0.05, pitchSteps 3 and chainSeconds
        // 1, plays at 0, 0.5, 1.0, 1.5 and 2.0 s get pitches 1.0, 1.05, 1.10, 1.15 and 1.15. A
        // play at 3.5 s starts again at 1.0.
        if (chainCue_ == name && now - chainTime_ <= cue.chainSeconds) {
            chainLength_ = std::min(chainLength_ + 1, cue.pitchSteps);
        } else {
            chainLength_ = 0;
        }
        chainCue_ = std::string(name);
        chainTime_ = now;
        pitch = 1.0f + cue.pitchStep * static_cast<float>(chainLength_);
    }
    engine::AudioSystem& audio = engine::AudioSystem::Instance();
    audio.PlayEffect(name, cue.volume, pitch);
    // The depth is shared by all cues; each cue sets only how long the duck lasts.
    if (cue.duck > 0.0f) {
        audio.Duck(duckDepth_, cue.duck);
    }
}

SoundDirector::MusicScene SoundDirector::CurrentScene() const {
    if (UIMainManager::HasInstance()) {
        // The map is tested first because a game controller may exist while the map is showing; in
        // the other order the level music would win.
        if (const ChapterPanel* map = UIMainManager::Instance().chapterPanel.Get(); map && map->IsVisible()) {
            return MusicScene::Map;
        }
    }
    if (GameController::HasInstance()) {
        return GameController::Instance().currentLevel.LevelType == LevelType::Boss_Level ? MusicScene::Boss
                                                                                          : MusicScene::Level;
    }
    return MusicScene::None;
}

void SoundDirector::Update() {
    const MusicScene scene = CurrentScene();
    const double now = engine::Time::unscaledTime;
    // Any change restarts the wait. If a level gives way to the map at 10.0 s and is back at 10.1
    // s, the pending scene equals the playing one again and the track goes on untouched. If the
    // map stays, its music starts at the first update from 10.25 s on.
    if (scene != pendingScene_) {
        pendingScene_ = scene;
        pendingSince_ = now;
    }
    // Comparing with the playing scene keeps PlayMusic from being called every frame. It also
    // means that going from one ordinary level to the next does not restart the track.
    if (pendingScene_ != scene_ && now - pendingSince_ >= SCENE_SETTLE_SECONDS) {
        scene_ = pendingScene_;
        engine::AudioSystem::Instance().PlayMusic(MusicFor(scene_), fadeSeconds_);
    }
}

void SoundDirector::WinGameHandle(const WinGameEvent& /*record*/) { Play("level_won"); }

void SoundDirector::EndGameHandle(const EndGameEvent& record) {
    // Leaving a level by choice is not a defeat, so it makes no sound here.
    if (!record.leftByPlayer) {
        Play("level_lost");
    }
}

void SoundDirector::UseBoosterHandle(const UseBoosterEvent& record) {
    // Any other slot stays silent; a new booster needs its own branch to be heard.
    if (record.idSlotBooster == UseBoosterEvent::SHIELD_SLOT) {
        Play("shield_on");
    } else if (record.idSlotBooster == UseBoosterEvent::BONUS_COIN_SLOT) {
        Play("double_diamond_on");
    }
}

void SoundDirector::AddCoinHandle(const AddCointEvent& /*record*/) { Play("coins"); }
