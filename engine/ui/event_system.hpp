#pragma once

#include "engine/input/pointer_event.hpp"
#include "engine/math/vector2.hpp"
#include "engine/object.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/raycast_result.hpp"
#include "engine/ui/ui_draw_item.hpp"

#include <deque>
#include <vector>

namespace engine {

class SceneObject;

// Routes the pointers to the UI (the leading one and further fingers, each
// on its own, told apart by their ids). It listens to the input system's pointer
// events (created with the first canvas) and, on each:
//   press   — hit-tests the screen point; the press goes to the nearest
//             object from the topmost hit upwards that has a pointer-down
//             handler (else a click handler); the drag target is the
//             nearest with a drag handler;
//   move    — past the drag threshold, begins a drag; when the drag target
//             is not the pressed object, the press is taken away (it gets
//             pointer-up and no click); then drag events;
//   release — pointer-up to the pressed object, a click when the release
//             is over that same object, end-drag to the drag target.
// The hit test considers hit-testable graphics of enabled overlay canvases
// that have an enabled GraphicRaycaster, skips those whose canvas groups
// do not block raycasts, and picks the topmost in draw order (higher
// sorting order first, then later in the hierarchy). Handlers are called
// on every enabled component of the chosen object.
class EventSystem final {
public:
    static EventSystem& Instance();

    // Every hit under the point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    // The topmost hit, or an invalid result.
    RaycastResult RaycastTop(Vector2 screenPoint) const;
    // The current pointer position is over a hit-testable graphic.
    bool IsPointerOverGameObject() const;
    // The object a tap at each point would click (the nearest object from
    // the topmost hit upwards with a click handler), with that hit's draw
    // depth; an absent object where nothing would be clicked. One hit test
    // of the screen serves every point.
    struct ClickTarget {
        Ref<SceneObject> object;
        int depth = -1;
    };
    void ClickTargetsAt(const std::vector<Vector2>& screenPoints, std::vector<ClickTarget>& out) const;
    // Presses `target` as a tap on it would: pointer-down, pointer-up and
    // click handlers, in that order, so the press looks, sounds and counts
    // like a pointer's. Nothing while a pointer press is under way.
    void Submit(SceneObject& target);
    // The object holding the leading pointer's press, or nullptr.
    SceneObject* currentPressed() const;

    // Pixels a press must move before it becomes a drag.
    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // Feeds one pointer event (the input system does this).
    void HandlePointer(const PointerEvent& e);
    // Forgets the current press (Engine::Reset).
    void Reset();

private:
    // One pointer's press: the leading one (id 0) and any further fingers,
    // each pressing, dragging and clicking on its own.
    struct Track {
        PointerEventData data;
        bool pressed = false;
    };
    EventSystem();
    Track& TrackOf(int pointerId);
    void Press(Track& track, Vector2 position);
    void Move(Track& track, Vector2 position);
    void Release(Track& track, Vector2 position);

    // A deque: a new pointer's track never moves the ones a handler runs on.
    std::deque<Track> tracks_;
    float dragThreshold_ = 10.0f;
    mutable std::vector<UIDrawItem> scratch_;
};

} // namespace engine
