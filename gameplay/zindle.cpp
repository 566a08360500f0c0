/*
 * Runs the base setup, then raises the attack sound on each SetInfo.
 */
#include "gameplay/zindle.hpp"

#include "engine/audio/sound_cue.hpp"

void Zindle::SetInfo(TrapType trapType, float duration, bool rotate) {
    Trap::SetInfo(trapType, duration, rotate);
    engine::SoundCue::Raise("attack_zindle");
}
