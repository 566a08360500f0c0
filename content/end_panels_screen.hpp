#pragma once

namespace engine {
class Transform;
}
class UIMainManager;

// Places the panels around a level's start and end (win, lose, revive, the
// booster choice and the booster gift) under `parent` and hands them to the
// UI manager.
class EndPanelsScreen final {
public:
    static void Build(engine::Transform& parent, UIMainManager& manager);
};
