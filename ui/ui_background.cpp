/*
 * Keeps a background's references to its element, canvas and image inside its own object tree, and
 * applies sorting order and colour to them. Both SetInfo overloads and UiElement check the
 * references on use, so they also work before Awake has run.
 */
#include "ui/ui_background.hpp"

#include "ui/ui_element.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace Zelmar::UI {

namespace {

// A reference counts only when it points into this background's own tree:
// a copy made component by component still carries the source's pointers.
template <class T>
bool InTree(const engine::Ref<T>& ref, const engine::SceneObject& root) {
    // The null test must come first, as the rest dereferences the reference.
    return ref && (&ref->gameObject() == &root || ref->transform().IsChildOf(root.transform()));
}

} // namespace

void UIBackground::Awake() {
    FindOwnParts();
    if (bgImg) {
        // The image's authored colour wins over a defaultColor set or cloned earlier; that value
        // survives only when there is no image.
        defaultColor = bgImg->color();
    }
}

UIElement* UIBackground::UiElement() {
    // The pool may hide a background before it has woken.
    if (!InTree(uiElement, gameObject())) {
        FindOwnParts();
    }
    return uiElement.Get();
}

// Each reference is checked separately, so valid ones are kept. One that points outside the tree
// is replaced even if the search finds nothing, leaving null rather than another background's
// part.
void UIBackground::FindOwnParts() {
    if (!InTree(uiElement, gameObject())) {
        uiElement = gameObject().GetComponentInChildren<UIElement>(true);
    }
    if (!InTree(canvas, gameObject())) {
        canvas = gameObject().GetComponentInChildren<engine::Canvas>(true);
    }
    if (!InTree(bgImg, gameObject())) {
        bgImg = gameObject().GetComponentInChildren<engine::Image>(true);
    }
}

void UIBackground::SetInfo(int canvasSortingOrder) {
    FindOwnParts();
    if (!canvas && uiElement) {
        canvas = &uiElement->GetCanvas();
    }
    if (canvas) {
        canvas->SetSortingOrder(canvasSortingOrder);
    }
    if (bgImg) {
        bgImg->SetColor(defaultColor);
    }
}

// defaultColor is left untouched, so a later call without a colour restores the authored one.
void UIBackground::SetInfo(int canvasSortingOrder, engine::Color backgroundColor) {
    FindOwnParts();
    if (!canvas && uiElement) {
        canvas = &uiElement->GetCanvas();
    }
    if (canvas) {
        canvas->SetSortingOrder(canvasSortingOrder);
    }
    if (bgImg) {
        bgImg->SetColor(backgroundColor);
    }
}

engine::Component* UIBackground::CloneInto(engine::SceneObject& target) const {
    // Only the colour is carried over; the references stay unset so that the copy looks up its own
    // parts.
    UIBackground& copy = target.AddComponent<UIBackground>();
    copy.defaultColor = defaultColor;
    return &copy;
}

} // namespace Zelmar::UI
