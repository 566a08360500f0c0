#pragma once

#include "engine/behaviour.hpp"

#include <cstdint>
#include <string>

namespace engine {

// A sound on an object: a named clip (sound/<clip>.wav) played once or in a
// loop, at a volume and pitch, through the audio system's effects channel.
// Deactivating or destroying the object stops it; with playOnAwake it
// starts each time the object becomes active (a pooled copy taken again).
class AudioSource final : public Behaviour {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    // Starts the clip from its beginning (stopping this source's previous
    // sound). Does nothing while the source is not active and enabled.
    void Play();
    void Stop();
    // True from Play until the clip ends (a loop: until Stop), paused or not.
    bool isPlaying() const;
    // Apply to the sound already playing too.
    void SetVolume(float value);
    void SetPitch(float value);

protected:
    void OnEnable() override;
    void OnDisable() override;
    Component* CloneInto(SceneObject& target) const override;

private:
    uint64_t voice_ = 0;
};

} // namespace engine
