/*
 * Refreshes the selectables ahead of the canvas update, and clears shared UI state.
 */
#include "engine/ui/ui_system.hpp"

#include "engine/engine.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/sprites.hpp"

namespace engine {

UISystem& UISystem::Instance() {
    // The initializer of a static runs once, so the engine is given this subsystem a single time,
    // at the first call.
    static UISystem* instance = [] {
        auto* s = new UISystem();
        Engine::Instance().AddSubsystem(s);
        return s;
    }();
    return *instance;
}

void UISystem::Render() {
    Selectable::RefreshAfterChanges();
    Canvas::ForceUpdateCanvases();
}

void UISystem::Clear() {
    EventSystem::Instance().Reset();
    Sprites::Clear();
    Screen::Reset();
}

} // namespace engine
