/*
 * Shows and hides a UI element by combining its animations with the state of its canvas, raycaster
 * and object. Awake gathers the components and records the resting pose, and Start derives the
 * waits. Show and Hide then each cancel the opposite routine and tweens before starting their own,
 * with cShow and cHide marking the one in progress and isVisible the state aimed at.
 * ShowEnumerator ends by restoring the resting pose, and HideEnumerator by switching off the
 * canvas and, on request, the object. Timing uses unscaled time, so it does not depend on the
 * game's time scale.
 */
#include "ui/ui_element.hpp"

#include "ui/i_ui_manager.hpp"
#include "ui/ui_animator.hpp"

#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

namespace Zelmar::UI {

namespace {

// The engine's own slack for timed waits: a check at a frame whose clock
// reads the deadline minus rounding noise still counts as reached.
constexpr double TIME_EPSILON = 1e-6;

// With a start of 10.0 and a wait of 0.5, a clock reading 10.4999995 already passes, which avoids
// waiting one more frame.
bool Reached(double since, double seconds) {
    return engine::Time::unscaledTime + TIME_EPSILON >= since + seconds;
}

} // namespace

UIElement::UIElement() = default;
UIElement::~UIElement() = default;

// The manager is stored as a component and cast back to its interface here; the result is null
// when Awake found none.
IUiManager* UIElement::UIManager() const {
    return dynamic_cast<IUiManager*>(uiManager.Get());
}

// Caches on first use and gives null when the object has a plain transform, so callers must test
// the result.
engine::RectTransform* UIElement::GetRectTransform() const {
    if (!rectTransform) {
        rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    }
    return rectTransform.Get();
}

// Never fails: it uses the cached canvas, then one on the object, then adds one. A canvas that was
// already there keeps its own sorting settings.
engine::Canvas& UIElement::GetCanvas() {
    if (!canvas) {
        canvas = GetComponent<engine::Canvas>();
        if (!canvas) {
            // Elements stack by their own sorting order, not their parent's.
            engine::Canvas& added = gameObject().AddComponent<engine::Canvas>();
            added.SetOverrideSorting(true);
            canvas = &added;
        }
    }
    return *canvas;
}

engine::GraphicRaycaster& UIElement::GetGraphicRaycaster() {
    if (!graphicRaycaster) {
        graphicRaycaster = GetComponent<engine::GraphicRaycaster>();
        if (!graphicRaycaster) {
            graphicRaycaster = &gameObject().AddComponent<engine::GraphicRaycaster>();
        }
    }
    return *graphicRaycaster;
}

engine::CanvasGroup& UIElement::GetCanvasGroup() {
    if (!canvasGroup) {
        canvasGroup = GetComponent<engine::CanvasGroup>();
        if (!canvasGroup) {
            canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
        }
    }
    return *canvasGroup;
}

void UIElement::Awake() {
    engine::RectTransform* rect = GetRectTransform();
    if (!rect && !reportedMissingRect) {
        reportedMissingRect = true;
        engine::Log::Error("[UI] [" + gameObject().name + "] needs a RectTransform; create it with CreateWith<RectTransform>");
    }
    // The canvas must exist on this very object, because UIAnimator::GetTargetPosition looks for
    // it there to learn the screen size.
    GetCanvas();
    GetCanvasGroup();
    if (disableGraphicRaycaster) {
        GetGraphicRaycaster().SetEnabled(false);
    } else {
        GetGraphicRaycaster();
    }

    // This pose is read once and is what later shows and hides return to, so changes made to the
    // transform afterwards are undone by the next show. Without a rectangle the custom position
    // stands in.
    startPosition = useCustomStartAnchoredPosition || !rect ? customStartAnchoredPosition : rect->anchoredPosition3D();
    startRotation = transform().localEulerAngles();
    startScale = transform().localScale();
    startAlpha = 1.0f;

    CacheSubtree();

    IUiManager* manager = gameObject().GetComponentInParent<IUiManager>();
    uiManager = dynamic_cast<engine::Component*>(manager);

    if (loadInAnimationsPresetAtRuntime) {
        if (auto preset = UIAnimatorUtil::GetInAnim(inAnimationsPresetCategoryName, inAnimationsPresetName)) {
            // A copy keeps changes to this element out of the shared preset. If the preset is not
            // found, the authored animations stay in force.
            inAnimations = preset->Copy();
        }
    }
    if (loadOutAnimationsPresetAtRuntime) {
        if (auto preset = UIAnimatorUtil::GetOutAnim(outAnimationsPresetCategoryName, outAnimationsPresetName)) {
            outAnimations = preset->Copy();
        }
    }
}

void UIElement::CacheSubtree() {
    std::vector<engine::Canvas*> canvases;
    gameObject().GetComponentsInChildren<engine::Canvas>(canvases, true);
    childCanvas.assign(canvases.begin(), canvases.end());
    std::vector<engine::LayoutGroup*> groups;
    gameObject().GetComponentsInChildren<engine::LayoutGroup>(groups, true);
    layoutGroups.assign(groups.begin(), groups.end());
}

void UIElement::OnEnable() {
    ExecuteLayoutFix();
    if (useCustomStartAnchoredPosition) {
        MoveToCustomStartPosition();
    }
}

void UIElement::Start() { SetupElement(); }

// The search includes this element itself, so more than one hit means there are child elements.
// Waits that were already set are kept; otherwise they come from the In animations.
void UIElement::SetupElement() {
    std::vector<UIElement*> elements;
    gameObject().GetComponentsInChildren<UIElement>(elements, true);
    containsChildUIElements = elements.size() > 1;
    if (!waitDelay) {
        waitDelay = inAnimations.StartDelay();
    }
    if (!waitDuration) {
        waitDuration = inAnimations.TotalDuration();
    }
}

// Animates the element in unless it is already visible. An element without In animations gets no
// further than the warning, even for an instant show.
void UIElement::Show(bool instantAction) {
    if (cHide.Running()) {
        isVisible = false;
        // Left running, the old hide would later switch off the canvas, and perhaps the object,
        // under the new show.
        StopRoutine(cHide);
        cHide = {};
    }
    if (!InAnimationsEnabled()) {
        engine::Log::Warning("[UI] [" + gameObject().name +
                             "] You are trying to SHOW the  UIElement, but you didn't enable any IN animations. To fix "
                             "this warning you should enable at least one IN animation.");
        return;
    }
    if (isVisible) {
        return;
    }
    // Unlike in Hide, both events are timed the same way for an instant show.
    StartRoutine(InvokeAfter(waitDelay, OnInAnimationsStart));
    StartRoutine(InvokeAfter(waitDuration, OnInAnimationsFinish));
    // Out tweens must be gone before the In tweens start, or both would write the same position,
    // rotation, scale and opacity.
    UIAnimator::StopAnimations(GetRectTransform(), AnimationType::Out);
    cShow = StartRoutine(ShowEnumerator(instantAction));
    // Set at the start of the motion, not its end, so a second Show during the animation is
    // ignored.
    isVisible = true;
    if (disableWhenHidden && containsChildUIElements) {
        StartRoutine(ShowAgainNextFrame(instantAction));
    }
    ExecuteLayoutFix();
}

// Mirror of Show: stops a show in progress, kills its In tweens and starts the Out motions.
// shouldDisable also deactivates the object at the end.
void UIElement::Hide(bool instantAction, bool shouldDisable) {
    if (cShow.Running()) {
        isVisible = true;
        StopRoutine(cShow);
        cShow = {};
    }
    if (!OutAnimationsEnabled()) {
        engine::Log::Warning("[UI] [" + gameObject().name +
                             "] You are trying to HIDE the UIElement, but you didn't enable any OUT animations. To fix "
                             "this warning you should enable at least one OUT animation.");
        return;
    }
    if (!isVisible) {
        return;
    }
    // Out events take the In timing; an instant hide fires none.
    StartRoutine(InvokeAfter(instantAction ? std::nullopt : waitDelay, OnOutAnimationsStart));
    StartRoutine(InvokeAfter(instantAction ? std::nullopt : waitDuration, OnOutAnimationsFinish));
    UIAnimator::StopAnimations(GetRectTransform(), AnimationType::In);
    cHide = StartRoutine(HideEnumerator(instantAction, shouldDisable));
    isVisible = false;
}

void UIElement::ExecuteShow(bool instantAction) {
    if (!gameObject().activeInHierarchy()) {
        // An earlier hide may have deactivated the object, so it is woken before Show starts its
        // routines.
        gameObject().SetActive(true);
    }
    Show(instantAction);
}

// An empty wait means the event is not raised at all, while 0 raises it after a zero-length wait.
// The events are held by reference across the wait, so they must outlive the routine; a temporary
// would not do.
engine::Routine UIElement::InvokeAfter(std::optional<float> wait, const Events& events) {
    if (!wait) {
        co_return;
    }
    co_await engine::Wait::RealSeconds(*wait);
    events.Invoke();
}

engine::Routine UIElement::ShowAgainNextFrame(bool instantAction) {
    co_await engine::Wait::NextFrame();
    Show(instantAction);
}

engine::Routine UIElement::ShowEnumerator(bool instantAction) {
    co_await engine::Wait::NextFrame();
    GetCanvas().SetEnabled(true);
    if (!disableGraphicRaycaster) {
        GetGraphicRaycaster().SetEnabled(true);
    }
    // Position and opacity are reset only where no In tween will set them: Move and Fade write
    // their own start values. With reduced motion the move is skipped, so the position has to be
    // restored here.
    ResetBeforeShow(reducedMotion || !inAnimations.move.enabled, !inAnimations.fade.enabled);
    if (engine::RectTransform* rect = GetRectTransform()) {
        if (reducedMotion) {
            // Wherever a motion left it, the element stands at rest.
            rect->SetLocalEulerAngles(startRotation);
            rect->SetLocalScale(startScale);
        } else {
            const engine::Vector3 from = StartPosition();
            UIAnimator::Move(*rect, from, inAnimations, {}, {}, instantAction, false);
            UIAnimator::Rotate(*rect, startRotation, inAnimations, {}, {}, instantAction, false);
            UIAnimator::Scale(*rect, startScale, inAnimations, {}, {}, instantAction, false);
        }
        // Stands outside the reduced-motion branch, so such elements still fade.
        UIAnimator::Fade(*rect, startAlpha, inAnimations, {}, {}, instantAction, false);
    }
    if (!instantAction) {
        // waitDuration covers the In animations' whole length unless it was set otherwise, so the
        // tweens should be over before the pose is restored below.
        if (waitDuration) {
            co_await engine::Wait::RealSeconds(*waitDuration);
        } else {
            co_await engine::Wait::NextFrame();
        }
    }
    // Pins the exact resting values and makes the group interactable again, including when no fade
    // was enabled to do so.
    ResetRectTransform();
    RelayoutGroups();
    cShow = {};
}

// Every wait is measured from t0, so the two loops below overlap rather than add up. With a total
// of 0.4 and a buffer of 0.1, the hide ends at 0.5 with or without shouldDisable. An instant hide
// that keeps the object active does not wait at all, while one that deactivates it still waits for
// the buffer.
engine::Routine UIElement::HideEnumerator(bool instantAction, bool shouldDisable) {
    const double t0 = engine::Time::unscaledTime;
    engine::RectTransform* rect = GetRectTransform();
    // Loop tweens would otherwise keep writing to the properties that the Out motions animate.
    UIAnimator::StopLoops(rect, LOOP_ANIMATIONS_ID);
    if (rect) {
        if (!reducedMotion) {
            const engine::Vector3 from = StartPosition();
            UIAnimator::Move(*rect, from, outAnimations, {}, {}, instantAction, false);
            UIAnimator::Rotate(*rect, startRotation, outAnimations, {}, {}, instantAction, false);
            UIAnimator::Scale(*rect, startScale, outAnimations, {}, {}, instantAction, false);
        }
        UIAnimator::Fade(*rect, startAlpha, outAnimations, {}, {}, instantAction, false);
    }
    const double animatedEnd = static_cast<double>(outAnimations.TotalDuration()) + disableTimeBuffer;
    if (!shouldDisable) {
        if (!instantAction) {
            while (!Reached(t0, animatedEnd)) {
                co_await engine::Wait::NextFrame();
            }
        }
        SetCanvasHidden();
        cHide = {};
        co_return;
    }
    while (!Reached(t0, disableTimeBuffer)) {
        co_await engine::Wait::NextFrame();
    }
    if (!instantAction) {
        while (!Reached(t0, animatedEnd)) {
            co_await engine::Wait::NextFrame();
        }
    }
    SetCanvasHidden();
    cHide = {};
    // Deactivation stops this routine, so it comes last.
    gameObject().SetActive(false);
}

void UIElement::SetCanvasHidden() {
    // The flag is written directly: when it is set, the canvas is enabled here, not merely left as
    // it was. The raycaster follows it unless Awake turned it off for good.
    GetCanvas().SetEnabled(dontDisableCanvasWhenHidden);
    if (!disableGraphicRaycaster) {
        GetGraphicRaycaster().SetEnabled(dontDisableCanvasWhenHidden);
    }
}

// Rotation and scale are restored without condition, since enabled Rotate and Scale motions write
// their own start afterwards. They go through the plain transform and so work without a rectangle.
void UIElement::ResetBeforeShow(bool resetPosition, bool resetAlpha) {
    engine::RectTransform* rect = GetRectTransform();
    if (resetPosition && rect) {
        rect->SetAnchoredPosition3D(StartPosition());
    }
    transform().SetLocalEulerAngles(startRotation);
    transform().SetLocalScale(startScale);
    if (resetAlpha && canvasGroup) {
        canvasGroup->SetAlpha(1.0f);
    }
}

void UIElement::ResetRectTransform() {
    UIAnimator::ResetTarget(GetRectTransform(), StartPosition(), startRotation, startScale, startAlpha, true);
}

// Flipping twice ends in the original state; what counts is the pair of enable changes each group
// goes through. Destroyed groups are removed first because the loop dereferences every entry.
void UIElement::RelayoutGroups() {
    std::erase_if(layoutGroups, [](const engine::Ref<engine::LayoutGroup>& g) { return !g; });
    for (const auto& group : layoutGroups) {
        group->SetEnabled(!group->enabled());
        group->SetEnabled(!group->enabled());
    }
}

void UIElement::ExecuteLayoutFix() {
    if (!executeLayoutFix) {
        return;
    }
    std::vector<engine::Canvas*> canvases;
    // Collected afresh on each call, so canvases added since Awake are included. As in
    // RelayoutGroups, the double flip leaves each one's state as it was.
    gameObject().GetComponentsInChildren<engine::Canvas>(canvases, true);
    childCanvas.assign(canvases.begin(), canvases.end());
    for (engine::Canvas* c : canvases) {
        c->SetEnabled(!c->enabled());
        c->SetEnabled(!c->enabled());
    }
}

void UIElement::MoveToCustomStartPosition() {
    if (engine::RectTransform* rect = GetRectTransform()) {
        rect->SetAnchoredPosition3D(customStartAnchoredPosition);
    }
}

// Copies settings only. The resting pose, cached components and routines stay behind, and the
// target sets up its own when it wakes. A new authored field has to be added here, or clones
// silently lose it.
void UIElement::CopyAuthoredValuesTo(UIElement& target) const {
    target.disableWhenHidden = disableWhenHidden;
    target.dontDisableCanvasWhenHidden = dontDisableCanvasWhenHidden;
    target.disableGraphicRaycaster = disableGraphicRaycaster;
    target.useCustomStartAnchoredPosition = useCustomStartAnchoredPosition;
    target.customStartAnchoredPosition = customStartAnchoredPosition;
    target.executeLayoutFix = executeLayoutFix;
    target.inAnimations = inAnimations.Copy();
    target.inAnimationsPresetCategoryName = inAnimationsPresetCategoryName;
    target.inAnimationsPresetName = inAnimationsPresetName;
    target.loadInAnimationsPresetAtRuntime = loadInAnimationsPresetAtRuntime;
    target.outAnimations = outAnimations.Copy();
    target.outAnimationsPresetCategoryName = outAnimationsPresetCategoryName;
    target.outAnimationsPresetName = outAnimationsPresetName;
    target.loadOutAnimationsPresetAtRuntime = loadOutAnimationsPresetAtRuntime;
}

engine::Component* UIElement::CloneInto(engine::SceneObject& target) const {
    // This always creates a plain UIElement; a derived class needs its own override and can reuse
    // CopyAuthoredValuesTo.
    UIElement& copy = target.AddComponent<UIElement>();
    CopyAuthoredValuesTo(copy);
    return &copy;
}

} // namespace Zelmar::UI
