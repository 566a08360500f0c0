#pragma once

#include "core/singleton.hpp"
#include "engine/object.hpp"

namespace engine {
class SpriteRenderer;
}

// Shows the level's background picture behind the room.
class BGManager final : public Zelmar::Core::Singleton<BGManager> {
public:
    void Init() override {}
    // Shows picture `bg` of the sprite collection's level backgrounds.
    void SetInfo(int bg);

    engine::Ref<engine::SpriteRenderer> _renderer;
};
