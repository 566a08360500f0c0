/*
 * Puts a level background on the scene's renderer; with no renderer it logs an error and changes
 * nothing.
 */
#include "gameplay/bg_manager.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/sprite_collection.hpp"

#include "engine/log.hpp"
#include "engine/render/sprite_renderer.hpp"

void BGManager::SetInfo(int bg) {
    engine::SpriteRenderer* picture = _renderer.Get();
    if (picture == nullptr) {
        engine::Log::Error("BGManager: no background renderer");
        return;
    }
    picture->sprite = GameManager::Instance().spriteCollection->GetBg(bg);
}
