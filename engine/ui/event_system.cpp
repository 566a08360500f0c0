/*
 * Turns pointer events into calls on UI handler components. HandlePointer finds the track of the
 * pointer's id and passes it to Press, Move or Release, which hit-test the draw list, look up the
 * parent chain for a handler and call it. The track carries the press and drag targets from one
 * event to the next, so an Up or Move without a Down before it does nothing. Handlers may destroy
 * objects or reset the system, so targets are held as Refs and looked up again after calls.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/behaviour.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/input_system.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_draw_order.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/i_begin_drag_handler.hpp"
#include "engine/ui/i_drag_handler.hpp"
#include "engine/ui/i_end_drag_handler.hpp"
#include "engine/ui/i_pointer_click_handler.hpp"
#include "engine/ui/i_pointer_down_handler.hpp"
#include "engine/ui/i_pointer_up_handler.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// A behaviour answers for its own enabled state; a component of another kind counts as enabled
// while its object is active in the hierarchy.
bool ComponentEnabled(const Component& c) {
    if (!c.IsAlive()) {
        return false;
    }
    if (const auto* b = ComponentCast<const Behaviour>(&c)) {
        return b->isActiveAndEnabled();
    }
    return c.gameObject().activeInHierarchy();
}

template <class T> bool HasHandler(const SceneObject& o) {
    for (const auto& c : o.components()) {
        // The handler interfaces are separate from Component, so only a dynamic_cast can tell
        // whether a component implements one.
        if (dynamic_cast<T*>(c.get()) && ComponentEnabled(*c)) {
            return true;
        }
    }
    return false;
}

// The nearest object from `start` upwards with an enabled T.
template <class T> SceneObject* FindHandler(SceneObject* start) {
    for (SceneObject* o = start; o;) {
        if (o->IsAlive() && HasHandler<T>(*o)) {
            return o;
        }
        Transform* p = o->transform().parent();
        o = p ? &p->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls `call` on every enabled T of the object. The handlers are gathered
// first: one of them may add or destroy components.
template <class T, class F> void Execute(SceneObject* o, F call) {
    if (!o || !o->IsAlive()) {
        return;
    }
    std::vector<Ref<Component>> targets;
    for (const auto& c : o->components()) {
        if (dynamic_cast<T*>(c.get()) && ComponentEnabled(*c)) {
            targets.emplace_back(c.get());
        }
    }
    for (auto& r : targets) {
        // Checked again just before the call, because an earlier handler in this loop may have
        // destroyed or disabled this one.
        if (Component* c = r.Get(); c && ComponentEnabled(*c)) {
            call(*dynamic_cast<T*>(c));
        }
    }
}

} // namespace

EventSystem& EventSystem::Instance() {
    // Never deleted, so the pointer listener that captures `this` stays valid until the process
    // ends.
    static EventSystem* instance = new EventSystem();
    return *instance;
}

EventSystem::EventSystem() {
    InputSystem::Instance().pointerEvents().Add([this](const PointerEvent& e) { HandlePointer(e); });
}

void EventSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& out) const {
    out.clear();
    // The scratch list is shared with ClickTargetsAt and refilled by each call, so its items must
    // not be kept past the next hit test.
    CanvasDrawOrder::Collect(scratch_);
    // The list runs back to front, so counting down yields the topmost hit first; the index
    // doubles as the hit's depth.
    for (size_t i = scratch_.size(); i-- > 0;) {
        const UIDrawItem& item = scratch_[i];
        if (!item.overlay || !item.raycaster || !item.blocksRaycasts || !item.graphic->raycastTarget()) {
            continue;
        }
        if (item.clipped && !item.clip.Contains(p)) {
            continue;
        }
        if (!item.graphic->ContainsScreenPoint(p)) {
            continue;
        }
        RaycastResult r;
        r.graphic = item.graphic;
        r.gameObject = &item.graphic->gameObject();
        r.sortingOrder = item.sortingOrder;
        r.depth = static_cast<int>(i);
        r.screenPosition = p;
        out.push_back(r);
    }
}

RaycastResult EventSystem::RaycastTop(Vector2 p) const {
    std::vector<RaycastResult> hits;
    RaycastAll(p, hits);
    return hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::ClickTargetsAt(const std::vector<Vector2>& points, std::vector<ClickTarget>& out) const {
    // Resets old results and keeps one entry per point, so out[k] belongs to points[k] and a point
    // that hits nothing keeps depth -1.
    out.assign(points.size(), ClickTarget{});
    // Collecting the draw order walks every canvas: not for no points (a
    // key pressed in play, where no panel has a button to focus).
    if (points.empty()) {
        return;
    }
    CanvasDrawOrder::Collect(scratch_);
    for (size_t k = 0; k < points.size(); ++k) {
        const Vector2 p = points[k];
        for (size_t i = scratch_.size(); i-- > 0;) {
            const UIDrawItem& item = scratch_[i];
            if (!item.overlay || !item.raycaster || !item.blocksRaycasts || !item.graphic->raycastTarget()) {
                continue;
            }
            if (item.clipped && !item.clip.Contains(p)) {
                continue;
            }
            if (!item.graphic->ContainsScreenPoint(p)) {
                continue;
            }
            // The topmost hit settles the point even when no click handler is found above it: the
            // object is then null but the depth is set, and graphics beneath are not tried, since
            // the top one covers them.
            out[k].object = FindHandler<IPointerClickHandler>(&item.graphic->gameObject());
            out[k].depth = static_cast<int>(i);
            break;
        }
    }
}

void EventSystem::Submit(SceneObject& target) {
    // Any pressed track counts, whichever pointer it belongs to.
    const bool pressUnderWay =
        std::any_of(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.pressed; });
    if (pressUnderWay || !target.IsAlive()) {
        return;
    }
    PointerEventData data;
    // A target without a RectTransform is still pressed, with the positions left at their
    // defaults.
    if (const auto* rect = dynamic_cast<const RectTransform*>(&target.transform())) {
        data.position = rect->ScreenRect().center();
        data.pressPosition = data.position;
    }
    data.eligibleForClick = true;
    data.pointerPress = &target;
    data.rawPointerPress = &target;
    // Each handler round may destroy the target, so it is fetched again before the next; once it
    // is gone, the remaining rounds are skipped.
    Ref<SceneObject> keep(&target);
    Execute<IPointerDownHandler>(&target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (SceneObject* o = keep.Get()) {
        Execute<IPointerUpHandler>(o, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    if (SceneObject* o = keep.Get()) {
        Execute<IPointerClickHandler>(o, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
}

bool EventSystem::IsPointerOverGameObject() const {
    // Brings the root canvases up to date before the hit test, as HandlePointer does for pointer
    // events.
    Canvas::RefreshRootCanvases();
    return RaycastTop(InputState::Current().pointerPosition()).isValid();
}

SceneObject* EventSystem::currentPressed() const {
    for (const Track& t : tracks_) {
        if (t.data.pointerId == 0) {
            return t.data.pointerPress.Get();
        }
    }
    return nullptr;
}

// Finds the pointer's track or appends one. Tracks are not removed after a release, so a returning
// id reuses its own.
EventSystem::Track& EventSystem::TrackOf(int pointerId) {
    for (Track& t : tracks_) {
        if (t.data.pointerId == pointerId) {
            return t;
        }
    }
    tracks_.emplace_back();
    tracks_.back().data.pointerId = pointerId;
    return tracks_.back();
}

void EventSystem::HandlePointer(const PointerEvent& e) {
    Canvas::RefreshRootCanvases();
    const int id = e.pointerId;
    switch (e.kind) {
    case PointerEventKind::Down:
        Press(TrackOf(id), e.position);
        break;
    case PointerEventKind::Move:
        Move(TrackOf(id), e.position);
        break;
    case PointerEventKind::Up:
        Release(TrackOf(id), e.position);
        break;
    }
}

void EventSystem::Press(Track& track, Vector2 position) {
    // A second Down without an Up first finishes the old press, so its target gets pointer-up and
    // is not left held.
    if (track.pressed) {
        Release(track, position);
    }
    track.pressed = true;
    // The id must survive the wipe, because TrackOf finds the track by it.
    const int id = track.data.pointerId;
    track.data = PointerEventData{};
    track.data.pointerId = id;
    track.data.position = position;
    track.data.pressPosition = position;
    track.data.eligibleForClick = true;
    track.data.pointerCurrentRaycast = RaycastTop(position);
    track.data.pointerPressRaycast = track.data.pointerCurrentRaycast;
    SceneObject* hit = track.data.pointerCurrentRaycast.gameObject.Get();
    track.data.rawPointerPress = hit;
    SceneObject* pressTarget = FindHandler<IPointerDownHandler>(hit);
    // Looked up apart from the press target, so a button inside a draggable list can take the
    // press while the list waits for a drag.
    track.data.pointerDrag = FindHandler<IDragHandler>(hit);
    if (pressTarget) {
        track.data.pointerPress = pressTarget;
        Execute<IPointerDownHandler>(pressTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(track.data); });
    } else {
        // A click handler alone is remembered without a call; Release compares it with what lies
        // under the pointer then.
        track.data.pointerPress = FindHandler<IPointerClickHandler>(hit);
    }
}

void EventSystem::Move(Track& track, Vector2 position) {
    if (!track.pressed) {
        return;
    }
    // Must be taken before the position is overwritten, or the delta would be zero.
    track.data.delta = position - track.data.position;
    track.data.position = position;
    track.data.pointerCurrentRaycast = RaycastTop(position);
    SceneObject* drag = track.data.pointerDrag.Get();
    if (!drag) {
        return;
    }
    // Measured from the press point, not the last move: with a threshold of 10, a press at (100,
    // 100) moved to (106, 108) has gone exactly 10 and begins the drag. Once begun, moving back
    // does not end it.
    if (!track.data.dragging && (position - track.data.pressPosition).Magnitude() >= dragThreshold_) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(track.data); });
        track.data.dragging = true;
    }
    if (!track.data.dragging) {
        return;
    }
    SceneObject* press = track.data.pointerPress.Get();
    // Happens once per drag, as pointerPress is cleared below. When one object is both press and
    // drag target it keeps the press, so it can still be clicked on release.
    if (press && press != drag) {
        // The drag takes the press: the pressed button lets go without a click.
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(track.data); });
        track.data.eligibleForClick = false;
        track.data.pointerPress = nullptr;
        track.data.rawPointerPress = nullptr;
    }
    // Fetched again, since the begin-drag or pointer-up handlers may have destroyed the drag
    // target.
    if (SceneObject* d = track.data.pointerDrag.Get()) {
        Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(track.data); });
    }
}

void EventSystem::Release(Track& track, Vector2 position) {
    if (!track.pressed) {
        return;
    }
    track.data.delta = position - track.data.position;
    track.data.position = position;
    track.data.pointerCurrentRaycast = RaycastTop(position);
    SceneObject* press = track.data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(track.data); });
    SceneObject* clickTarget =
        FindHandler<IPointerClickHandler>(track.data.pointerCurrentRaycast.gameObject.Get());
    // The pointer-up handlers have run by now, so the track is read again: if they destroyed the
    // pressed object or reset the system, pointerPress no longer matches and no click follows. A
    // release over a child of the pressed object still clicks, because the search goes upwards.
    if (press && track.data.pointerPress.Get() == press && press == clickTarget && track.data.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(track.data); });
    }
    // A press that never passed the threshold began no drag, so it gets no end-drag.
    if (track.data.dragging) {
        if (SceneObject* d = track.data.pointerDrag.Get()) {
            Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(track.data); });
        }
    }
    // Cleared only after the last handler, so they all see the full press data; the id stays for
    // reuse.
    track.pressed = false;
    track.data.pointerPress = nullptr;
    track.data.rawPointerPress = nullptr;
    track.data.pointerDrag = nullptr;
    track.data.dragging = false;
    track.data.eligibleForClick = false;
}

void EventSystem::Reset() {
    // In place: a handler that resets the engine may still be running on a track.
    for (Track& t : tracks_) {
        // The id is put back so the pointer's next event finds this track instead of adding
        // another.
        const int id = t.data.pointerId;
        t = Track{};
        t.data.pointerId = id;
    }
}

} // namespace engine
