#include "content/sound_director.hpp"

#include "core/event_manager.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_cue.hpp"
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

float Number(const nlohmann::json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

} // namespace

SoundDirector::SoundDirector() {
    // Before the game's own behaviours, so a cue raised while they wake
    // already has a listener.
    SetExecutionOrder(-4990);
}

void SoundDirector::Awake() { LoadSettings(); }

void SoundDirector::LoadSettings() {
    std::optional<std::string> text = engine::Resources::ReadText(SETTINGS_FILE);
    if (!text) {
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warning(std::string("Sound settings ") + SETTINGS_FILE + " are not a JSON object; effects play at full volume");
        return;
    }
    if (auto effects = doc.find("effects"); effects != doc.end() && effects->is_object()) {
        for (auto it = effects->begin(); it != effects->end(); ++it) {
            Cue cue;
            if (auto play = it->find("play"); play != it->end() && play->is_object()) {
                cue.volume = std::clamp(Number(*play, "volume", 1.0f), 0.0f, 1.0f);
                cue.duck = std::max(0.0f, Number(*play, "duck", 0.0f));
                cue.pitchStep = Number(*play, "pitchStep", 0.0f);
                cue.pitchSteps = std::max(0, static_cast<int>(Number(*play, "pitchSteps", 0.0f)));
                cue.chainSeconds = std::max(0.0f, Number(*play, "chainSeconds", 0.0f));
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
    if (auto music = doc.find("music"); music != doc.end() && music->is_object()) {
        for (auto it = music->begin(); it != music->end(); ++it) {
            audio.Clip(it.key());
        }
    }
    const nlohmann::json director = doc.value("director", nlohmann::json::object());
    if (!director.is_object()) {
        return;
    }
    fadeSeconds_ = std::max(0.0f, Number(director, "musicFadeSeconds", fadeSeconds_));
    duckDepth_ = std::clamp(Number(director, "duckDepth", duckDepth_), 0.0f, 1.0f);
    audio.SetMusicVolume(Number(director, "musicVolume", audio.musicVolume()));
    audio.SetEffectsVolume(Number(director, "effectsVolume", audio.effectsVolume()));
    const nlohmann::json scenes = director.value("sceneMusic", nlohmann::json::object());
    if (scenes.is_object()) {
        music_[MusicScene::Map] = scenes.value("map", "");
        music_[MusicScene::Level] = scenes.value("level", "");
        music_[MusicScene::Boss] = scenes.value("boss", "");
    }
}

std::string SoundDirector::MusicFor(MusicScene scene) const {
    auto it = music_.find(scene);
    return it == music_.end() ? std::string() : it->second;
}

void SoundDirector::OnEnable() {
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

void SoundDirector::Play(std::string_view name) {
    Cue cue;
    if (auto it = cues_.find(name); it != cues_.end()) {
        cue = it->second;
    }
    float pitch = 1.0f;
    if (cue.pitchStep != 0.0f) {
        // Real time: a chain keeps rising through a slowed-down moment.
        const double now = engine::Time::unscaledTime;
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
    if (cue.duck > 0.0f) {
        audio.Duck(duckDepth_, cue.duck);
    }
}

SoundDirector::MusicScene SoundDirector::CurrentScene() const {
    if (UIMainManager::HasInstance()) {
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
    if (scene != pendingScene_) {
        pendingScene_ = scene;
        pendingSince_ = now;
    }
    if (pendingScene_ != scene_ && now - pendingSince_ >= SCENE_SETTLE_SECONDS) {
        scene_ = pendingScene_;
        engine::AudioSystem::Instance().PlayMusic(MusicFor(scene_), fadeSeconds_);
    }
}

void SoundDirector::WinGameHandle(const WinGameEvent& /*record*/) { Play("level_won"); }

void SoundDirector::EndGameHandle(const EndGameEvent& record) {
    if (!record.leftByPlayer) {
        Play("level_lost");
    }
}

void SoundDirector::UseBoosterHandle(const UseBoosterEvent& record) {
    if (record.idSlotBooster == UseBoosterEvent::SHIELD_SLOT) {
        Play("shield_on");
    }
}

void SoundDirector::AddCoinHandle(const AddCointEvent& /*record*/) { Play("coins"); }
