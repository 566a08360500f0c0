#pragma once

#include "engine/behaviour.hpp"

#include <map>
#include <string>
#include <string_view>

namespace engine {
class JsonReader;
}

class AddCointEvent;
class EndGameEvent;
class UseBoosterEvent;
class WinGameEvent;

// The game's ears: turns the moments the game names (sound cues raised where
// they happen, and the bus events of a level) into effects, and keeps the
// music matched to what is on screen (chapter map, level, boss level),
// cross-fading between tracks. How loud each effect plays, which ones duck
// the music and for how long, and the rising pitch of a diamond chain are
// read from the "play" blocks and the "director" section of
// data/sound/effects.json, beside the parameters the effects are made from.
class SoundDirector final : public engine::Behaviour {
public:
    // How one cue plays.
    struct Cue {
        float volume = 1.0f;
        // Seconds the music ducks for (0: it does not).
        float duck = 0.0f;
        // A cue repeated within chainSeconds rises by pitchStep each time,
        // up to pitchSteps steps (consecutive diamonds).
        float pitchStep = 0.0f;
        int pitchSteps = 0;
        float chainSeconds = 0.0f;
    };
    enum class MusicScene { None, Map, Level, Boss };

    SoundDirector();

    // Plays the effect named `cue` as its data says; an unknown name plays
    // the clip of that name at full volume.
    void Play(std::string_view cue);
    MusicScene musicScene() const { return scene_; }
    // The track for a scene ("" for None).
    std::string MusicFor(MusicScene scene) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void LoadSettings();
    void ReadSettings(engine::JsonReader& reader, std::string_view text);
    MusicScene CurrentScene() const;

    void WinGameHandle(const WinGameEvent& record);
    void EndGameHandle(const EndGameEvent& record);
    void UseBoosterHandle(const UseBoosterEvent& record);
    void AddCoinHandle(const AddCointEvent& record);

    std::map<std::string, Cue, std::less<>> cues_;
    std::map<MusicScene, std::string> music_;
    float fadeSeconds_ = 1.2f;
    float duckDepth_ = 0.35f;
    MusicScene scene_ = MusicScene::None;
    // A scene must hold this long before its music starts, so a panel that
    // shows for a frame while another takes over does not start a track.
    MusicScene pendingScene_ = MusicScene::None;
    double pendingSince_ = 0.0;
    // The chain of one rising cue: when it last played and how far it rose.
    std::string chainCue_;
    double chainTime_ = -1.0e9;
    int chainLength_ = 0;
};
