/*
 * Keeps the fingers that are down, keyed by pointerId, and raises the finger events from that
 * list. HandlePointer changes the list before it calls listeners, so a new finger is already held
 * in OnFingerDown and a lifted one is gone in OnFingerUp. EndPoll belongs after the poll's pointer
 * events.
 */
#include "engine/input/touch.hpp"

#include "engine/time.hpp"

#include <algorithm>

namespace engine {

namespace {
std::vector<Finger>& Held() {
    static std::vector<Finger> fingers;
    return fingers;
}
} // namespace

const std::vector<Finger>& Touch::fingers() {
    return Held();
}

void Touch::HandlePointer(const PointerEvent& e) {
    auto& held = Held();
    auto it = std::find_if(held.begin(), held.end(), [&](const Finger& f) { return f.index == e.pointerId; });
    switch (e.kind) {
    case PointerEventKind::Down: {
        // A second press of a held pointer is ignored, which keeps its start position and time.
        if (it != held.end()) {
            return;
        }
        Finger f;
        f.index = e.pointerId;
        f.screenPosition = f.lastScreenPosition = f.startScreenPosition = e.position;
        f.downTime = Time::unscaledTime;
        held.push_back(f);
        Finger copy = f; // listeners may touch the list
        OnFingerDown.Invoke(copy);
        break;
    }
    case PointerEventKind::Move:
        if (it != held.end()) {
            it->screenPosition = e.position;
        }
        break;
    case PointerEventKind::Up: {
        if (it == held.end()) {
            return;
        }
        it->screenPosition = e.position;
        // Copied before the erase, which invalidates the iterator.
        Finger copy = *it;
        held.erase(it);
        OnFingerUp.Invoke(copy);
        break;
    }
    }
}

void Touch::EndPoll() {
    // Copies: a listener may change what is held.
    std::vector<Finger> now = Held();
    for (const Finger& f : now) {
        OnFingerUpdate.Invoke(f);
    }
    // This must follow the updates: until then the two positions differ by the movement of this
    // poll.
    for (Finger& f : Held()) {
        f.lastScreenPosition = f.screenPosition;
    }
}

void Touch::Reset() {
    Held().clear();
    OnFingerDown.Clear();
    OnFingerUp.Clear();
    OnFingerUpdate.Clear();
}

} // namespace engine
