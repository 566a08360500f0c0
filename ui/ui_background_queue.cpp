/*
 * Keeps idle backgrounds in a ring buffer, where head marks the oldest entry and count says how
 * many follow it, wrapping at the end. Entries are references that can go null while queued, so
 * Count may exceed what Dequeue can still deliver. Copies are made and hidden here but not queued;
 * that is the caller's step.
 */
#include "ui/ui_background_queue.hpp"

#include "ui/ui_background.hpp"
#include "ui/ui_element.hpp"

#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"

namespace Zelmar::UI {

void UIBackgroundQueue::Create() {
    ring.assign(INITIAL_CAPACITY, nullptr);
    head = 0;
    count = 0;
    created = true;
}

// Unrolls the ring in queue order: with 3 slots and head at 2, slots 2, 0, 1 move to 0, 1, 2,
// which is why head returns to 0.
void UIBackgroundQueue::Grow() {
    std::vector<engine::Ref<UIBackground>> bigger(ring.empty() ? INITIAL_CAPACITY : ring.size() * 2);
    for (std::size_t i = 0; i < count; ++i) {
        bigger[i] = ring[(head + i) % ring.size()];
    }
    ring = std::move(bigger);
    head = 0;
}

void UIBackgroundQueue::Enqueue(UIBackground* bg) {
    if (!created) {
        Create();
    }
    if (count == ring.size()) {
        Grow();
    }
    // With 3 slots, head 2 and count 2, the new entry goes to (2 + 2) % 3 = 1. Duplicates are not
    // rejected; Contains can tell beforehand.
    ring[(head + count) % ring.size()] = bg;
    ++count;
}

UIBackground* UIBackgroundQueue::Dequeue() {
    while (count > 0) {
        UIBackground* front = ring[head].Get();
        ring[head] = nullptr;
        head = (head + 1) % ring.size();
        --count;
        if (front) {
            return front;
        }
    }
    return nullptr;
}

bool UIBackgroundQueue::Contains(const UIBackground* bg) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (ring[(head + i) % ring.size()].Get() == bg) {
            return true;
        }
    }
    return false;
}

UIBackground* UIBackgroundQueue::CreateHiddenCopy(const UIBackground& source, engine::Transform& parent) {
    engine::SceneObject* copy = engine::Instantiate(source.gameObject(), &parent);
    UIBackground* bg = copy ? copy->GetComponentInChildren<UIBackground>(true) : nullptr;
    if (!bg) {
        engine::Log::Error("The copy of background '" + source.gameObject().name + "' carries no UIBackground");
        return nullptr;
    }
    HideInstantly(*bg);
    return bg;
}

void UIBackgroundQueue::HideInstantly(UIBackground& bg) {
    // Goes through UiElement() rather than the field, which may still be unset on a fresh copy.
    if (UIElement* element = bg.UiElement()) {
        element->Hide(true);
    }
}

} // namespace Zelmar::UI
