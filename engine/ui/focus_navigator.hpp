#pragma once

#include "engine/input/control_path.hpp"
#include "engine/object.hpp"
#include "engine/subsystem.hpp"
#include "engine/time.hpp"
#include "engine/ui/focus_geometry.hpp"
#include "engine/ui/focus_ring.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class Button;
class FocusScope;
class SceneObject;

// Keyboard and controller control of the panels. Of the enabled focus
// scopes, the one whose reachable button is drawn on top takes input; one of
// its buttons holds the focus (its main button first). Each key change is
// taken as the input poll applies it, before the game's actions see it, so
// a key acts on the screen the player saw:
//   arrows, the dpad, the left stick  move the focus to the nearest button
//                                      that way (FocusGeometry);
//   Enter, Space, controller south     press the focused button;
//   Esc, controller east               the scope's way back, when it has one.
// The focus ring shows only once a key or controller moved or pressed, and
// goes at the next pointer press, so pointer players never see it. Presses
// go through the event system's pointer handlers (EventSystem::Submit), so
// sounds, the trace and panel logic are the same as for a tap. Nothing
// reacts to the keys an input capture (a full-screen advertisement) takes.
class FocusNavigator final : public Subsystem {
public:
    using Direction = FocusGeometry::Direction;

    // Registered with the engine on first use (the first scope).
    static FocusNavigator& Instance();

    // What the keys and controller do; also for tests. Each first finds the
    // scope taking input now. Move shows a hidden focus where it is instead
    // of moving it; Submit presses (and shows) the focus.
    void Move(Direction direction);
    void Submit();
    // True when the scope taking input had a way back (and took it).
    bool Back();
    void Hide();

    bool visible() const { return visible_; }
    // The button holding the focus, or nullptr (no scope takes input).
    Button* focused() const { return focused_.Get(); }
    // The scope taking input as of the last look, or nullptr.
    FocusScope* activeScope() const { return scope_.Get(); }
    // Whether Esc or east would do something here now: a pause menu or a
    // map menu opens on those keys only while this is false...
    bool HasBackAction();
    // ...and not in the frame a key took a panel's way back (keys reach the
    // focus before the input actions, so an action on Esc sees the panel
    // already closed).
    bool backTakenThisFrame() const { return backFrame_ == Time::frameCount; }
    // Looks again at what is on screen (the input poll does this while the
    // focus shows).
    void Refresh();

    void Register(FocusScope& scope);
    void Unregister(FocusScope& scope);

    void PollInput() override;
    void Clear() override;

private:
    FocusNavigator();
    struct Candidate {
        Ref<Button> button;
        Ref<FocusScope> scope;
        Rect rect;
        int depth = -1;
    };
    // A key, button or stick changed (before the actions see it).
    void OnControl(ControlRef ref);
    void Focus(Button* button);
    void PlaceRing();
    Button* PickBack(const FocusScope& scope) const;
    // Where the focus goes in `scope` when no main button can take it.
    Button* Fallback(const FocusScope& scope) const;
    bool Reachable(const Button* button) const;

    std::vector<Ref<FocusScope>> scopes_;
    std::vector<Candidate> candidates_; // of the scope taking input
    Ref<FocusScope> scope_;
    Ref<Button> focused_;
    FocusRing ring_;
    bool visible_ = false;
    // The player moved the focus in the scope taking input (else it keeps
    // to the main button).
    bool movedByPlayer_ = false;
    // The active scope's main buttons as last seen: a change sends the focus
    // to the new main button.
    int mainVersion_ = -1;
    // The controls whose press this frame has been acted on.
    std::vector<const char*> handled_;
    int64_t handledFrame_ = -1;
    int64_t backFrame_ = -1;
    bool stickArmed_ = true;
};

} // namespace engine
