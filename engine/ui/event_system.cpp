#include "engine/ui/event_system.hpp"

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
        if (Component* c = r.Get(); c && ComponentEnabled(*c)) {
            call(*dynamic_cast<T*>(c));
        }
    }
}

} // namespace

EventSystem& EventSystem::Instance() {
    static EventSystem* instance = new EventSystem();
    return *instance;
}

EventSystem::EventSystem() {
    InputSystem::Instance().pointerEvents().Add([this](const PointerEvent& e) { HandlePointer(e); });
}

void EventSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& out) const {
    out.clear();
    CanvasDrawOrder::Collect(scratch_);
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
    out.assign(points.size(), ClickTarget{});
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
            out[k].object = FindHandler<IPointerClickHandler>(&item.graphic->gameObject());
            out[k].depth = static_cast<int>(i);
            break;
        }
    }
}

void EventSystem::Submit(SceneObject& target) {
    if (pressed_ || !target.IsAlive()) {
        return;
    }
    PointerEventData data;
    if (const auto* rect = dynamic_cast<const RectTransform*>(&target.transform())) {
        data.position = rect->ScreenRect().center();
        data.pressPosition = data.position;
    }
    data.eligibleForClick = true;
    data.pointerPress = &target;
    data.rawPointerPress = &target;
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
    Canvas::RefreshRootCanvases();
    return RaycastTop(InputState::Current().pointerPosition()).isValid();
}

void EventSystem::HandlePointer(const PointerEvent& e) {
    Canvas::RefreshRootCanvases();
    switch (e.kind) {
    case PointerEventKind::Down:
        Press(e.position);
        break;
    case PointerEventKind::Move:
        Move(e.position);
        break;
    case PointerEventKind::Up:
        Release(e.position);
        break;
    }
}

void EventSystem::Press(Vector2 position) {
    if (pressed_) {
        Release(position);
    }
    pressed_ = true;
    data_ = PointerEventData{};
    data_.position = position;
    data_.pressPosition = position;
    data_.eligibleForClick = true;
    data_.pointerCurrentRaycast = RaycastTop(position);
    data_.pointerPressRaycast = data_.pointerCurrentRaycast;
    SceneObject* hit = data_.pointerCurrentRaycast.gameObject.Get();
    data_.rawPointerPress = hit;
    SceneObject* pressTarget = FindHandler<IPointerDownHandler>(hit);
    data_.pointerDrag = FindHandler<IDragHandler>(hit);
    if (pressTarget) {
        data_.pointerPress = pressTarget;
        Execute<IPointerDownHandler>(pressTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    } else {
        data_.pointerPress = FindHandler<IPointerClickHandler>(hit);
    }
}

void EventSystem::Move(Vector2 position) {
    if (!pressed_) {
        return;
    }
    data_.delta = position - data_.position;
    data_.position = position;
    data_.pointerCurrentRaycast = RaycastTop(position);
    SceneObject* drag = data_.pointerDrag.Get();
    if (!drag) {
        return;
    }
    if (!data_.dragging && (position - data_.pressPosition).Magnitude() >= dragThreshold_) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        data_.dragging = true;
    }
    if (!data_.dragging) {
        return;
    }
    SceneObject* press = data_.pointerPress.Get();
    if (press && press != drag) {
        // The drag takes the press: the pressed button lets go without a click.
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.eligibleForClick = false;
        data_.pointerPress = nullptr;
        data_.rawPointerPress = nullptr;
    }
    if (SceneObject* d = data_.pointerDrag.Get()) {
        Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data_); });
    }
}

void EventSystem::Release(Vector2 position) {
    if (!pressed_) {
        return;
    }
    data_.delta = position - data_.position;
    data_.position = position;
    data_.pointerCurrentRaycast = RaycastTop(position);
    SceneObject* press = data_.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    SceneObject* clickTarget =
        FindHandler<IPointerClickHandler>(data_.pointerCurrentRaycast.gameObject.Get());
    if (press && data_.pointerPress.Get() == press && press == clickTarget && data_.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging) {
        if (SceneObject* d = data_.pointerDrag.Get()) {
            Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
        }
    }
    pressed_ = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
    data_.eligibleForClick = false;
}

void EventSystem::Reset() {
    pressed_ = false;
    data_ = PointerEventData{};
}

} // namespace engine
