/*
 * Plays one floating message on a pooled object and gives the object back afterwards. Awake finds
 * the parts the message needs, SetInfo places it and builds the whole animation as one sequence,
 * and Finish returns it to the pool. SetInfo is called again for each new use, so it resets all
 * that the last use may have changed.
 */
#include "screens/fly_ui_text.hpp"

#include "gameplay/object_pool.hpp"

#include "engine/scene_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

FlyUIText::FlyUIText() = default;
FlyUIText::~FlyUIText() = default;

// Only references left unset are looked up, so parts assigned beforehand are kept. A missing
// canvas group is added, as the fades need one.
void FlyUIText::Awake() {
    if (!rectTrans) {
        rectTrans = dynamic_cast<engine::RectTransform*>(&transform());
    }
    if (!canvasGroup) {
        canvasGroup = GetComponent<engine::CanvasGroup>();
        if (!canvasGroup) {
            canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
        }
    }
    if (!flyTxt) {
        flyTxt = GetComponentInChildren<engine::Text>(true);
    }
}

void FlyUIText::SetInfo(std::string _text, engine::RectTransform* parentRect, engine::Vector2 anchoredPosition) {
    if (flyTxt) {
        flyTxt->SetText(std::move(_text));
    }
    engine::RectTransform* rect = rectTrans.Get();
    engine::CanvasGroup* group = canvasGroup.Get();
    // Without a rectangle or group there is nothing to animate, so the object goes straight back
    // to the pool instead of staying out.
    if (!rect || !group) {
        Finish();
        return;
    }
    // The parent is set first, because sibling order, local scale and anchored position all count
    // relative to it.
    rect->SetParent(parentRect, false);
    rect->SetAsLastSibling();
    rect->SetLocalScale(engine::Vector3::one());
    rect->SetAnchoredPosition(anchoredPosition);

    const auto getAlpha = [group] { return group->alpha(); };
    const auto setAlpha = [group](float a) { group->SetAlpha(a); };
    const engine::Vector3 risen{anchoredPosition.x, anchoredPosition.y + RISE, rect->anchoredPosition3D().z};
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Fade(group, getAlpha, setAlpha, 0.0f, 0.0f))
        .Append(engine::Tweens::Fade(group, getAlpha, setAlpha, 1.0f, FADE_SECONDS))
        .Join(engine::Tweens::AnchorMove(
                  rect, [rect] { return rect->anchoredPosition3D(); },
                  [rect](engine::Vector3 v) { rect->SetAnchoredPosition3D(v); }, risen, RISE_SECONDS)
                  .SetEase(engine::Ease::OutQuad))
        .Append(engine::Tweens::Fade(group, getAlpha, setAlpha, 0.0f, FADE_SECONDS))
        .OnComplete([self = engine::Ref<FlyUIText>(this)] {
            if (self) {
                self->Finish();
            }
        });
}

// Detached before it is handed back, so that the pooled object does not go away with the panel it
// was shown on.
void FlyUIText::Finish() {
    if (engine::RectTransform* rect = rectTrans.Get()) {
        rect->SetParent(nullptr, false);
    }
    ObjectPool::Current().DestroyFlyUiText(&gameObject());
}
