#pragma once

#include "ui/i_ui_manager.hpp"
#include "ui/ui_background.hpp"
#include "ui/ui_background_queue.hpp"
#include "ui/ui_element.hpp"

#include "core/singleton.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"

namespace Zelmar::UI {

// A singleton panel manager that lends pooled backgrounds to the panels
// below it. The pool is filled when the manager wakes, before any panel
// starts: one hidden copy of the background template plus the template
// itself. It grows by one copy whenever all are lent and never shrinks.
template <class T>
class UIManagerSingleton : public Zelmar::Core::Singleton<T>, public IUiManager {
public:
    // The singleton's set-up on wake.
    void Init() override { InitBackgroundQueue(1); }

    void InitBackgroundQueue(int initCount) override {
        if (!isUseBackground) {
            return;
        }
        if (!background) {
            engine::Log::Error("No background attached");
            return;
        }
        backgroundQueue.Create();
        for (int i = 0; i < initCount; ++i) {
            if (UIBackground* copy = UIBackgroundQueue::CreateHiddenCopy(*background, this->transform())) {
                backgroundQueue.Enqueue(copy);
            }
        }
        UIBackgroundQueue::HideInstantly(*background);
        backgroundQueue.Enqueue(background.Get());
    }

    // nullptr only when the manager has no pool (no template, or
    // backgrounds switched off), which the panels take as "no background".
    UIBackground* GetBackgroundPanel() override {
        if (!backgroundQueue.Created()) {
            return nullptr;
        }
        // Entries destroyed while idle are dropped, so an empty result
        // means "all lent" and a new copy joins the pool.
        if (UIBackground* idle = backgroundQueue.Dequeue()) {
            return idle;
        }
        if (!background) {
            return nullptr;
        }
        if (UIBackground* copy = UIBackgroundQueue::CreateHiddenCopy(*background, this->transform())) {
            backgroundQueue.Enqueue(copy);
        }
        return backgroundQueue.Dequeue();
    }

    void HideBackgroundPanel(UIBackground* bg, bool instantAction) override {
        if (!bg) {
            return;
        }
        if (UIElement* element = bg->UiElement()) {
            element->Hide(instantAction);
        }
        backgroundQueue.Enqueue(bg);
    }

    bool isUseBackground = true;
    // The authored background, a child of the manager's object.
    engine::Ref<UIBackground> background;
    UIBackgroundQueue backgroundQueue;

protected:
    UIManagerSingleton() = default;
};

} // namespace Zelmar::UI
